#include "DiskShred.h"
#include <cstdio>
#include "ActivityLog.h"
#include "EventLog.h"
#include "FileJob.h"
#include "JobLock.h"
#include "Paths.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxfile.h"

namespace {

const int kBlocksPerFile = 2000;

typedef BOOL(WINAPI* GetDiskFreeSpaceExProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// The free bytes of the whole drive, not the caller's share of them; -1 when
// the system cannot tell.
int64_t FreeBytes(const char* root)
{
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    FARPROC proc = kernel != nullptr ? ::GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr;
    if (proc != nullptr) {
        auto query = reinterpret_cast<GetDiskFreeSpaceExProc>(reinterpret_cast<void*>(proc));
        ULARGE_INTEGER available, total, free;
        if (!query(root, &available, &total, &free))
            return -1;
        return static_cast<int64_t>(free.QuadPart);
    }
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, clusters;
    if (!::GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return -1;
    return static_cast<int64_t>(freeClusters) * (static_cast<int64_t>(sectorsPerCluster) * bytesPerSector);
}

// What ended a fill that did not end on a full drive: which filler file, at
// which step, and the failure itself.
struct FillFailure {
    enum Step { kCreate, kWrite, kOther };
    Step step;
    char path[MAX_PATH];
    CFileException error;
};

// The one way a fill ends done: the drive takes no more. A write can fail on
// a drive with room left (a device error, a drive that went away), and then
// the free space was not overwritten.
bool IsDriveFull(const CFileException& e)
{
    return e.m_cause == CFileException::diskFull;
}

[[noreturn]] void ThrowFillFailure(FillFailure::Step step, const char* path, const CFileException& error)
{
    FillFailure failure{step, {}, error};
    snprintf(failure.path, sizeof failure.path, "%s", path);
    throw failure;
}

// A filler file that could not be created ends the fill: done when the drive
// is full by then, failed for any other cause.
void FillerNotCreated(const char* path, int number, const CFileException& error)
{
    // A drive filled to the last byte may have no room for one more file.
    if (number > 1 && IsDriveFull(error)) {
        EvtPrint("ShredDisk: %s not created - the drive is full", path);
        return;
    }
    ThrowFillFailure(FillFailure::kCreate, path, error);
}

// Writes numbered filler files of 2000 blocks each into folder until a write
// of a single byte fails because the drive is full. A seek, write or flush of
// a pass that fails on a full drive shrinks the block size tenfold and the
// pass is written again. Throws FillFailure when a filler file cannot be
// created or a pass fails for another cause, and CFileException when reading
// a block's start or closing a file fails, with the current file still open.
void Fill(CFile& file, const char* folder, const char* root, int32_t blockSize)
{
    for (int number = 1;; ++number) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%sVantrelXFreespace%04d", folder, number);
        CFileException error;
        if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, &error)) {
            FillerNotCreated(path, number, error);
            return;
        }
        ShowCurrentFile(root);
        for (int block = 0; block < kBlocksPerFile; ++block) {
            ULONGLONG start = file.GetPosition();
            for (int32_t p = PlanPasses(); p >= 1;) {
                int32_t count = FillForPass(p, blockSize);
                try {
                    file.Seek(static_cast<LONGLONG>(start), CFile::begin);
                    file.Write(WriteBuf, static_cast<UINT>(count));
                    file.Flush();
                    if (p == 1)
                        ProgressAdd(count);
                    --p;
                } catch (const CFileException& e) {
                    // What the failed write left in the system's buffers
                    // may not fit the drive either; the pass is written
                    // again over it.
                    try {
                        file.Flush();
                    } catch (const CFileException&) {
                    }
                    if (!IsDriveFull(e))
                        ThrowFillFailure(FillFailure::kWrite, path, e);
                    if (blockSize < 2)
                        return;
                    blockSize /= 10;
                }
            }
        }
        file.Close();
    }
}

// The fill and the close of its last filler file: true when the fill ended
// on a full drive, else false with what ended it in failure. The filler
// files are the caller's to delete whatever the answer: a drive left full
// would fail every program that writes to it.
bool RunFill(CFile& file, const char* folder, const char* root, int32_t blockSize, FillFailure& failure)
{
    bool filled = true;
    try {
        Fill(file, folder, root, blockSize);
    } catch (const FillFailure& e) {
        filled = false;
        failure = e;
    } catch (const CFileException& e) {
        filled = false;
        failure.step = FillFailure::kOther;
        failure.error = e;
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        ReportError("Error: ShredDisk: the last filler file of %s failed to close (cfe=%d)", root, e.m_cause);
    }
    return filled;
}

// Told once the filler files are gone, so that the drive is not left full
// while the box waits for the user.
void ReportFillFailure(const char* root, const FillFailure& failure)
{
    if (failure.step == FillFailure::kCreate) {
        ShowDiskInaccessible(failure.path, &failure.error);
    } else if (failure.step == FillFailure::kWrite) {
        // The box names the system's error, which the deleting has replaced.
        ::SetLastError(static_cast<DWORD>(failure.error.m_lOsError));
        ShowDiskWriteFailed(failure.path);
    }
    ReportLeft("Error: ShredDisk: the fill of %s stopped (cfe=%d)", root, failure.error.m_cause);
}

}  // namespace

void ShredDisk(char letter)
{
    CJobLock job;
    LogStart();
    int32_t blockSize = FillPattern(theDlg.write_pattern, WriteBufSize, WriteBuf, WriteBufSize);
    if (letter == 0)
        letter = 'C';
    if (theDlg.check_log != 0)
        LogPrint("Shredding Free Space on Disk: %c", letter);

    const char root[] = {letter, ':', '\\', '\0'};
    char folder[MAX_PATH];
    snprintf(folder, sizeof folder, "%sVantrel X Freespace\\", root);
    DelDir(folder);
    if (!::CreateDirectoryA(folder, nullptr)) {
        char display[MAX_PATH];
        ReportLeft("Warning: CreateDirectory \"%s\" failed", GetDisplayPath(display, folder));
        if (theDlg.check_log != 0)
            LogPrint("Failed to Shred disk: %c", letter);
        LogClose();
        return;
    }
    EvtPrint("\nShredDisk('%s')\n", folder);

    int64_t freeBytes = FreeBytes(root);
    if (freeBytes < 0) {
        // Only the progress display needs the figure: the fill goes on until
        // the drive is full whatever was measured.
        ReportError("Warning: ShredDisk: the free space of %s cannot be measured (errcode=%d)", root,
                    static_cast<int>(::GetLastError()));
        freeBytes = 0;
    }
    BytesTotal = freeBytes;
    ProgressInit();

    const char shortRoot[] = {letter, ':', '\0'};
    char question[sizeof MsgText];
    snprintf(question, sizeof question,
             "Please stop other applications that may be accessing\nDisk '%s' and then select OK to shred disk "
             "free space.\n\n", shortRoot);
    EvtPrint("%s", question);
    if (ShowMessage("Confirm Disk Shred", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, "%s", question) != IDOK) {
        CountLeft();
        if (theDlg.check_log != 0)
            LogPrint("Disk Shred aborted by user: disk %c", letter);
        LogClose();
        return;
    }
    // Closed while the drive fills: it may lie on that drive.
    if (theDlg.check_log != 0)
        LogClose();

    CFile file;
    FillFailure failure{FillFailure::kOther, {}, CFileException()};
    bool filled = RunFill(file, folder, root, blockSize, failure);
    DelDir(folder);
    ShowCurrentFileNow("");
    ProgressShow(BytesTotal);
    if (!filled)
        ReportFillFailure(root, failure);
    if (theDlg.check_log != 0) {
        LogOpen();
        if (filled)
            LogPrint("Successfully shredded Free Space on Disk: %c", letter);
        else
            LogPrint("Failed to Shred disk: %c", letter);
    }
    LogClose();
}

UINT ShredDiskThread(LPVOID param)
{
    char letter = param != nullptr ? *static_cast<const char*>(param) : '\0';
    ShredDisk(letter);
    theDlg.EnableControls(TRUE);
    return 0;
}

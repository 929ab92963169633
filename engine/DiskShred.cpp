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

// Writes numbered filler files of 2000 blocks each into folder until a write
// of a single byte fails. A failed seek, write or flush of a pass means the
// drive is full: the block size shrinks tenfold and the pass is written again.
// Throws CFileException when reading a block's start or closing a file
// fails, with the current file still open.
void Fill(CFile& file, const char* folder, const char* root, int32_t blockSize)
{
    for (int number = 1;; ++number) {
        char path[MAX_PATH];
        snprintf(path, sizeof path, "%sVantrelXFreespace%04d", folder, number);
        CFileException error;
        if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, &error)) {
            // A drive filled to the last byte may have no room for one more
            // file: that ends the fill, it is not an inaccessible drive.
            if (number > 1 && error.m_cause == CFileException::diskFull) {
                EvtPrint("ShredDisk: %s not created - the drive is full", path);
                return;
            }
            ShowDiskInaccessible(path, &error);
            ExitProgram(-1);
        }
        theDlg.SetDlgItemText(IDC_CURRENT_FILE, root);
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
                } catch (const CFileException&) {
                    // What the failed write left in the system's buffers
                    // may not fit the drive either; the pass is written
                    // again over it.
                    try {
                        file.Flush();
                    } catch (const CFileException&) {
                    }
                    if (blockSize < 2)
                        return;
                    blockSize /= 10;
                }
            }
        }
        file.Close();
    }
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
        ReportError("Warning: CreateDirectory \"%s\" failed", GetDisplayPath(display, folder));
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
        if (theDlg.check_log != 0)
            LogPrint("Disk Shred aborted by user: disk %c", letter);
        LogClose();
        return;
    }
    // Closed while the drive fills: it may lie on that drive.
    if (theDlg.check_log != 0)
        LogClose();

    CFile file;
    bool filled = true;
    // Whatever stops the fill, the filler files are deleted: a drive left
    // full would fail every program that writes to it.
    try {
        Fill(file, folder, root, blockSize);
    } catch (const CFileException& e) {
        filled = false;
        ReportError("Error: ShredDisk: the fill of %s stopped (cfe=%d)", root, e.m_cause);
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        ReportError("Error: ShredDisk: the last filler file of %s failed to close (cfe=%d)", root, e.m_cause);
    }
    DelDir(folder);
    theDlg.SetDlgItemText(IDC_CURRENT_FILE, "");
    ProgressShow(BytesTotal);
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

#include "FileShred.h"
#include <cstdio>
#include <cstring>
#include "ActivityLog.h"
#include "EventLog.h"
#include "FolderShred.h"
#include "Paths.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxfile.h"

namespace {

// Composes a + b into out (MAX_PATH bytes); false, and out empty, when the
// name would not fit: a shortened name would be some other file's.
bool JoinName(char* out, const char* a, const char* b, const char* c = "")
{
    int length = snprintf(out, MAX_PATH, "%s%s%s", a, b, c);
    if (length < 0 || length >= MAX_PATH) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// The block loop: every pass of a block, each from the block's start, before
// the next block. Throws CFileException only for a failed seek.
void OverwriteBlocks(CFile& file, int64_t size, int internal)
{
    int32_t k = FillPattern(theDlg.write_pattern, WriteBufSize, WriteBuf, WriteBufSize);
    int64_t remaining = size;
    do {
        int32_t passes = PlanPasses();
        int64_t blockStart = GetFilePos(file.m_hFile);
        for (int32_t p = passes; p >= 1; --p) {
            k = FillForPass(p, k);
            SetFilePos(file.m_hFile, blockStart, FILE_BEGIN);
            try {
                file.Write(WriteBuf, static_cast<UINT>(k));
            } catch (const CFileException& e) {
                ReportError("Event [13]: file write failed (rsize=%d, times=%d, cfe=%d)", k, p, e.m_cause);
            }
            try {
                file.Flush();
            } catch (const CFileException& e) {
                ReportError("Event [14]: file flush failed (rsize=%d, times=%d, cfe=%d)", k, p, e.m_cause);
            }
        }
        remaining -= k;
        if (internal == 0) {
            int64_t covered = remaining > 0 ? k : k + remaining;
            ProgressAdd(covered > 0 ? covered : 0);
        }
    } while (remaining > 0);
}

}  // namespace

BOOL ConfirmShred(const char* title, const char* name)
{
    char question[sizeof MsgText];
    snprintf(question, sizeof question, "Are you sure that you want to shred '%s' ?", name);
    EvtPrint("%s", question);
    return ShowMessage(title, MB_YESNO | MB_ICONWARNING, "%s", question) != IDNO;
}

int64_t GetFilePos(HANDLE file)
{
    LONG high = 0;
    // A low part of all ones is also a valid position above 4 GB: only the
    // error code tells a failure, so it must not be left over from before.
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(file, 0, &high, FILE_CURRENT);
    DWORD error = ::GetLastError();
    if (low == INVALID_SET_FILE_POINTER && error != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(error));
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low);
}

BOOL SetFilePos(HANDLE file, int64_t position, DWORD origin)
{
    LONG high = static_cast<LONG>(position >> 32);
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, origin);
    DWORD error = ::GetLastError();
    if (low == INVALID_SET_FILE_POINTER && error != NO_ERROR)
        CFileException::ThrowOsError(static_cast<LONG>(error));
    return TRUE;
}

int ProcessFile(const char* path, int64_t size, int internal, const char* listedName)
{
    // The name as the file system stores it, for the traces, the question and
    // the dialog. A listed path already spells it.
    char display[MAX_PATH] = "";
    if (listedName != nullptr)
        snprintf(display, sizeof display, "%s", path);
    else
        GetDisplayPath(display, path);
    EvtPrint("[5] ProcessFile: \"%s\" is a file", display);
    WIN32_FIND_DATAA found;
    HANDLE find = listedName != nullptr ? INVALID_HANDLE_VALUE : ::FindFirstFileA(path, &found);
    const char* shown = listedName != nullptr ? listedName : find != INVALID_HANDLE_VALUE ? found.cFileName : path;
    auto closeLookup = [&find] {
        if (find != INVALID_HANDLE_VALUE)
            FindCloseChecked(find);
        find = INVALID_HANDLE_VALUE;
    };

    if (internal == 0) {
        if (theDlg.check_log != 0 && strcmp(path, theDlg.LogFilename()) == 0) {
            ShowMessage("Activity Log", MB_OK | MB_ICONWARNING,
                        "Cannot shred Activity Log file while logging is enabled. "
                        "To shred this file uncheck Activity Log in Options.");
            closeLookup();
            return 0;
        }
        if (theDlg.GetCheckFiles() != 0 && DirDepth < 1 && !ConfirmShred("Confirm File Shred", shown)) {
            closeLookup();
            return 0;
        }
        theDlg.SetDlgItemText(IDC_CURRENT_FILE, shown);
    }
    closeLookup();

    // The names come before anything changes, so that a file whose names
    // would not fit a path stays exactly as it was.
    char drive[256], dir[256], fname[256], ext[256], tempName[MAX_PATH];
    char interimName[MAX_PATH], targetName[MAX_PATH];
    BOOL split = SplitPathUNC(path, drive, dir, fname, ext);
    MakeTempName(tempName);
    if (!split || !JoinName(interimName, drive, dir, tempName) || !JoinName(targetName, TargPath, tempName)) {
        ReportError("Error: ProcessFile: \"%s\" not shredded - its temporary name would not fit a path", path);
        return 0;
    }

    if (!::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL)) {
        ReportError("Error: ProcessFile::SetFileAttributes(%s) failed (errcode=%d)", path,
                    static_cast<int>(::GetLastError()));
        return 0;
    }
    if (TargPath[0] == '\0')
        ReportError("TargPath = 0");

    int renamed = rename(path, interimName);
    EvtPrint("[5.2] rename %s to %s", path, interimName);
    if (renamed != 0)
        ReportError("Event [11]: file %s failed to be renamed %s", path, interimName);
    if (rename(interimName, targetName) != 0)
        ReportError("Event [12]: file %s failed to be renamed %s", interimName, targetName);
    char targetDisplay[MAX_PATH] = "";
    GetDisplayPath(targetDisplay, targetName);
    EvtPrint("[5.3] move %s (%s%s) to %s", interimName, fname, ext, targetDisplay);

    CFile file;
    CFileException error;
    if (!file.Open(targetName, CFile::modeReadWrite, &error)) {
        ShowDiskInaccessible(targetName, &error);
        ExitProgram(-1);
    }
    try {
        OverwriteBlocks(file, size, internal);
    } catch (const CFileException& e) {
        ReportError("Error: ProcessFile: seek failed in %s (cfe=%d) - file not shredded", targetDisplay, e.m_cause);
        return 0;
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        ReportError("Error: ProcessFile: close failed for %s (cfe=%d) - file not deleted", targetDisplay, e.m_cause);
        return 0;
    }

    if (!::DeleteFileA(targetName))
        ReportError("Event [15]: DeleteFile failed (evt=%d)", static_cast<int>(::GetLastError()));
    EvtPrint("[5.4] %s deleted", targetDisplay);

    if (theDlg.check_log != 0 && theDlg.include_org_fnames_button.GetCheck() != 0 && internal == 0)
        LogPrint("Shredded file  : %s", path);
    return 1;
}

#include "FileShred.h"
#include <cstdio>
#include <cstring>
#include "ActivityLog.h"
#include "EventLog.h"
#include "FolderListing.h"
#include "FolderShred.h"
#include "Links.h"
#include "Paths.h"
#include "Progress.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "WritePatterns.h"
#include "afxfile.h"
#include "afxfilefind.h"

namespace {

// Below this length NTFS keeps a file's content inside the file's record of
// the master file table, and every rename rewrites that record, leaving a copy
// of the content in its unused tail where no later write to the file reaches.
const int64_t kRecordResident = 1024;

// A move that stays on one volume: never a copy (a move across volumes copies
// and leaves the original's sectors as they were) and never over a name that
// exists.
bool MoveOnVolume(const char* from, const char* to)
{
    return ::MoveFileExA(from, to, 0) != FALSE;
}

// A file's names on its way into the working folder.
struct ShredNames {
    char drive[256], dir[256], fname[256], ext[256];
    char temp[MAX_PATH], interim[MAX_PATH], target[MAX_PATH];

    // The next temporary name, in the file's folder and in the working
    // folder; false when it would not fit a path.
    bool Next()
    {
        MakeTempName(temp);
        return JoinName(interim, drive, dir, temp) && JoinName(target, TargPath, temp);
    }
};

enum Moved { MovedIn, NotRenamed, NotMoved, NamesTooLong, NamesTaken };

bool NameTaken(DWORD code)
{
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
}

// Renames the file in its own folder, then moves it into the working folder.
// Neither goes over a name that exists: a stopped job leaves such names
// behind, and they are some other file's. A taken name gives way to the next
// one (the file back under its own name first when the working folder had
// it). The renames themselves tell a taken name: a look-up first would read
// the whole folder once more under Wine, for every file of a walk. code: the
// error of a failed rename or move.
Moved MoveIn(const char* path, ShredNames& names, DWORD& code)
{
    for (int tries = 1;; ++tries) {
        BOOL renamed = MoveOnVolume(path, names.interim);
        code = ::GetLastError();
        EvtPrint("[5.2] rename %s to %s", path, names.interim);
        if (renamed) {
            // A file left in the working folder by a stopped job has its
            // interim name there already.
            if (strcmp(names.interim, names.target) == 0 || MoveOnVolume(names.interim, names.target))
                return MovedIn;
            code = ::GetLastError();
            if (!NameTaken(code) || !MoveOnVolume(names.interim, path))
                return NotMoved;
        } else if (!NameTaken(code)) {
            return NotRenamed;
        }
        if (tries == kTempNameTries)
            return NamesTaken;
        if (!names.Next())
            return NamesTooLong;
    }
}

// Why a file keeps its name: its temporary names are no use.
void ReportNames(Moved moved, const char* path)
{
    if (moved == NamesTooLong)
        ReportLeft("Error: ProcessFile: \"%s\" not shredded - its temporary name would not fit a path", path);
    else
        ReportLeft("Error: ProcessFile: \"%s\" not shredded - every temporary name tried is taken", path);
}

enum Cleared { AttributesCleared, LinkFound, MoreNames, NamesUncounted, NotCleared };

// Clears the file's attributes, so that a read-only file can be written and
// deleted, through a handle that also tells, without an open of its own, a
// link to a file from the file (a link is left as it is) and a file of more
// than one name (one of its other names, outside what was asked for, would
// show the overwritten bytes); length: the file's length on that handle.
Cleared ClearAttributes(const char* path, const char* storedName, int64_t& length, DWORD& names)
{
    HANDLE handle = ::CreateFileA(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return NotCleared;
    Cleared cleared = LinkFound;
    // Not GetFileInformationByHandle: under Wine it also spells the file's
    // whole path, which costs more than the rest of the check.
    FILE_STANDARD_INFO info = {};
    if (!OpenedThroughLink(handle, path, storedName)) {
        // A count that cannot be read may be above one all the same.
        if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info)) {
            cleared = NamesUncounted;
        } else if (info.NumberOfLinks != 1) {
            cleared = MoreNames;
        } else {
            length = info.EndOfFile.QuadPart;
            FILE_BASIC_INFO basic = {};  // times of 0 stay as they are
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
            cleared = ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) ? AttributesCleared
                                                                                              : NotCleared;
        }
    }
    names = info.NumberOfLinks;
    DWORD code = ::GetLastError();
    ::CloseHandle(handle);
    ::SetLastError(code);
    return cleared;
}

// Puts a file that was not shredded back under the name it was asked for by,
// so that it can be tried again.
void GiveNameBack(const char* from, const char* path)
{
    if (MoveOnVolume(from, path))
        EvtPrint("[5.5] %s has its own name %s again", from, path);
    else
        ReportLeft("Error: ProcessFile: %s could not get its own name %s back (errcode=%d)", from, path,
                   static_cast<int>(::GetLastError()));
}

// A file that the passes have not covered whole is closed and gets its own
// name back: deleted now, what the passes did not reach would stay on the
// disk with nothing left to find it by.
void PutBack(CFile& file, const char* from, const char* path)
{
    try {
        file.Close();
    } catch (const CFileException&) {
    }
    GiveNameBack(from, path);
}

// Overwrites a small file's bytes where they lie, at its own length, before
// the renames copy them: what the renames copy is then no longer the content.
bool OverwriteInPlace(const char* path, int64_t length)
{
    static const char zeros[kRecordResident] = {};
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeReadWrite, &error)) {
        ReportLeft("Error: ProcessFile: \"%s\" not shredded - it cannot be opened (cfe=%d)", path, error.m_cause);
        return false;
    }
    try {
        file.Write(zeros, static_cast<UINT>(length));
        file.Flush();
        file.Close();
    } catch (const CFileException& e) {
        ReportLeft("Error: ProcessFile: \"%s\" not shredded - it cannot be overwritten where it lies (cfe=%d)", path,
                   e.m_cause);
        return false;
    }
    EvtPrint("[5.1] %s overwritten where it lies (%d bytes)", path, static_cast<int>(length));
    return true;
}

// A write that failed because the drive is full, in a block that reaches past
// the file's old end: what counts is the file's own bytes, written here alone.
bool WriteOwnBytes(CFile& file, int64_t blockStart, int64_t oldEnd, int32_t k)
{
    int64_t own = oldEnd - blockStart;
    if (own >= k)
        return false;
    if (own <= 0)
        return true;
    try {
        SetFilePos(file.m_hFile, blockStart, FILE_BEGIN);
        file.Write(WriteBuf, static_cast<UINT>(own));
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

// The block loop: every pass of a block, each from the block's start, before
// the next block, over size bytes or the file's length as opened (oldEnd),
// whichever is larger: a file may have grown since size was read. The
// progress counts the bytes of size alone, which the job's total holds.
// Throws CFileException only for a failed seek. Answers the cause of the last
// failed write or flush of a block's last pass, or CFileException::none when
// every block's last pass reached the disk.
int OverwriteBlocks(CFile& file, int64_t size, int internal, int64_t oldEnd)
{
    int lastPassFailure = CFileException::none;
    int32_t k = FillPattern(theDlg.write_pattern, WriteBufSize, WriteBuf, WriteBufSize);
    int64_t remaining = size > oldEnd ? size : oldEnd;
    int64_t uncounted = size;
    do {
        int32_t passes = PlanPasses();
        int64_t blockStart = GetFilePos(file.m_hFile);
        for (int32_t p = passes; p >= 1; --p) {
            k = FillForPass(p, k);
            SetFilePos(file.m_hFile, blockStart, FILE_BEGIN);
            int failure = CFileException::none;
            try {
                file.Write(WriteBuf, static_cast<UINT>(k));
            } catch (const CFileException& e) {
                ReportError("Event [13]: file write failed (rsize=%d, times=%d, cfe=%d)", k, p, e.m_cause);
                if (e.m_cause != CFileException::diskFull || !WriteOwnBytes(file, blockStart, oldEnd, k))
                    failure = e.m_cause;
            }
            try {
                file.Flush();
            } catch (const CFileException& e) {
                ReportError("Event [14]: file flush failed (rsize=%d, times=%d, cfe=%d)", k, p, e.m_cause);
                failure = e.m_cause;
            }
            if (p == 1 && failure != CFileException::none)
                lastPassFailure = failure;
        }
        remaining -= k;
        if (internal == CallerUser) {
            int64_t covered = uncounted < k ? uncounted : k;
            if (covered < 0)
                covered = 0;
            ProgressAdd(covered);
            uncounted -= covered;
        }
    } while (remaining > 0);
    return lastPassFailure;
}

}  // namespace

// A shortened name would be some other file's.
bool JoinName(char* out, const char* a, const char* b, const char* c)
{
    int length = snprintf(out, MAX_PATH, "%s%s%s", a, b, c);
    if (length < 0 || length >= MAX_PATH) {
        out[0] = '\0';
        return false;
    }
    return true;
}

BOOL ConfirmShred(const char* title, const char* name)
{
    char question[sizeof MsgText];
    snprintf(question, sizeof question, "Are you sure that you want to shred '%s' ?", name);
    EvtPrint("%s", question);
    if (ShowMessage(title, MB_YESNO | MB_ICONWARNING, "%s", question) != IDNO)
        return TRUE;
    // The item stays as it was: the run has left something it was given.
    CountLeft();
    return FALSE;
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
    CFileFind found;
    bool lookedUp = listedName == nullptr && FindEntry(path, found);
    CString foundName = lookedUp ? found.GetFileName() : CString();
    const char* shown = listedName != nullptr ? listedName : lookedUp ? foundName.GetString() : path;
    int64_t length = listedName != nullptr ? size : lookedUp ? static_cast<int64_t>(found.GetLength()) : -1;
    auto closeLookup = [&found] { found.Close(); };

    if (internal == CallerUser) {
        if (IsActiveLog(path, listedName != nullptr || lookedUp ? shown : nullptr)) {
            CountLeft();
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
        ShowCurrentFile(shown);
    }
    // The name stored in the file's folder, for the link check.
    char stored[MAX_PATH] = "";
    if (listedName != nullptr || lookedUp)
        snprintf(stored, sizeof stored, "%s", shown);
    closeLookup();

    // The names come before anything changes, so that a file whose names
    // would not fit a path stays exactly as it was.
    ShredNames names;
    if (!SplitPathUNC(path, names.drive, names.dir, names.fname, names.ext) || !names.Next()) {
        ReportNames(NamesTooLong, path);
        return 0;
    }

    DWORD nameCount = 0;
    Cleared cleared = ClearAttributes(path, stored[0] != '\0' ? stored : nullptr, length, nameCount);
    if (cleared == NotCleared) {
        ReportLeft("Error: ProcessFile::SetFileAttributes(%s) failed (errcode=%d)", path,
                   static_cast<int>(::GetLastError()));
        return 0;
    }
    if (cleared == LinkFound) {
        RemoveLink(path);
        return 0;
    }
    if (cleared == MoreNames) {
        ReportLeft("Warning: \"%s\" not shredded - it is one of %lu names of one file (hard links)", path,
                   static_cast<unsigned long>(nameCount));
        return 0;
    }
    if (cleared == NamesUncounted) {
        ReportLeft("Warning: \"%s\" not shredded - how many names the file has cannot be read (errcode=%d)", path,
                   static_cast<int>(::GetLastError()));
        return 0;
    }
    if (length > 0 && length < kRecordResident && !OverwriteInPlace(path, length))
        return 0;
    if (TargPath[0] == '\0')
        ReportError("TargPath = 0");

    DWORD code = NO_ERROR;
    Moved moved = MoveIn(path, names, code);
    if (moved == NamesTooLong || moved == NamesTaken) {
        ReportNames(moved, path);
        return 0;
    }
    const char* interimName = names.interim;
    const char* targetName = names.target;
    if (moved == NotRenamed) {
        ReportLeft("Event [11]: file %s failed to be renamed %s", path, interimName);
        return 0;
    }
    if (moved == NotMoved) {
        ReportLeft("Event [12]: file %s failed to be renamed %s", interimName, targetName);
        GiveNameBack(interimName, path);
        if (code == ERROR_NOT_SAME_DEVICE) {
            ReportLeft("Error: ProcessFile: \"%s\" not shredded - the working folder %s is on another volume, "
                       "and the move would copy the file",
                       path, TargPath);
            return 0;
        }
        CFileException cause(CFileException::OsErrorToException(static_cast<LONG>(code)), static_cast<LONG>(code),
                             targetName);
        ShowDiskInaccessible(targetName, &cause);
        ExitProgram(-1);
    }
    EvtPrint("[5.3] move %s (%s%s) to %s", interimName, names.fname, names.ext, targetName);

    CFile file;
    CFileException error;
    if (!file.Open(targetName, CFile::modeReadWrite, &error)) {
        GiveNameBack(targetName, path);
        ShowDiskInaccessible(targetName, &error);
        ExitProgram(-1);
    }
    // The passes cover the file as it is now: it may have grown since its
    // length was read.
    LARGE_INTEGER oldEnd = {};
    if (!::GetFileSizeEx(file.m_hFile, &oldEnd)) {
        ReportLeft("Error: ProcessFile: \"%s\" not shredded - its length cannot be read (errcode=%d)", path,
                   static_cast<int>(::GetLastError()));
        PutBack(file, targetName, path);
        return 0;
    }
    bool overwritten = false;
    try {
        int failure = OverwriteBlocks(file, size, internal, oldEnd.QuadPart);
        overwritten = failure == CFileException::none;
        if (!overwritten)
            ReportLeft("Error: ProcessFile: \"%s\" not shredded - a block could not be written on its last pass "
                       "(cfe=%d)",
                       path, failure);
    } catch (const CFileException& e) {
        ReportLeft("Error: ProcessFile: seek failed in %s (cfe=%d) - file not shredded", targetName, e.m_cause);
    }
    if (!overwritten) {
        PutBack(file, targetName, path);
        return 0;
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        ReportLeft("Error: ProcessFile: close failed for %s (cfe=%d) - file not deleted", targetName, e.m_cause);
        return 0;
    }

    if (!::DeleteFileA(targetName))
        ReportError("Event [15]: DeleteFile failed (evt=%d)", static_cast<int>(::GetLastError()));
    EvtPrint("[5.4] %s deleted", targetName);

    bool logged = internal == CallerUser || (internal == CallerLeftover && ActivityLog != nullptr);
    if (theDlg.check_log != 0 && theDlg.include_org_fnames_button.GetCheck() != 0 && logged)
        LogPrint("Shredded file  : %s", path);
    return 1;
}

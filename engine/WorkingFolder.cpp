#include "WorkingFolder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "EventLog.h"
#include "FileShred.h"
#include "FolderListing.h"
#include "Links.h"
#include "NameList.h"
#include "Paths.h"
#include "TruePath.h"

const char kWorkingFolderName[] = "Shredder";
char TargPath[260] = "";
char WorkingFolderPath[260] = "";

namespace {

// The volume part of an item's path as a path writes it: "X:" for a drive,
// "\\server\share" for a network share, whatever the item's spelling
// ("\\?\X:\...", "\\?\UNC\server\share\...", forward slashes, "..", a path
// relative to the current folder). Empty when the full path would not fit.
void VolumeOf(const char* path, char* out)
{
    out[0] = '\0';
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(WithoutDevicePrefix(path).c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return;
    char dir[256], fname[256], ext[256];
    if (!SplitPathUNC(full, out, dir, fname, ext))
        out[0] = '\0';
}

// Drive C:'s working folder in the APPDATA folder, where that folder truly
// lies (every link in APPDATA, and APPDATA itself, followed), with its
// trailing backslash. False when drive C: works at its root: without
// APPDATA, with APPDATA on a volume other than C:'s (a profile redirected to
// a share, another drive, a volume mounted in a folder of C:, a link to any
// of them), into which no file of C: can be renamed, with APPDATA no folder
// (missing, or a file), or with one too long for the path of a file in a
// job's folder there.
bool AppDataWorkingFolder(char* out)
{
    const char* appData = getenv("APPDATA");
    char stored[MAX_PATH], finalPath[kFinalPathSize], volume[MAX_PATH];
    if (appData == nullptr || appData[0] == '\0' || !StoredPath(appData, stored) || !FinalPath(stored, finalPath))
        return false;
    std::string folder = WithoutDevicePrefix(finalPath);
    DWORD attributes = ::GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        !VolumeRootOf(folder.c_str(), volume) || !SameName(volume, "C:\\"))
        return false;
    if (folder.back() != '\\')
        folder += '\\';
    return JoinName(out, folder.c_str(), kWorkingFolderName, "\\") && strlen(out) + 2 * TempNameMax + 1 < MAX_PATH;
}

// The working folder at the root of the volume that holds the entry at a
// true path, without its trailing backslash.
bool RootWorkingFolder(const char* truePath, char* out)
{
    char volume[MAX_PATH];
    return VolumeRootOfItem(truePath, volume) && JoinName(out, volume, kWorkingFolderName);
}

// Where a true path stands to the working folders.
PathPlace WorkingFolderPlace(const char* truePath)
{
    char folder[MAX_PATH];
    PathPlace place = RootWorkingFolder(truePath, folder) ? PlaceOf(truePath, folder) : PlaceOutside;
    if (place == PlaceOutside && AppDataWorkingFolder(folder))
        place = PlaceOf(truePath, folder);
    return place;
}

// The job's own folder, as TargPath named it when it was made, and the
// handle that holds it: sharing reading and writing but not deletion, so
// that files go into it and it lists as any folder, while no other run can
// rename or remove it.
char JobFolder[MAX_PATH] = "";
char JobFolderName[MAX_PATH] = "";
HANDLE JobFolderHold = INVALID_HANDLE_VALUE;

HANDLE HoldFolder(const char* path)
{
    return ::CreateFileA(path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void ReportNotRemoved(const char* path, DWORD code)
{
    const char* text = SysErrorTexts.TextOfValue(static_cast<int32_t>(code));
    char display[MAX_PATH];
    GetDisplayPath(display, path);
    if (code == ERROR_FILE_NOT_FOUND)
        ReportError("Event [18]: \"%s\" not removed - %s - (evt=%d)", display, text, static_cast<int>(code));
    else
        ReportError("Event [17]: Cannot Remove Dir \"%s\" - %s - Check Folder Properties. (evt=%d)", display, text,
                    static_cast<int>(code));
}

// Removes an empty folder that this run has just stopped holding. Another
// run clearing leftovers may take it in that moment and remove it itself: gone
// or held then, it is no failure.
void RemoveReleasedFolder(const char* path)
{
    if (::RemoveDirectoryA(path)) {
        EvtPrint("[7.2] Directory removed: %s", path);
        return;
    }
    DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_SHARING_VIOLATION)
        EvtPrint("[7.4] %s taken by another run as it was released", path);
    else
        ReportNotRemoved(path, code);
}

// Makes the job's folder in the working folder and holds it. A name that a
// stopped run left, a working folder that a run ending meanwhile removed,
// and a folder that another run took before it was held each give way to
// another try.
bool MakeJobFolder(const char* working)
{
    snprintf(WorkingFolderPath, sizeof WorkingFolderPath, "%s", working);
    // Never empty: a file would be moved to its bare temporary name, in the
    // current folder.
    snprintf(TargPath, sizeof TargPath, "%s", working);
    for (int tries = 0; tries < kTempNameTries; ++tries) {
        char name[MAX_PATH], job[MAX_PATH];
        MakeTempName(name);
        if (!JoinName(job, working, name, "\\"))
            break;
        snprintf(TargPath, sizeof TargPath, "%s", job);
        ::CreateDirectoryA(working, nullptr);
        if (!::CreateDirectoryA(TargPath, nullptr)) {
            DWORD code = ::GetLastError();
            if (code == ERROR_ALREADY_EXISTS || code == ERROR_PATH_NOT_FOUND)
                continue;
            break;
        }
        JobFolderHold = HoldFolder(TargPath);
        if (JobFolderHold != INVALID_HANDLE_VALUE) {
            snprintf(JobFolder, sizeof JobFolder, "%s", TargPath);
            snprintf(JobFolderName, sizeof JobFolderName, "%s", name);
            EvtPrint("TargPathCreate: %s", TargPath);
            return true;
        }
    }
    char display[MAX_PATH];
    ReportError("Event [19]: CreateDirectory \"%s\" failed", GetDisplayPath(display, TargPath));
    return false;
}

// An entry that a stopped run can have left: a file or a folder under one of
// the program's temporary names. The program puts no link there.
bool IsLeftover(const ListedEntry& entry)
{
    return (entry.kind == EntryFile || entry.kind == EntryFolder) && IsTempName(entry.name.c_str());
}

// An entry that no run of the program put there stays where it is; path is
// where it stays.
void ReportLeftAlone(const ListedEntry& entry, const std::string& path)
{
    if (entry.kind == EntryNotExact)
        ReportNotExact(path.c_str());
    else
        ReportLeft("Warning: \"%s\" left alone - it is in the working folder, but this program did not put it there",
                   path.c_str());
}

// Shreds a leftover folder's leftovers and removes the folders they emptied;
// true when the folder held nothing else, and is empty now or reported.
// shownAs is the folder's path in reports: its own, or the name it has again
// once it is given back.
bool ShredLeftoverTree(const char* folder, const std::string& shownAs)
{
    std::vector<ListedEntry> entries;
    if (!WalkFolder(folder, "ShredLeftovers", [&](const ListedEntry& entry) { entries.push_back(entry); }))
        return false;
    bool onlyLeftovers = true;
    for (const ListedEntry& entry : entries) {
        std::string shown = shownAs + "\\" + entry.name;
        if (!IsLeftover(entry)) {
            ReportLeftAlone(entry, shown);
            onlyLeftovers = false;
        } else if (entry.kind == EntryFolder) {
            if (ShredLeftoverTree(entry.path.c_str(), shown))
                DirectoryRemove(entry.path.c_str());
            else
                onlyLeftovers = false;
        } else {
            ProcessFile(entry.path.c_str(), entry.length, CallerLeftover, entry.name.c_str());
        }
    }
    return onlyLeftovers;
}

// Takes a folder that a stopped run left for this run, renamed to a name of
// this run's and held, so that no other run clears it at the same time. A
// running job's folder cannot be renamed while the job holds it: it stays.
// The hold, or INVALID_HANDLE_VALUE when the folder is not taken.
HANDLE TakeLeftover(const char* path, const char* working, char* taken)
{
    char name[MAX_PATH];
    MakeTempName(name);
    if (!JoinName(taken, working, name))
        return INVALID_HANDLE_VALUE;
    if (!::MoveFileExA(path, taken, 0)) {
        DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_FILE_NOT_FOUND)
            EvtPrint("[7.3] %s left to the run that holds it (errcode=%d)", path, static_cast<int>(code));
        else
            ReportLeft("Warning: leftover \"%s\" not shredded - it cannot be renamed (errcode=%d)", path,
                       static_cast<int>(code));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE hold = HoldFolder(taken);
    if (hold == INVALID_HANDLE_VALUE)
        EvtPrint("[7.3] %s taken by another run", taken);
    else
        EvtPrint("[7.3] leftover %s taken as %s", path, taken);
    return hold;
}

// What runs that stopped in the middle of a job left in the working folder:
// entries of the program's temporary names at every depth, files the user
// asked to be shredded and the folders that held them. Each file is shredded
// like any other, into this run's job folder; the emptied folders are
// removed. A folder that a running job holds is its own, and stays. Anything
// else, at any depth, was never the program's: it stays where it is, with one
// report, and so do the folders above it.
void ShredLeftovers(const char* working)
{
    std::vector<ListedEntry> entries;
    if (!WalkFolder(working, "ShredLeftovers", [&](const ListedEntry& entry) { entries.push_back(entry); }))
        return;
    for (const ListedEntry& entry : entries) {
        if (entry.name == JobFolderName)
            continue;
        if (!IsLeftover(entry)) {
            ReportLeftAlone(entry, entry.path);
            continue;
        }
        // A file at the top is an earlier version's: it worked in the
        // working folder itself.
        if (entry.kind == EntryFile) {
            ProcessFile(entry.path.c_str(), entry.length, CallerLeftover, entry.name.c_str());
            continue;
        }
        char taken[MAX_PATH];
        HANDLE hold = TakeLeftover(entry.path.c_str(), working, taken);
        if (hold == INVALID_HANDLE_VALUE)
            continue;
        bool onlyLeftovers = ShredLeftoverTree(taken, entry.path);
        ::CloseHandle(hold);
        if (onlyLeftovers)
            RemoveReleasedFolder(taken);
        else if (::MoveFileExA(taken, entry.path.c_str(), 0))
            EvtPrint("[7.3] %s has its name %s again", taken, entry.path.c_str());
    }
}

}  // namespace

void WorkingFolderOf(const char* path, char* out)
{
    SplitDrive[0] = SplitDir[0] = SplitFname[0] = SplitExt[0] = '\0';
    char written[MAX_PATH] = "", volume[MAX_PATH] = "", truePath[MAX_PATH];
    if (path == nullptr || path[0] == '\0') {
        strcpy(SplitDrive, "C:");
        strcpy(written, "C:");
    } else {
        if (!SplitPath(path, SplitDrive, SplitDir, SplitFname, SplitExt) && path[1] == ':') {
            memcpy(SplitDrive, path, 2);
            SplitDrive[2] = '\0';
        }
        VolumeOf(path, written);
        // Too long for a full path, but its drive is plain to see: the working
        // folder must lie on the item's own volume, or the move into it would copy.
        if (written[0] == '\0')
            snprintf(written, sizeof written, "%s", SplitDrive);
        // Where the item truly lies decides: through a link or a mount it is
        // renamed only within the volume it reaches.
        if (!TruePath(path, truePath) || !VolumeRootOfItem(truePath, volume))
            volume[0] = '\0';
    }
    if (volume[0] == '\0')
        snprintf(volume, sizeof volume, "%s\\", written);
    // On drive C:'s volume the APPDATA folder takes the files, but for a
    // path that writes the drive "c:": that is another drive's name to the
    // program, and works at its root as written.
    if (SameName(volume, "C:\\")) {
        if (strcmp(written, "c:") == 0)
            snprintf(volume, sizeof volume, "%s\\", written);
        else if (AppDataWorkingFolder(out))
            return;
    }
    snprintf(out, MAX_PATH, "%s%s\\", volume, kWorkingFolderName);
}

bool IsWorkingFolder(const char* path)
{
    char truePath[MAX_PATH];
    return TruePath(path, truePath) && WorkingFolderPlace(truePath) == PlaceAt;
}

bool InWorkingFolder(const char* path)
{
    char truePath[MAX_PATH];
    return TruePath(path, truePath) && WorkingFolderPlace(truePath) != PlaceOutside;
}

bool IsRootWorkingFolder(const char* path, char* out)
{
    char truePath[MAX_PATH], folder[MAX_PATH];
    if (!TruePath(path, truePath) || !RootWorkingFolder(truePath, folder) || PlaceOf(truePath, folder) != PlaceAt)
        return false;
    return JoinName(out, WithoutTrailingSeparators(truePath).c_str(), "\\");
}

BOOL DirectoryRemove(const char* path)
{
    if (!::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL))
        EvtPrint("Error: DirectoryRemove:SetFileAttributes(%s) failed - ok to continue", path);
    if (::RemoveDirectoryA(path)) {
        EvtPrint("[7.2] Directory removed: %s", path);
        return TRUE;
    }
    ReportNotRemoved(path, ::GetLastError());
    return FALSE;
}

void DelDir(const char* path)
{
    if (IsLink(path)) {
        RemoveLink(path);
        return;
    }
    BOOL walked = WalkFolder(path, "DelDir", [](const ListedEntry& entry) {
        if (entry.kind == EntryNotExact)
            ReportNotExact(entry.path.c_str());
        else if (entry.kind == EntryFolder)
            DelDir(entry.path.c_str());
        else if (entry.kind == EntryLink)
            RemoveLink(entry.path.c_str());
        else
            ::DeleteFileA(entry.path.c_str());
    });
    if (walked)
        DirectoryRemove(path);
}

void TargPathCreate(const char* path)
{
    char working[MAX_PATH];
    WorkingFolderOf(path, working);
    if (!MakeJobFolder(working))
        return;
    // What a stopped job left there was named by no request of this run.
    CUncountedLeft uncounted;
    ShredLeftovers(working);
}

void ClearWorkingFolder(const char* folder)
{
    char working[MAX_PATH];
    snprintf(working, sizeof working, "%s", folder);
    if (MakeJobFolder(working))
        ShredLeftovers(working);
    TargPathRemove();
}

void TargPathRemove()
{
    if (JobFolderHold != INVALID_HANDLE_VALUE) {
        ::CloseHandle(JobFolderHold);
        JobFolderHold = INVALID_HANDLE_VALUE;
        RemoveReleasedFolder(JobFolder);
    }
    JobFolder[0] = JobFolderName[0] = '\0';
    if (WorkingFolderPath[0] == '\0')
        return;
    // Not forced in any way: it may be a folder of the user's own.
    if (::RemoveDirectoryA(WorkingFolderPath))
        EvtPrint("[7.2] Directory removed: %s", WorkingFolderPath);
    else
        EvtPrint("[7.5] Working folder %s kept - it holds what is not this job's (errcode=%d)", WorkingFolderPath,
                 static_cast<int>(::GetLastError()));
    WorkingFolderPath[0] = '\0';
}

#include "FolderShred.h"
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "ActivityLog.h"
#include "EventLog.h"
#include "FileJob.h"
#include "FileShred.h"
#include "FolderListing.h"
#include "JobLock.h"
#include "Links.h"
#include "Paths.h"
#include "Progress.h"
#include "Quellnook.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"
#include "afxfilefind.h"

int DirDepth = 0;
int ProcessDirDepth = 0;

namespace {

// Both depths, lowered on every way out of ProcessDir.
struct WalkDepth {
    WalkDepth()
    {
        ++ProcessDirDepth;
        ++DirDepth;
    }
    ~WalkDepth()
    {
        --DirDepth;
        --ProcessDirDepth;
    }
    WalkDepth(const WalkDepth&) = delete;
    WalkDepth& operator=(const WalkDepth&) = delete;
};

enum Holding { HoldsNothing, HoldsEntries, NotListed };

// Whether the folder holds anything but the dot entries, whatever its name:
// also what the walk could not take, such as the entries of a folder too long
// for the walk's search mask, whose shorter mask is used here. A folder that
// cannot be listed even so may hold anything: NotListed, code the reason.
Holding WhatFolderHolds(const char* display, DWORD& code)
{
    char mask[MAX_PATH];
    int length = snprintf(mask, sizeof mask, "%s\\*", display);
    code = ERROR_FILENAME_EXCED_RANGE;
    if (display[0] == '\0' || length < 0 || length >= MAX_PATH)
        return NotListed;
    CFileFind finder;
    if (!finder.FindFile(mask)) {
        // A search finds nothing at all only in an empty drive root: a folder
        // lists its dot entries.
        code = ::GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES ? HoldsNothing : NotListed;
    }
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (finder.GetFileName() != "." && finder.GetFileName() != "..")
            return HoldsEntries;
    }
    return HoldsNothing;
}

// A folder that the walk is done with and that the system does not let go
// all the same (it holds what no listing showed, such as a link whose target
// is gone, or what came after the last listing), at path: it stays,
// reported, and counts as left. A folder of the tree takes back its own name
// (own, the same as path when it could not be renamed) where that is still
// free; a mirror folder (own null) has no other name. Answers the path under
// which the folder stays.
std::string LeaveFolder(const char* path, const char* own)
{
    char display[MAX_PATH];
    // Never over an entry that took the name meanwhile: that one is not the job's.
    if (own == nullptr || strcmp(own, path) == 0 || ::MoveFileExA(path, own, 0)) {
        const char* kept = own != nullptr ? own : path;
        GetDisplayPath(display, kept);
        ReportLeft("Warning: folder \"%s\" not removed - its removal failed", display);
        return kept;
    }
    DWORD code = ::GetLastError();
    char temporary[MAX_PATH];
    GetDisplayPath(display, own);
    GetDisplayPath(temporary, path);
    ReportLeft("Warning: folder \"%s\" not removed - its removal failed, and it stays as \"%s\": its own name "
               "could not be taken back (errcode=%d)",
               display, temporary, static_cast<int>(code));
    return path;
}

}  // namespace

void ProcessDir(const char* path, std::string* keptAs)
{
    WalkDepth depth;
    if (strlen(path) >= MAX_PATH) {
        ReportLeft("Error: ProcessDir: a folder path of %d characters is too long - not shredded",
                   static_cast<int>(strlen(path)));
        return;
    }
    char display[MAX_PATH] = "";
    GetDisplayPath(display, path);
    EvtPrint("[4] ProcessDir: \"%s\"", display);

    char name[MAX_PATH];
    CFileFind finder;
    snprintf(name, sizeof name, "%s", FindEntry(path, finder) ? finder.GetFileName().GetString() : path);

    if (theDlg.GetCheckFolders() != 0 && ProcessDirDepth == 1 && !ConfirmShred("Confirm Folder Shred", name))
        return;
    // Renamed and removed without its trailing backslash: with it, the
    // folder's parent would be the folder itself. A drive root can be
    // neither renamed nor removed.
    char folder[MAX_PATH];
    snprintf(folder, sizeof folder, "%s", WithoutTrailingSeparators(path).c_str());
    bool root = IsDriveRoot(folder) != FALSE;
    if (root) {
        if (ShowMessage("Confirm Folder Shred", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                        "To shred the entire disk select 'Shred Freespace'.\n\n"
                        "Are you sure that you want to shred root folder '%s' ?", path) == IDNO) {
            CountLeft();
            return;
        }
    }
    theDlg.SetDlgItemText(IDC_CURRENT_FOLDER, name);
    if (IsDots(path)) {
        EvtPrint("[4.1] IsDots - \"%s\" not processed", display);
        return;
    }
    EvtPrint("[4.2] IsDots is False - \"%s\" to be processed", display);
    if (IsLink(folder)) {
        RemoveLink(folder);
        return;
    }

    char saved[MAX_PATH];
    snprintf(saved, sizeof saved, "%s", TargPath);
    char drive[3], dir[256], fname[256], ext[256];
    SplitPath(folder, drive, dir, fname, ext);
    char parent[MAX_PATH], tempName[MAX_PATH];
    snprintf(parent, sizeof parent, "%s%s", drive, dir);
    if (!MakeFreeTempName(tempName, parent, TargPath)) {
        ReportLeft("Warning: ProcessDir: \"%s\" not shredded - every temporary name tried is taken", display);
        return;
    }
    // The mirror tree follows the folder tree only while a file's temporary
    // name still fits below the mirror; deeper folders put their files into
    // the deepest mirror that has room.
    bool mirrored = strlen(TargPath) + strlen(tempName) + 1 + TempNameMax < MAX_PATH;
    if (mirrored) {
        strcat(TargPath, tempName);
        strcat(TargPath, "\\");
        char mirror[MAX_PATH];
        GetDisplayPath(mirror, TargPath);
        EvtPrint("[4.3] Create Directory = \"%s\"", mirror);
        if (!::CreateDirectoryA(TargPath, nullptr)) {
            ReportError("Event [16]: CreateDirectory failed (dirname=%s)", TargPath);
            EvtPrint("[4.4] Warning: CreateDirectory \"%s\" failed", mirror);
        }
    } else {
        EvtPrint("[4.6] No room for a mirror folder below \"%s\" - the files of \"%s\" go into it", TargPath,
                 display);
    }

    // Under Wine a listing reads the whole folder: the entries of one listing
    // are shredded before the next, which only catches what came meanwhile.
    // Every entry is tried once: one that stays where it was (refused, or its
    // attributes cannot be set) would otherwise come again in every listing.
    std::set<std::string> tried;
    auto passOver = [&tried](const char* entry) { return tried.count(entry) != 0; };
    for (std::vector<ListedEntry> listed; !(listed = ListEntries(display, passOver)).empty();) {
        for (const ListedEntry& entry : listed) {
            tried.insert(entry.path);
            if (entry.kind == EntryNotExact) {
                ReportNotExact(entry.path.c_str());
            } else if (entry.kind == EntryLink) {
                RemoveLink(entry.path.c_str());
            } else if (entry.kind == EntryFile) {
                EvtPrint("[3.1] Length = %lld", static_cast<long long>(entry.length));
                ProcessFile(entry.path.c_str(), entry.length, 0, entry.name.c_str());
            } else {
                // A folder that stays under its temporary name is no new entry.
                std::string kept;
                ProcessDir(entry.path.c_str(), &kept);
                if (!kept.empty())
                    tried.insert(kept);
            }
        }
    }

    if (mirrored && !DirectoryRemove(TargPath))
        LeaveFolder(TargPath, nullptr);
    snprintf(TargPath, sizeof TargPath, "%s", saved);

    // A folder that cannot be listed is not known to be empty: what it holds
    // could not be shredded.
    DWORD code = NO_ERROR;
    Holding holding = WhatFolderHolds(display, code);
    if (holding == NotListed) {
        ReportLeft("Warning: folder \"%s\" not removed - it cannot be listed (errcode=%d)", display,
                   static_cast<int>(code));
        return;
    }
    if (root) {
        EvtPrint("[4.7] Root folder \"%s\" emptied and left in place", display);
        return;
    }
    if (holding == HoldsEntries) {
        ReportLeft("Warning: folder \"%s\" not removed - it still holds what could not be shredded", display);
        return;
    }
    EvtPrint("[4.5] Remove Directory \"%s\"", display);
    char newName[MAX_PATH];
    int length = snprintf(newName, sizeof newName, "%s%s%s", drive, dir, tempName);
    if (length <= 0 || length >= MAX_PATH) {
        EvtPrint("Warning: ProcessDir: \"%s\" removed under its own name - its temporary name would not fit a path",
                 display);
        snprintf(newName, sizeof newName, "%s", folder);
    } else if (!::MoveFileExA(folder, newName, 0)) {
        // Never removed under a name it did not take: that would be another folder.
        EvtPrint("Warning: ProcessDir: \"%s\" removed under its own name - it could not be renamed (errcode=%d)",
                 display, static_cast<int>(::GetLastError()));
        snprintf(newName, sizeof newName, "%s", folder);
    }
    if (!DirectoryRemove(newName)) {
        std::string kept = LeaveFolder(newName, folder);
        if (keptAs != nullptr && kept != folder)
            *keptAs = kept;
        return;
    }
    if (theDlg.check_log != 0 && theDlg.include_org_fnames_button.GetCheck() != 0)
        LogPrint("Shredded folder: %s", display);
}

void ShredFolder(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    CJobLock job;
    if (!IsExactPath(path)) {
        ReportNotFound(path);
        return;
    }
    // "D:\req\" names the folder req: the job goes by that folder's own name,
    // in its question and logs as in its listings (a search in "\\?\D:\req\\*.*"
    // finds nothing: behind "\\?\" the system takes a path as written).
    std::string folder = WithoutTrailingSeparators(path);
    // A refusal leaves what was asked for: the box says why.
    if (isInQuellnook(folder.c_str())) {
        CountLeft();
        ShowMessage("Quellnook", MB_ICONWARNING,
                    "The item, %s, cannot be shredded because it is in a Quellnook folder. "
                    "To shred this item, rename the Quellnook folder.", folder.c_str());
        return;
    }
    // The working folders hold the jobs' own folders, this one's and other
    // runs': a walk of one would shred their files from under them. Named
    // with its trailing separator, a drive's working folder at its root is
    // cleared of what stopped runs left there.
    char working[MAX_PATH];
    if (folder.size() < strlen(path) && IsRootWorkingFolder(folder.c_str(), working)) {
        ClearWorkingFolder(working);
        return;
    }
    if (InWorkingFolder(folder.c_str())) {
        CountLeft();
        ShowMessage("Shredder", MB_OK | MB_ICONWARNING,
                    "The item, %s, cannot be shredded because it is the working folder of Vantrel "
                    "or lies inside it.", folder.c_str());
        return;
    }
    if (isQuellnook(folder.c_str())) {
        CountLeft();
        return;
    }
    LogStart();
    TargPathCreate(folder.c_str());
    int64_t size = GetDirSize(folder.c_str());
    BytesTotal = size >= 1 ? size : 1;
    ProgressInit();
    ProcessDir(folder.c_str());
    ShowCurrentFileNow("");
    theDlg.SetDlgItemText(IDC_CURRENT_FOLDER, "");
    TargPathRemove();
    ProgressShow(BytesTotal);
    LogClose();
}

UINT ShredFolderThread(LPVOID param)
{
    std::string path = param != nullptr ? static_cast<const char*>(param) : "";
    ShredFolder(path.c_str());
    theDlg.EnableControls(TRUE);
    return 0;
}

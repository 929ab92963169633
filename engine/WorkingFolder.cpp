#include "WorkingFolder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "EventLog.h"
#include "FileShred.h"
#include "Links.h"
#include "NameList.h"
#include "Paths.h"

char TargPath[260] = "";

namespace {

// The volume part of an item's path as a path writes it: "X:" for a drive,
// "\\server\share" for a network share, whatever the item's spelling
// ("\\?\X:\...", "\\?\UNC\server\share\...", forward slashes, "..", a path
// relative to the current folder). Empty when the full path would not fit.
void VolumeOf(const char* path, char* out)
{
    out[0] = '\0';
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return;
    char plain[MAX_PATH];
    // The device prefixes only switch off the system's own reading of the
    // rest: "\\?\D:\a" lies on D: and "\\?\UNC\server\share\a" on that share.
    if (strncmp(full, "\\\\?\\", 4) == 0 || strncmp(full, "\\\\.\\", 4) == 0) {
        if (_strnicmp(full + 4, "UNC\\", 4) == 0)
            snprintf(plain, sizeof plain, "\\\\%s", full + 8);
        else
            snprintf(plain, sizeof plain, "%s", full + 4);
    } else {
        snprintf(plain, sizeof plain, "%s", full);
    }
    char dir[256], fname[256], ext[256];
    if (!SplitPathUNC(plain, out, dir, fname, ext))
        out[0] = '\0';
}

}  // namespace

// The listing is taken whole first, since every shredded file takes a new
// name in it.
void ShredLeftovers(const char* folder)
{
    std::vector<ListedEntry> files;
    std::vector<std::string> folders;
    BOOL walked = WalkFolder(folder, "ShredLeftovers", [&](const ListedEntry& entry) {
        if (entry.kind == EntryNotExact)
            ReportNotExact(entry.path.c_str());
        else if (entry.kind == EntryLink)
            RemoveLink(entry.path.c_str());
        else if (entry.kind == EntryFolder)
            folders.push_back(entry.path);
        else
            files.push_back(entry);
    });
    for (const std::string& sub : folders)
        ShredLeftovers(sub.c_str());
    for (const ListedEntry& file : files)
        ProcessFile(file.path.c_str(), file.length, CallerLeftover, file.name.c_str());
    if (walked)
        DirectoryRemove(folder);
}

void WorkingFolderOf(const char* path, char* out)
{
    SplitDrive[0] = SplitDir[0] = SplitFname[0] = SplitExt[0] = '\0';
    char volume[MAX_PATH] = "";
    if (path == nullptr || path[0] == '\0') {
        strcpy(SplitDrive, "C:");
        strcpy(volume, "C:");
    } else {
        if (!SplitPath(path, SplitDrive, SplitDir, SplitFname, SplitExt) && path[1] == ':') {
            memcpy(SplitDrive, path, 2);
            SplitDrive[2] = '\0';
        }
        VolumeOf(path, volume);
        // Too long for a full path, but its drive is plain to see: the working
        // folder must lie on the item's own volume, or the move into it would copy.
        if (volume[0] == '\0')
            snprintf(volume, sizeof volume, "%s", SplitDrive);
    }
    const char* appData = strcmp(volume, "C:") == 0 ? getenv("APPDATA") : nullptr;
    int length = -1;
    if (appData != nullptr && appData[0] != '\0')
        length = snprintf(out, MAX_PATH, "%s\\Shredder\\", appData);
    // Without APPDATA, or with one too long for a path, drive C: works at its root.
    if (length < 0 || length >= MAX_PATH)
        snprintf(out, MAX_PATH, "%s\\Shredder\\", volume);
}

void TargPathCreate(const char* path)
{
    WorkingFolderOf(path, TargPath);
    {
        // What a stopped job left there was named by no request of this run.
        CUncountedLeft uncounted;
        ShredLeftovers(TargPath);
    }
    if (::CreateDirectoryA(TargPath, nullptr)) {
        EvtPrint("TargPathCreate: %s", TargPath);
    } else {
        char display[MAX_PATH];
        ReportError("Event [19]: CreateDirectory \"%s\" failed", GetDisplayPath(display, TargPath));
    }
}

BOOL DirectoryRemove(const char* path)
{
    if (!::SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL))
        EvtPrint("Error: DirectoryRemove:SetFileAttributes(%s) failed - ok to continue", path);
    if (::RemoveDirectoryA(path)) {
        EvtPrint("[7.2] Directory removed: %s", path);
        return TRUE;
    }
    DWORD code = ::GetLastError();
    const char* text = SysErrorTexts.TextOfValue(static_cast<int32_t>(code));
    char display[MAX_PATH];
    GetDisplayPath(display, path);
    if (code == ERROR_FILE_NOT_FOUND)
        ReportError("Event [18]: \"%s\" not removed - %s - (evt=%d)", display, text, static_cast<int>(code));
    else
        ReportError("Event [17]: Cannot Remove Dir \"%s\" - %s - Check Folder Properties. (evt=%d)", display, text,
                    static_cast<int>(code));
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

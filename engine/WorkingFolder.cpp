#include "WorkingFolder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "EventLog.h"
#include "NameList.h"
#include "Paths.h"

char TargPath[260] = "";

void WorkingFolderOf(const char* path, char* out)
{
    SplitDrive[0] = SplitDir[0] = SplitFname[0] = SplitExt[0] = '\0';
    if (path == nullptr || path[0] == '\0') {
        strcpy(SplitDrive, "C:");
    } else if (!SplitPath(path, SplitDrive, SplitDir, SplitFname, SplitExt) && path[1] == ':') {
        // Too long to split, but its drive is plain to see: the working folder
        // must lie on the item's own volume, or the move into it would copy.
        memcpy(SplitDrive, path, 2);
        SplitDrive[2] = '\0';
    }
    const char* appData = strcmp(SplitDrive, "C:") == 0 ? getenv("APPDATA") : nullptr;
    int length = -1;
    if (appData != nullptr && appData[0] != '\0')
        length = snprintf(out, MAX_PATH, "%s\\Shredder\\", appData);
    // Without APPDATA, or with one too long for a path, drive C: works at its root.
    if (length < 0 || length >= MAX_PATH)
        snprintf(out, MAX_PATH, "%s\\Shredder\\", SplitDrive);
}

void TargPathCreate(const char* path)
{
    WorkingFolderOf(path, TargPath);
    DelDir(TargPath);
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
    BOOL walked = WalkFolder(path, "DelDir", [](const ListedEntry& entry) {
        if (entry.kind == EntryFolder)
            DelDir(entry.path.c_str());
        else
            ::DeleteFileA(entry.path.c_str());
    });
    if (walked)
        DirectoryRemove(path);
}

#include "Links.h"
#include <cstdio>
#include <cstring>
#include "EventLog.h"
#include "Paths.h"

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Where an open handle leads, every link followed.
bool FinalPathOf(HANDLE handle, char* out)
{
    DWORD length = ::GetFinalPathNameByHandleA(handle, out, MAX_PATH, FILE_NAME_NORMALIZED);
    return length > 0 && length < MAX_PATH;
}

// Where the system ends up when it opens name, every link followed.
bool FinalPath(const char* name, char* out)
{
    HANDLE handle = ::CreateFileA(name, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool found = FinalPathOf(handle, out);
    ::CloseHandle(handle);
    return found;
}

// Removes the link through a handle on the link itself. A handle opened so
// that does not show the reparse attribute is on what the link points to:
// Wine opens, renames and deletes the target of every link.
bool RemoveThroughLinkHandle(const char* path)
{
    HANDLE handle = ::CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    FILE_DISPOSITION_INFO dispose = {TRUE};
    bool removed = ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                   (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                   ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    ::CloseHandle(handle);
    return removed;
}

// A rename onto a link replaces the link's own entry, even where everything
// else reaches the target; an empty file of ours takes the link's place and
// is then deleted. A folder is never replaced so.
bool ReplaceFileLink(const char* path)
{
    char full[MAX_PATH], temp[MAX_PATH], tempName[MAX_PATH];
    char* name = nullptr;
    DWORD length = ::GetFullPathNameA(path, sizeof full, full, &name);
    if (length == 0 || length >= sizeof full || name == nullptr)
        return false;
    *name = '\0';
    MakeTempName(tempName);
    int joined = snprintf(temp, sizeof temp, "%s%s", full, tempName);
    if (joined < 0 || joined >= static_cast<int>(sizeof temp))
        return false;
    HANDLE created = ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(created);
    if (!::MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(temp);
        return false;
    }
    return !IsLink(path) && ::DeleteFileA(path);
}

}  // namespace

bool OpenedThroughLink(HANDLE handle, const char* path, const char* storedName)
{
    char folder[MAX_PATH], finalFile[MAX_PATH];
    char* name = nullptr;
    DWORD length = ::GetFullPathNameA(path, sizeof folder, folder, &name);
    if (length == 0 || length >= sizeof folder || name == nullptr || storedName == nullptr)
        return false;
    *name = '\0';
    // A walk asks for every file of one folder in turn: where that folder
    // leads is found once.
    thread_local char lastFolder[MAX_PATH] = "";
    thread_local char finalFolder[MAX_PATH] = "";
    if (strcmp(folder, lastFolder) != 0) {
        lastFolder[0] = '\0';
        if (!FinalPath(folder, finalFolder))
            return false;
        snprintf(lastFolder, sizeof lastFolder, "%s", folder);
    }
    if (!FinalPathOf(handle, finalFile))
        return false;
    size_t folderLength = strlen(finalFolder);
    while (folderLength > 0 && finalFolder[folderLength - 1] == '\\')
        --folderLength;
    char expected[2 * MAX_PATH];
    snprintf(expected, sizeof expected, "%.*s\\%s", static_cast<int>(folderLength), finalFolder, storedName);
    return ::lstrcmpiA(expected, finalFile) != 0;
}

bool IsLink(const char* path, DWORD attributes, const char* storedName)
{
    if (path == nullptr || attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    WIN32_FIND_DATAA found;
    if (storedName == nullptr) {
        HANDLE find = ::FindFirstFileA(path, &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(find);
        storedName = found.cFileName;
    }
    HANDLE handle = ::CreateFileA(path, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool link = OpenedThroughLink(handle, path, storedName);
    ::CloseHandle(handle);
    return link;
}

bool IsLink(const char* path)
{
    // With a trailing separator the name stands for what a link points to.
    char name[MAX_PATH];
    int length = path != nullptr ? snprintf(name, sizeof name, "%s", path) : -1;
    if (length <= 0 || length >= static_cast<int>(sizeof name))
        return false;
    while (length > 3 && (name[length - 1] == '\\' || name[length - 1] == '/'))
        name[--length] = '\0';
    return IsLink(name, ::GetFileAttributesA(name));
}

BOOL RemoveLink(const char* link)
{
    char path[MAX_PATH];
    int length = snprintf(path, sizeof path, "%s", link);
    if (length <= 0 || length >= static_cast<int>(sizeof path))
        return FALSE;
    while (length > 3 && (path[length - 1] == '\\' || path[length - 1] == '/'))
        path[--length] = '\0';
    DWORD attributes = ::GetFileAttributesA(path);
    if (RemoveThroughLinkHandle(path) ||
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && ReplaceFileLink(path))) {
        EvtPrint("Link removed, not followed: \"%s\"", path);
        return TRUE;
    }
    ReportLeft("Warning: link \"%s\" left in place - the system would remove what it points to with it", path);
    return FALSE;
}

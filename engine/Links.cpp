#include "Links.h"
#include <cstdio>
#include <cstring>
#include "EventLog.h"
#include "FolderListing.h"
#include "Paths.h"
#include "TruePath.h"
#include "afxfilefind.h"

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

enum LinkCheck { LeadsHere, LeadsElsewhere, LeadsUnknown };

// Where a handle opened on the file at path leads: to storedName, the name
// stored in path's folder, elsewhere, or the system cannot say. Without
// storedName nothing is compared: LeadsHere.
LinkCheck WhereHandleLeads(HANDLE handle, const char* path, const char* storedName)
{
    char folder[MAX_PATH], finalFile[kFinalPathSize];
    char* name = nullptr;
    DWORD length = ::GetFullPathNameA(path, sizeof folder, folder, &name);
    if (length == 0 || length >= sizeof folder || name == nullptr || storedName == nullptr)
        return LeadsHere;
    *name = '\0';
    // A walk asks for every file of one folder in turn: where that folder
    // leads is found once.
    thread_local char lastFolder[MAX_PATH] = "";
    thread_local char finalFolder[kFinalPathSize] = "";
    if (strcmp(folder, lastFolder) != 0) {
        lastFolder[0] = '\0';
        if (!FinalPath(folder, finalFolder))
            return LeadsUnknown;
        snprintf(lastFolder, sizeof lastFolder, "%s", folder);
    }
    size_t folderLength = strlen(finalFolder);
    while (folderLength > 0 && finalFolder[folderLength - 1] == '\\')
        --folderLength;
    char expected[2 * kFinalPathSize];
    int expectedLength = snprintf(expected, sizeof expected, "%.*s\\%s", static_cast<int>(folderLength),
                                  finalFolder, storedName);
    switch (FinalPathOf(handle, finalFile)) {
    case FinalFound:
        return ::lstrcmpiA(expected, finalFile) == 0 ? LeadsHere : LeadsElsewhere;
    case FinalTooLong:
        // Had it led to where it is stored, its final path would have fitted:
        // a path too long to spell is somewhere else.
        return expectedLength > 0 && static_cast<DWORD>(expectedLength) < kFinalPathSize ? LeadsElsewhere
                                                                                          : LeadsUnknown;
    default:
        return LeadsUnknown;
    }
}

// Where the file at path leads; LeadsHere when it cannot be found or opened
// (nothing is done through it then).
LinkCheck WhereFileLeads(const char* path, const char* storedName)
{
    CFileFind found;
    if (storedName == nullptr) {
        if (!FindEntry(path, found))
            return LeadsHere;
        storedName = found.GetFileName();
    }
    HANDLE handle = ::CreateFileA(path, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LeadsHere;
    LinkCheck leads = WhereHandleLeads(handle, path, storedName);
    ::CloseHandle(handle);
    return leads;
}

}  // namespace

bool OpenedThroughLink(HANDLE handle, const char* path, const char* storedName)
{
    return WhereHandleLeads(handle, path, storedName) != LeadsHere;
}

bool IsLink(const char* path, DWORD attributes, const char* storedName)
{
    if (path == nullptr || attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    return WhereFileLeads(path, storedName) != LeadsHere;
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
    bool removed = RemoveThroughLinkHandle(path);
    if (!removed && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        // The rename would take a plain file's name just as well: only a name
        // known to lead elsewhere is replaced.
        if (WhereFileLeads(path, nullptr) == LeadsUnknown) {
            ReportLeft("Warning: \"%s\" left in place - where it leads cannot be told", path);
            return FALSE;
        }
        removed = ReplaceFileLink(path);
    }
    if (removed) {
        EvtPrint("Link removed, not followed: \"%s\"", path);
        return TRUE;
    }
    ReportLeft("Warning: link \"%s\" left in place - the system would remove what it points to with it", path);
    return FALSE;
}

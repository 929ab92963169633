#include "TruePath.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "Paths.h"

namespace {

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A path on a network share: its links are the server's to follow, and Wine
// names the final path of a share's folder by the Linux folder behind it.
bool OnShare(const char* path)
{
    return (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

// The part of a stored path before its last component ("D:\a" for "D:\a\b",
// "D:\" for "D:\a"); the root itself for a root.
std::string FolderOf(const std::string& item, size_t root)
{
    size_t separator = item.find_last_of('\\');
    return separator == std::string::npos || separator < root ? item.substr(0, root) : item.substr(0, separator);
}

}  // namespace

Final FinalPathOf(HANDLE handle, char* out)
{
    DWORD length = ::GetFinalPathNameByHandleA(handle, out, kFinalPathSize, FILE_NAME_NORMALIZED);
    if (length > 0 && length < kFinalPathSize)
        return FinalFound;
    DWORD code = ::GetLastError();
    return length >= kFinalPathSize || code == ERROR_MORE_DATA || code == ERROR_INSUFFICIENT_BUFFER ||
                   code == ERROR_FILENAME_EXCED_RANGE
               ? FinalTooLong
               : FinalUnknown;
}

bool FinalPath(const char* name, char* out)
{
    HANDLE handle = ::CreateFileA(name, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool found = FinalPathOf(handle, out) == FinalFound;
    ::CloseHandle(handle);
    return found;
}

BOOL TruePath(const char* path, char* out)
{
    char stored[MAX_PATH];
    if (!StoredPath(path, stored))
        return FALSE;
    strcpy(out, stored);
    size_t root = RootLength(stored);
    std::string item = WithoutTrailingSeparators(stored);
    if (OnShare(stored) || item.size() <= root)
        return TRUE;
    std::string folder = FolderOf(item, root);
    char finalPath[kFinalPathSize];
    if (!FinalPath(folder.c_str(), finalPath))
        return TRUE;
    std::string trueFolder = WithoutTrailingSeparators(WithoutDevicePrefix(finalPath).c_str());
    const char* separator = trueFolder.back() == '\\' ? "" : "\\";
    int length = snprintf(out, MAX_PATH, "%s%s%s", trueFolder.c_str(), separator,
                          item.c_str() + item.find_last_of('\\') + 1);
    return length > 0 && length < MAX_PATH;
}

BOOL VolumeRootOf(const char* folder, char* out)
{
    std::string inside = folder;
    if (inside.empty())
        return FALSE;
    if (inside.back() != '\\')
        inside += '\\';
    // Wine answers a share's path with an error (ERROR_INVALID_NAME): its
    // root is the share.
    if (!OnShare(folder) && ::GetVolumePathNameA(inside.c_str(), out, MAX_PATH) &&
        PlaceOf(inside.c_str(), out) != PlaceOutside) {
        size_t length = strlen(out);
        if (out[length - 1] == '\\')
            return TRUE;
        if (length + 1 < MAX_PATH) {
            strcat(out, "\\");
            return TRUE;
        }
    }
    size_t root = RootLength(folder);
    if (root == 0 || root + 1 >= MAX_PATH)
        return FALSE;
    snprintf(out, MAX_PATH, "%.*s%s", static_cast<int>(root), folder, folder[root - 1] == '\\' ? "" : "\\");
    return TRUE;
}

BOOL VolumeRootOfItem(const char* truePath, char* out)
{
    std::string item = WithoutTrailingSeparators(truePath);
    return VolumeRootOf(FolderOf(item, RootLength(item.c_str())).c_str(), out);
}

#include "Quellnook.h"
#include <cstring>
#include <string>
#include "EventLog.h"
#include "FolderListing.h"
#include "Links.h"
#include "Paths.h"
#include "TruePath.h"
#include "VantrelDlg.h"
#include "afxfilefind.h"

int QuellnookDepth = 0;

namespace {

const char kProtectedName[] = "QUELLNOOK";

// The path that the outermost isQuellnook call was given, for its refusal.
const char* OutermostPath = nullptr;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Whether an enclosing folder of path, up to its last separator, is protected.
// Windows takes the slash as a separator as well as the backslash, so a path
// written with slashes must not slip past the test.
bool HasProtectedFolder(const char* path)
{
    const char* last = nullptr;
    for (const char* c = path; *c != '\0'; ++c)
        if (IsSeparator(*c))
            last = c;
    if (last == nullptr)
        return false;
    const char* start = path[0] != '\0' && path[1] == ':' ? path + 2 : path;
    char component[MAX_PATH];
    while (start < last) {
        const char* end = start;
        while (end < last && !IsSeparator(*end))
            ++end;
        size_t length = static_cast<size_t>(end - start);
        if (length > 0 && length < sizeof component) {
            memcpy(component, start, length);
            component[length] = '\0';
            if (isQuellnookName(component))
                return true;
        }
        start = end + 1;
    }
    return false;
}

// The item's own name, as the file system stores it, is protected.
bool StoredNameIsProtected(const char* path)
{
    char stored[MAX_PATH];
    if (!StoredPath(path, stored))
        return false;
    for (size_t length = strlen(stored); length > RootLength(stored) && stored[length - 1] == '\\';)
        stored[--length] = '\0';
    char drive[3], dir[256], fname[256], ext[256];
    return SplitPath(stored, drive, dir, fname, ext) && isQuellnookName(fname);
}

// Lowers the depth on every way out of isQuellnook.
struct DepthStep {
    DepthStep() { ++QuellnookDepth; }
    ~DepthStep() { --QuellnookDepth; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
};

}  // namespace

bool isQuellnookName(const char* name)
{
    if (name == nullptr)
        return false;
    // A name with more than the protected name's letters cannot be it, so
    // the copy stops there and no name overruns it.
    char upper[sizeof kProtectedName];
    size_t length = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == ' ')
            continue;
        if (length == sizeof upper - 1)
            return false;
        upper[length++] = *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
    }
    upper[length] = '\0';
    return strcmp(upper, kProtectedName) == 0;
}

bool isInQuellnook(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    if (HasProtectedFolder(path))
        return true;
    // The folders that the system itself finds for the path: a relative
    // path, or ".." and trailing dots, can name a protected folder that the
    // path as written does not show.
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length > 0 && length < sizeof full && HasProtectedFolder(full))
        return true;
    char stored[MAX_PATH];
    if (StoredPath(path, stored) && HasProtectedFolder(stored))
        return true;
    // Where it truly lies: a link or a junction on the way can lead into a
    // protected folder whose name no spelling of the path shows.
    char truePath[MAX_PATH];
    return TruePath(path, truePath) && HasProtectedFolder(truePath);
}

bool isQuellnook(const char* path)
{
    DepthStep depth;
    if (QuellnookDepth == 1)
        OutermostPath = path;
    char display[MAX_PATH] = "";
    GetDisplayPath(display, path);
    EvtPrint("[4] isQuellnook: \"%s\"", display);

    CFileFind found;
    theDlg.SetDlgItemText(IDC_CURRENT_FOLDER, FindEntry(path, found) ? found.GetFileName().GetString() : path);

    char drive[3], dir[256], fname[256], ext[256];
    SplitPath(path, drive, dir, fname, ext);
    if (isQuellnookName(fname) || StoredNameIsProtected(path)) {
        if (QuellnookDepth == 1)
            ShowMessage("Quellnook", MB_ICONWARNING,
                        "The item, %s, cannot be shredded because it is a Quellnook folder. "
                        "To shred this item, rename the Quellnook folder.", OutermostPath);
        else
            ShowMessage("Quellnook", MB_ICONWARNING,
                        "The item, %s, cannot be shredded because it contains a Quellnook folder."
                        "To shred this item, move the Quellnook folder.", OutermostPath);
        return true;
    }
    if (IsDots(path)) {
        EvtPrint("[4.1] IsDots - \"%s\" not processed", display);
        return false;
    }
    if (IsLink(path)) {
        EvtPrint("[4.8] Link - \"%s\" not followed", display);
        return false;
    }
    EvtPrint("[4.2] IsDots is False - \"%s\" to be processed", display);

    bool inside = false;
    ListFolder(display, "6", "6.1", [&inside](const ListedEntry& entry) {
        inside = entry.kind == EntryFolder && isQuellnook(entry.path.c_str());
        return inside;
    });
    return inside;
}

#include "Paths.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "EventLog.h"
#include "FolderListing.h"
#include "afxfilefind.h"

char SplitDrive[3] = "";
char SplitDir[256] = "";
char SplitFname[256] = "";
char SplitExt[256] = "";

namespace {

const size_t kPathSize = MAX_PATH;  // 259 characters and the terminator
const size_t kPartSize = 256;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Where the part of path that begins at at ends: at the next separator, or
// at the end.
size_t PartEnd(const char* path, size_t at)
{
    while (path[at] != '\0' && !IsSeparator(path[at]))
        ++at;
    return at;
}

// The names that Windows keeps for devices, in upper case, and those of the
// ports, which a number follows.
const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
const wchar_t* const kPorts[] = {L"COM", L"LPT"};

// Windows reads the superscripts of code page 1252 as digits in a port's
// name: "COM¹" is COM1.
bool IsPortNumber(wchar_t c)
{
    return (c >= L'1' && c <= L'9') || c == L'\u00b9' || c == L'\u00b2' || c == L'\u00b3';
}

// "\\?\" or "\\.\" (either separator) begins the path: what follows is a name
// in the system's device namespace.
bool HasDevicePrefix(const char* path)
{
    return IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '?' || path[2] == '.') &&
           IsSeparator(path[3]);
}

// Compared as the file system compares names: each UTF-16 unit in upper case.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() &&
           ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

}  // namespace

BOOL SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    drive[0] = dir[0] = fname[0] = ext[0] = '\0';
    if (path == nullptr)
        return TRUE;
    size_t length = strnlen(path, kPathSize);
    if (length >= kPathSize)
        return FALSE;
    // _splitpath writes as much as a part holds, or (some runtimes) empties
    // every part of a path whose part does not fit: measure the parts first.
    size_t driveLength = path[0] != '\0' && path[1] == ':' ? 2 : 0;
    const char* backslash = strrchr(path + driveLength, '\\');
    const char* slash = strrchr(path + driveLength, '/');
    const char* separator = backslash == nullptr || (slash != nullptr && slash > backslash) ? slash : backslash;
    size_t dirLength = separator != nullptr ? static_cast<size_t>(separator + 1 - (path + driveLength)) : 0;
    if (dirLength >= kPartSize || length - driveLength - dirLength >= kPartSize)
        return FALSE;
    _splitpath(path, drive, dir, fname, ext);
    return TRUE;
}

BOOL SplitPathUNC(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    drive[0] = dir[0] = fname[0] = ext[0] = '\0';
    if (path == nullptr || path[0] == '\0') {
        strcpy(drive, "C:");
        return TRUE;
    }
    if (!SplitPath(path, drive, dir, fname, ext))
        return FALSE;
    if (drive[0] != '\0' || dir[0] == '\0' || dir[1] != '\\')
        return TRUE;
    // A network path: the server and the share move from the directory part
    // into the drive part. Only the backslash separates here.
    auto componentEnd = [dir](size_t at) {
        while (dir[at] != '\0' && dir[at] != '\\')
            ++at;
        return at;
    };
    size_t end = 0;
    while (dir[end] == '\\')
        ++end;
    end = componentEnd(end);  // after the server
    if (dir[end] != '\0' && dir[end + 1] == '\0') {  // \\server\ and no share
        memcpy(drive, dir, end);
        drive[end] = '\0';
        strcpy(dir, "\\");
        return TRUE;
    }
    if (dir[end] != '\0')
        end = componentEnd(end + 1);  // after the share
    if (dir[end] == '\0') {  // no backslash after it: all of it is the drive part
        strcpy(drive, dir);
        return TRUE;
    }
    memcpy(drive, dir, end);
    drive[end] = '\0';
    memmove(dir, dir + end, strlen(dir + end) + 1);
    return TRUE;
}

void SplitPathParts(PathParts& parts, const char* path)
{
    snprintf(parts.path, sizeof parts.path, "%s", path != nullptr ? path : "");
    size_t length = strlen(parts.path);
    if (length > 0 && parts.path[length - 1] == '\\')
        parts.path[length - 1] = '\0';
    SplitPath(parts.path, parts.drive, parts.dir, parts.fname, parts.ext);
}

void MakeTempName(char* out)
{
    // The runtime's tmpnam gives names that end in a dot, which Win32 drops
    // from a file name, and runs out after TMP_MAX names: this form is ours.
    // The process id keeps names apart from those a run before this one left.
    static volatile LONG counter = 0;
    LONG number = ::InterlockedIncrement(&counter);
    snprintf(out, kPathSize, "s%lx.%lx", static_cast<unsigned long>(::GetCurrentProcessId()),
             static_cast<unsigned long>(number));
}

BOOL IsTempName(const char* name)
{
    auto hexRun = [](const char* from) {
        const char* c = from;
        while ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f'))
            ++c;
        return c - from >= 1 && c - from <= 8 ? c : nullptr;
    };
    const char* dot = name != nullptr && name[0] == 's' ? hexRun(name + 1) : nullptr;
    const char* end = dot != nullptr && *dot == '.' ? hexRun(dot + 1) : nullptr;
    return end != nullptr && *end == '\0';
}

BOOL MakeFreeTempName(char* out, const char* folderA, const char* folderB)
{
    for (int tries = 0; tries < kTempNameTries; ++tries) {
        MakeTempName(out);
        char a[2 * MAX_PATH], b[2 * MAX_PATH];
        snprintf(a, sizeof a, "%s%s", folderA, out);
        snprintf(b, sizeof b, "%s%s", folderB, out);
        if (!PathFound(a) && !PathFound(b))
            return TRUE;
    }
    return FALSE;
}

BOOL IsDots(const char* path)
{
    if (path == nullptr)
        return FALSE;
    size_t length = strlen(path);
    if (length >= 2 && path[length - 1] == '.' && path[length - 2] == '\\')
        return TRUE;
    return length >= 3 && path[length - 1] == '.' && path[length - 2] == '.' && path[length - 3] == '\\';
}

size_t RootLength(const char* path)
{
    if (path == nullptr)
        return 0;
    size_t at = 0;
    if (IsSeparator(path[0]) && IsSeparator(path[1])) {
        bool share = true;
        at = 2;
        if ((path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
            share = _strnicmp(path + 4, "UNC", 3) == 0 && IsSeparator(path[7]);
            at = share ? 8 : PartEnd(path, 4);  // the volume: "D:", "Volume{...}"
        }
        if (share) {
            at = PartEnd(path, at);  // the server
            if (IsSeparator(path[at]))
                at = PartEnd(path, at + 1);  // the share
        }
    } else if (isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        at = 2;
    } else if (!IsSeparator(path[0])) {
        return 0;
    }
    return IsSeparator(path[at]) ? at + 1 : at;
}

BOOL IsDriveRoot(const char* path)
{
    size_t root = RootLength(path);
    if (root == 0)
        return FALSE;
    for (const char* c = path + root; *c != '\0'; ++c)
        if (!IsSeparator(*c))
            return FALSE;
    return TRUE;
}

std::string WithoutTrailingSeparators(const char* path)
{
    std::string folder = path != nullptr ? path : "";
    size_t root = RootLength(path);
    while (folder.size() > root && IsSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

std::string WithoutDevicePrefix(const char* path)
{
    if (path == nullptr)
        return "";
    if (!HasDevicePrefix(path))
        return path;
    const char* rest = path + 4;
    if (_strnicmp(rest, "UNC", 3) == 0 && IsSeparator(rest[3]))
        return std::string("\\\\") + (rest + 4);
    // Without its separator "D:" would be the drive's current folder.
    if (isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && rest[2] == '\0')
        return std::string(rest) + "\\";
    return rest;
}

BOOL StoredPath(const char* path, char* out)
{
    char full[kPathSize];
    DWORD length = ::GetFullPathNameA(WithoutDevicePrefix(path).c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return FALSE;
    size_t root = RootLength(full);
    std::string stored(full, root);
    bool found = true;
    for (const char* start = full + root; *start != '\0';) {
        const char* end = start;
        while (*end != '\0' && *end != '\\')
            ++end;
        size_t before = stored.size();
        stored.append(start, end);
        CFileFind entry;
        found = found && end > start && FindEntry(stored.c_str(), entry);
        if (found)
            stored.replace(before, std::string::npos, entry.GetFileName());
        if (*end == '\\')
            stored += '\\';
        start = *end == '\\' ? end + 1 : end;
    }
    if (stored.size() >= kPathSize)
        return FALSE;
    strcpy(out, stored.c_str());
    return TRUE;
}

BOOL SameName(const char* a, const char* b)
{
    std::wstring wideA, wideB;
    return a != nullptr && b != nullptr && AnsiToWide(a, wideA) && AnsiToWide(b, wideB) &&
           EqualIgnoringCase(wideA, wideB);
}

PathPlace PlaceOf(const char* stored, const char* storedFolder)
{
    std::wstring item, folder;
    if (!AnsiToWide(WithoutTrailingSeparators(stored).c_str(), item) ||
        !AnsiToWide(WithoutTrailingSeparators(storedFolder).c_str(), folder) || folder.empty() ||
        item.size() < folder.size() || !EqualIgnoringCase(item.substr(0, folder.size()), folder))
        return PlaceOutside;
    if (item.size() == folder.size())
        return PlaceAt;
    // A root keeps its separator: "D:\" holds "D:\a".
    return folder.back() == L'\\' || item[folder.size()] == L'\\' ? PlaceBelow : PlaceOutside;
}

BOOL IsDeviceName(const char* name)
{
    std::wstring wide;
    if (name == nullptr || !AnsiToWide(name, wide))
        return FALSE;
    size_t start = wide.find_first_not_of(L' ');
    if (start == std::wstring::npos)
        return FALSE;
    size_t end = wide.find_first_of(L".:");
    std::wstring base = wide.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    base.erase(base.find_last_not_of(L' ') + 1);
    // Only the ASCII letters fold: "ＣＯＮ" (full width) is an ordinary name.
    for (wchar_t& c : base)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* device : kDevices)
        if (base == device)
            return TRUE;
    for (const wchar_t* port : kPorts)
        if (base.size() == 4 && base.compare(0, 3, port) == 0 && IsPortNumber(base[3]))
            return TRUE;
    return FALSE;
}

BOOL IsRootPath(const char* path)
{
    return path != nullptr && path[0] != '\0' && path[strlen(path) - 1] == '\\';
}

char* GetDisplayPath(char* out, const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (path[0] == '\0') {
        out[0] = '\0';
        return out;
    }
    // A dot entry has no spelling of its own to look up: the lookup of
    // "D:\a\." finds the folder a itself.
    CFileFind finder;
    BOOL found = !IsDots(path) && FindEntry(path, finder);
    char drive[3], dir[kPartSize], fname[kPartSize], ext[kPartSize];
    if (!SplitPath(path, drive, dir, fname, ext)) {
        out[0] = '\0';
    } else {
        char display[2 * kPathSize];
        if (fname[0] == '\0' && ext[0] == '\0')
            snprintf(display, sizeof display, "%s%s", drive, dir);
        else if (found)
            snprintf(display, sizeof display, "%s%s%s", drive, dir, finder.GetFileName().GetString());
        else
            snprintf(display, sizeof display, "%s%s%s%s", drive, dir, fname, ext);
        // A short name looked up in its long form can outgrow the buffer.
        snprintf(out, kPathSize, "%s", strlen(display) < kPathSize ? display : path);
    }
    return out;
}

BOOL IsExactName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return FALSE;
    bool allDots = true;
    for (const char* c = name; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || strchr("\\/:*?\"<>|", *c) != nullptr)
            return FALSE;
        allDots = allDots && *c == '.';
    }
    char last = name[strlen(name) - 1];
    return !allDots && last != '.' && last != ' ' && !IsDeviceName(name);
}

BOOL IsExactPath(const char* path)
{
    std::wstring wide;
    if (path == nullptr || path[0] == '\0' || !AnsiToWide(path, wide))
        return FALSE;
    bool prefixed = HasDevicePrefix(path);
    const char* rest = prefixed ? path + 4 : path;
    // Behind the prefix only a drive's path ("\\?\D:\a") or a share's
    // ("\\?\UNC\server\share\a") leads to a file or folder: anything else is
    // a device or a volume itself ("\\.\PhysicalDrive0", "\\?\D:"), which a
    // write would reach below every file system.
    bool drive = isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':' && IsSeparator(rest[2]);
    if (prefixed && !drive && !(_strnicmp(rest, "UNC", 3) == 0 && IsSeparator(rest[3])))
        return FALSE;
    for (const char* c = rest; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || strchr("*?\"<>|", *c) != nullptr)
            return FALSE;
        if (*c == ':' && (c != rest + 1 || !isalpha(static_cast<unsigned char>(rest[0]))))
            return FALSE;
    }
    for (size_t start = 0;;) {
        size_t end = PartEnd(path, start);
        std::string part(path + start, end - start);
        // The system drops a part's trailing dots and blanks, the dot entries
        // aside: "a.txt." would reach a.txt.
        bool dropped = !part.empty() && part != "." && part != ".." && (part.back() == '.' || part.back() == ' ');
        if (dropped || IsDeviceName(part.c_str()))
            return FALSE;
        if (path[end] == '\0')
            return TRUE;
        start = end + 1;
    }
}

void ReportNotExact(const char* path)
{
    const char* separator = strrchr(path, '\\');
    if (IsDeviceName(separator != nullptr ? separator + 1 : path))
        ReportLeft("Warning: \"%s\" left alone - a name Windows keeps for a device", path);
    else
        ReportLeft("Warning: \"%s\" left alone - its name is not the exact name of an entry", path);
}

void ReportNotFound(const char* path)
{
    ReportError("Error: \"%s\" not found.", path);
}

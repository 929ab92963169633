/*
 * Converts paths between UTF-8 and UTF-16 or an ANSI code page, and makes, lists and compares
 * folder trees through the W calls, with drive paths put behind "\\?\" so that device names stay
 * plain files. ContentBelow walks a tree with Collect into a map from each UTF-8 path below the
 * root to a marker or the file's bytes. Without, Goes and Differences work on such maps. The Linux
 * helpers build a command for RunLinux and pass it a check that the expected listing has appeared.
 */
#include "Names.h"
#include <vector>
#include "Fixture.h"

std::wstring Wide(const std::string& utf8)
{
    // With -1 as the length the count includes the terminating zero, so "ab" gives 3; a failed
    // conversion gives 0, and the one-element buffer still yields an empty string.
    int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
    // Building the string from the pointer stops at the first zero, which drops the terminator
    // that length counted.
    return wide.data();
}

std::string Utf8(const std::wstring& wide)
{
    int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> utf8(length > 0 ? length : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    return utf8.data();
}

namespace {

// Goes through UTF-16 because only the wide-to-multibyte call takes a target page; with no flags,
// a character the page lacks comes out as a best-fit look-alike or the default character.
std::string InPage(UINT page, const std::string& utf8)
{
    std::wstring wide = Wide(utf8);
    int length = ::WideCharToMultiByte(page, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> text(length > 0 ? length : 1, '\0');
    ::WideCharToMultiByte(page, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
    return text.data();
}

// below is empty or ends in a backslash, so keys read like "a\b\c.txt", relative to root; a folder
// that cannot be listed adds nothing.
void Collect(const std::wstring& root, const std::wstring& below, DriveContent& content)
{
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((root + below + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = below + name;
        // A name from Linux that no Windows name can be (a trailing dot or
        // blank is dropped from a path): a path through it would reach some
        // other entry, so the listing's word is all there is.
        if (name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos || name.back() == L'.' || name.back() == L' ') {
            // Such an entry is never opened, so only the low 32 bits of its size go into the
            // marker.
            content[Utf8(path)] = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                      ? "<folder>"
                                      : "<" + std::to_string(found.nFileSizeLow) + " bytes>";
            continue;
        }
        // A link to a folder (a mount point among them) is an entry of its
        // own: what it leads to is listed where it lies, and a link to a
        // folder above it would never end.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            content[Utf8(path)] = "<link>";
            continue;
        }
        // The folder gets its own entry before its contents, so an empty folder still shows.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            content[Utf8(path)] = "<folder>";
            Collect(root, path + L"\\", content);
            continue;
        }
        std::string bytes;
        // Opened for shared reading only, so a file that another handle holds open for writing is
        // recorded as "<cannot be opened>".
        HANDLE file = ::CreateFileW((root + path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            bytes = "<cannot be opened>";
        } else {
            char buffer[65536];
            DWORD read = 0;
            // Reads until a read returns zero bytes at the end, or fails; a failure keeps what was
            // read so far.
            while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
                bytes.append(buffer, read);
            ::CloseHandle(file);
        }
        content[Utf8(path)] = bytes;
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// Lists the whole tree again and looks for the exact relative key, so a name holding a backslash
// is taken as a nested path.
bool Listed(const std::string& folder, const std::string& name)
{
    return ContentBelow(folder).count(name) != 0;
}

}  // namespace

std::string InCodePage(const std::string& utf8)
{
    return InPage(CP_ACP, utf8);
}

std::string InWestern(const std::string& utf8)
{
    return InPage(1252, utf8);
}

namespace {

// A path that starts with its drive ("D:\a\nul") behind "\\?\", which the
// system takes as it stands: a name that Windows keeps for a device names a
// file there, where a plain path opens the device. Any other path as it is.
std::wstring Verbatim(const std::string& path)
{
    std::wstring wide = Wide(path);
    return wide.size() >= 2 && wide[1] == L':' ? L"\\\\?\\" + wide : wide;
}

}  // namespace

void MakeFolderW(const std::string& path)
{
    ::CreateDirectoryW(Verbatim(path).c_str(), nullptr);
}

void WriteFileW(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties an existing file; a file that cannot be made leaves the call doing
    // nothing.
    HANDLE file = ::CreateFileW(Verbatim(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

DriveContent ContentBelow(const std::string& root)
{
    DriveContent content;
    std::wstring wide = Verbatim(root);
    // Collect joins root and relative paths directly, so "D:" becomes "\\?\D:\".
    if (!wide.empty() && wide.back() != L'\\')
        wide += L'\\';
    Collect(wide, L"", content);
    return content;
}

// For example, key "src" and an entry "a\b" below root give "src\a\b".
void AddContentBelow(DriveContent& all, const std::string& key, const std::string& root)
{
    for (const auto& entry : ContentBelow(root))
        all[key + "\\" + entry.first] = entry.second;
}

bool Goes(const std::string& path, const std::set<std::string>& gone)
{
    // The backslash in the prefix makes gone "a" cover "a\x" but not "ab".
    for (const std::string& top : gone)
        if (path == top || path.rfind(top + "\\", 0) == 0)
            return true;
    return false;
}

DriveContent Without(const DriveContent& before, const std::set<std::string>& gone)
{
    DriveContent left;
    for (const auto& entry : before)
        if (!Goes(entry.first, gone))
            left.insert(entry);
    return left;
}

std::string Differences(const DriveContent& before, const DriveContent& after)
{
    std::string text;
    // Lines come in key order: first gone or changed entries of before, then the keys that only
    // after holds.
    for (const auto& entry : before) {
        auto now = after.find(entry.first);
        if (now == after.end())
            text += "gone: " + entry.first + "\n";
        else if (now->second != entry.second)
            text += "changed: " + entry.first + "\n";
    }
    for (const auto& entry : after)
        if (before.count(entry.first) == 0)
            text += "there: " + entry.first + "\n";
    return text;
}

bool MakeFileFromLinux(const std::string& folder, const std::string& name, const std::string& bytes)
{
    // Writes the bytes under a Windows name first, then lets cp copy them under the name that
    // Windows refuses.
    std::string source = TestFolder("names-source") + "\\bytes";
    WriteWholeFile(source, bytes);
    std::string unixSource = UnixName(source), unixFolder = UnixName(folder);
    // An empty UnixName means no Linux path; the result is then false and nothing runs.
    return !unixSource.empty() && !unixFolder.empty() &&
           RunLinux("/bin/cp", "\"" + unixSource + "\" \"" + unixFolder + "/" + name + "\"",
                    [&] { return Listed(folder, name); });
}

bool MakeFolderFromLinux(const std::string& folder, const std::string& name)
{
    std::string unixFolder = UnixName(folder);
    return !unixFolder.empty() &&
           RunLinux("/bin/mkdir", "\"" + unixFolder + "/" + name + "\"", [&] { return Listed(folder, name); });
}

bool EmptyTestDriveFromLinux(const std::string& drive)
{
    if (!IsTestDrive(drive))
        return false;
    std::string unixRoot = UnixName(drive + "\\");
    if (unixRoot.empty())
        return false;
    // The drive counts as emptied when only the marker is listed; the same check skips the command
    // when the drive is already empty and is handed to RunLinux.
    auto emptied = [&drive] {
        DriveContent left = ContentBelow(drive);
        return left.size() == 1 && left.count(kTestDriveMarker) == 1;
    };
    // With -mindepth 1 and -maxdepth 1, find hands each top-level entry except the marker to rm
    // -rf, which removes it with everything below it.
    return emptied() || RunLinux("/usr/bin/find",
                                 "\"" + unixRoot + "\" -mindepth 1 -maxdepth 1 ! -name " + kTestDriveMarker +
                                     " -exec rm -rf {} +",
                                 emptied);
}

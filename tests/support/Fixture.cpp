/*
 * Test helpers for the Windows side of the program: setting up the main dialog and its options,
 * reading its percentage display, and making, filling, listing and emptying files and folders on
 * the rig's drives. Work that Wine's own calls cannot do (links, deep folders, the immutable flag)
 * goes through RunLinux, which starts a Linux tool and polls a check of its effect, because Wine
 * gives nothing to wait on. EventLogCapture points AppDataDir and the event log at a test folder
 * for its lifetime and restores AppDataDir when it goes. Functions that take a Windows path and
 * hand it to a Linux tool first turn it into a Linux name with UnixName.
 */
#include "Fixture.h"
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include "Boxes.h"
#include "EventLog.h"
#include "Links.h"
#include "Paths.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

// Once the dialog exists, later calls return at once, so neither arrangeKey nor SwitchOptionsOff
// runs again.
void EnsureMainDialog(void (*arrangeKey)())
{
    if (theDlg.m_hWnd != nullptr)
        return;
    if (SettingsKey == nullptr)
        SettingsKey = new CRegistryKey("Software\\Kestov\\Vantrel", HKEY_CURRENT_USER);
    if (AppDataDir == nullptr || *AppDataDir == '\0') {
        // Static, so the folder is made and emptied only on the first call, and the pointer kept
        // in AppDataDir stays valid for the whole process.
        static const std::string appData = TestFolder("appdata");
        AppDataDir = appData.c_str();
    }
    // The default set makes the dialog's own load a clean one.
    SettingsKey->WriteDefaultSettings();
    // With arrangeKey the options are left as the dialog loaded them, so SwitchOptionsOff is
    // skipped.
    if (arrangeKey != nullptr) {
        arrangeKey();
        theDlg.Create(IDD_MAIN_DIALOG, nullptr);
        return;
    }
    theDlg.Create(IDD_MAIN_DIALOG, nullptr);
    SwitchOptionsOff();
}

// Detach clears theDlg.m_hWnd, which is what lets EnsureMainDialog create the dialog again rather
// than return early.
void RecreateMainDialog(void (*arrangeKey)())
{
    // Detached first: the dialog's end would end the program.
    if (theDlg.m_hWnd != nullptr)
        ::DestroyWindow(theDlg.Detach());
    EnsureMainDialog(arrangeKey);
}

// The members are set under COptionLock; the controls are updated after the lock is released.
void SwitchOptionsOff()
{
    {
        COptionLock lock;
        theDlg.check_files = theDlg.check_folders = 0;
        theDlg.check_dod_sanitize = theDlg.check_nsa = theDlg.check_doe = 0;
        theDlg.check_log = 0;
        theDlg.num_writes = 0;
        theDlg.write_pattern = 0;
        theDlg.num_writes_text = "Kestov Standard";
        theDlg.write_pattern_text = "Kestov Standard";
        theDlg.log_filename.Empty();
    }
    theDlg.include_org_fnames_button.SetCheck(BST_UNCHECKED);
    theDlg.final_doe_pattern_combo.SetCurSel(-1);
    // FALSE moves the member values into the controls, so the dialog shows what was just set.
    theDlg.UpdateData(FALSE);
}

void EnsureFinalDoeList()
{
    // Filling only an empty list keeps repeated calls from adding the four rows twice.
    if (theDlg.final_doe_pattern_combo.GetCount() > 0)
        return;
    for (const char* row : {"Zeros", "Ones", "Zeros and Ones", "Ones and Zeros"})
        theDlg.final_doe_pattern_combo.AddString(row);
}

void SetPassOptions(const PassOptions& o)
{
    theDlg.num_writes = o.numWrites;
    theDlg.write_pattern = o.pattern;
    theDlg.check_dod_sanitize = o.sanitize;
    theDlg.check_nsa = o.nsa;
    theDlg.check_doe = o.doe;
    // A finalDoe of -1 clears the selection.
    theDlg.final_doe_pattern_combo.SetCurSel(o.finalDoe);
}

std::string PercentText()
{
    // Sixteen bytes, so at most fifteen characters of the display are read.
    char text[16] = "";
    ::GetDlgItemTextA(theDlg.m_hWnd, IDC_PERCENT, text, sizeof text);
    return text;
}

std::string PercentShown(const std::string& text)
{
    // The wait ends on a match or after five seconds; either way the text shown then is returned,
    // and the caller compares it.
    PumpUntil([&] { return PercentText() == text; }, 5000);
    return PercentText();
}

void SetLogFilename(const std::string& name)
{
    COptionLock lock;
    theDlg.log_filename = name.c_str();
}

// The Linux name that Wine gives a Windows path.
std::string UnixName(const std::string& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // The export exists only under Wine; elsewhere the lookup gives nullptr and the function
    // returns an empty string.
    auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // One UTF-16 unit per ANSI byte at most, plus the terminator, so this buffer is big enough.
    std::vector<wchar_t> wide(path.size() + 1);
    if (unixFileName == nullptr ||
        ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())) == 0)
        return "";
    // The returned name is on the process heap, so it is copied before being freed.
    char* name = unixFileName(wide.data());
    std::string unixName = name != nullptr ? name : "";
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unixName;
}

// Wine starts a Linux program but cannot wait for it: done tells when it has
// had its effect. Nor does it give back handles for it: the call succeeds and
// leaves in PROCESS_INFORMATION whatever its stack held, often a handle of
// this process's own that closing would take away from its owner (a thread
// that then can never be joined), so nothing of it is closed.
bool RunLinux(const char* program, const std::string& arguments, const std::function<bool()>& done)
{
    std::string commandLine = std::string(program) + " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The Linux path is reached through the Z: drive, so program must be an absolute Linux path.
    std::string image = std::string("Z:") + program;
    if (!::CreateProcessA(image.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    // The first check comes at once; Sleep runs only after a failed check, so 1000 checks at 10 ms
    // give about ten seconds.
    for (int i = 0; i < 1000; ++i, ::Sleep(10))
        if (done())
            return true;
    return false;
}

namespace {

// A path with the "\\?\" prefix, in UTF-16: no MAX_PATH limit.
std::wstring LongName(const std::string& path)
{
    // The prefix turns off the MAX_PATH limit only for the wide calls, hence the conversion below.
    std::string full = "\\\\?\\" + path;
    std::vector<wchar_t> wide(full.size() + 1);
    ::MultiByteToWideChar(CP_ACP, 0, full.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    return wide.data();
}

}  // namespace

bool MakeHardLink(const std::string& link, const std::string& existing)
{
    std::string unixLink = UnixName(link), unixExisting = UnixName(existing);
    // Without -s, ln makes a second name for the same file; both names are quoted so spaces
    // survive.
    return !unixLink.empty() && !unixExisting.empty() &&
           RunLinux("/bin/ln", "\"" + unixExisting + "\" \"" + unixLink + "\"", [&link] { return LongExists(link); });
}

bool MakeFoldersFromLinux(const std::string& folder)
{
    // The Linux name of the drive's root, then the rest: the folders that
    // are still missing have no Linux name for Wine to give.
    if (folder.size() <= 3)
        return false;
    // The first three characters are taken as the drive's root, such as D:\; a path of three
    // characters or fewer is refused above.
    std::string unixFolder = UnixName(folder.substr(0, 3));
    if (!unixFolder.empty() && unixFolder.back() != '/')
        unixFolder += '/';
    for (char c : folder.substr(3))
        unixFolder += c == '\\' ? '/' : c;
    return !unixFolder.empty() &&
           RunLinux("/bin/mkdir", "-p \"" + unixFolder + "\"", [&folder] { return LongExists(folder); });
}

// The wait ends only when the path is gone, so a true result means the caller may reuse the name
// at once.
bool RemoveTreeFromLinux(const std::string& path)
{
    // Nothing to wait for when nothing is there: an rm started then would
    // still be on its way when the caller makes the path anew.
    if (!LongExists(path))
        return true;
    std::string unixPath = UnixName(path);
    return !unixPath.empty() &&
           RunLinux("/bin/rm", "-rf \"" + unixPath + "\"", [&path] { return !LongExists(path); });
}

void WriteLongFile(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS makes the file or cuts an existing one to nothing; the count written is not
    // checked.
    HANDLE file = ::CreateFileW(LongName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (file != INVALID_HANDLE_VALUE)
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::string ReadLongFile(const std::string& path)
{
    HANDLE file = ::CreateFileW(LongName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string bytes;
    char block[65536];
    // Reading stops when ReadFile fails or reports zero bytes at end of file; a missing file gives
    // an empty string.
    for (DWORD got = 0; ::ReadFile(file, block, sizeof block, &got, nullptr) && got > 0;)
        bytes.append(block, got);
    ::CloseHandle(file);
    return bytes;
}

// folder_ is declared before file_, so it is ready when file_ is built from it; each byte is
// widened to one character, which matches the ANSI name only for ASCII.
LongPathFile::LongPathFile(const std::string& folder, const std::string& name)
    : folder_(folder.begin(), folder.end()), file_(folder_ + L"\\" + std::wstring(name.begin(), name.end()))
{
    // Removing first clears what an earlier run left, since CREATE_NEW fails when the file is
    // already there, and Made() would then be false.
    Remove();
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    HANDLE made = ::CreateFileW(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    made_ = made != INVALID_HANDLE_VALUE;
    if (made_)
        ::CloseHandle(made);
}

LongPathFile::~LongPathFile()
{
    Remove();
}

// The file goes before the folder because RemoveDirectoryW removes only an empty folder; failures
// are ignored.
void LongPathFile::Remove()
{
    ::DeleteFileW(file_.c_str());
    ::RemoveDirectoryW(folder_.c_str());
}

bool LongExists(const std::string& path)
{
    return ::GetFileAttributesW(LongName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeLink(const std::string& link, const std::string& target)
{
    std::string unixLink = UnixName(link), unixTarget = UnixName(target);
    // -sfn replaces a link already at that name; the wait ends once a directory search finds the
    // name.
    return !unixLink.empty() && !unixTarget.empty() &&
           RunLinux("/bin/ln", "-sfn \"" + unixTarget + "\" \"" + unixLink + "\"", [&link] {
               WIN32_FIND_DATAA found;
               HANDLE find = ::FindFirstFileA(link.c_str(), &found);
               if (find != INVALID_HANDLE_VALUE)
                   ::FindClose(find);
               return find != INVALID_HANDLE_VALUE;
           });
}

bool RemoveLinkFromLinux(const std::string& link)
{
    std::string unixLink = UnixName(link);
    // -f keeps a missing link from being an error; if nothing is there, the first check succeeds
    // at once.
    return !unixLink.empty() && RunLinux("/bin/rm", "-f \"" + unixLink + "\"", [&link] {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(link.c_str(), &found);
        if (find != INVALID_HANDLE_VALUE)
            ::FindClose(find);
        return find == INVALID_HANDLE_VALUE;
    });
}

bool SetImmutableFromLinux(const std::string& path, bool immutable)
{
    std::string unixPath = UnixName(path);
    return !unixPath.empty() &&
           RunLinux("/usr/bin/chattr", std::string(immutable ? "+i" : "-i") + " \"" + unixPath + "\"", [&] {
               HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
               if (file != INVALID_HANDLE_VALUE)
                   ::CloseHandle(file);
               return (file == INVALID_HANDLE_VALUE) == immutable;
           });
}

// Creating the folder first makes a missing folder come out empty rather than an error; the
// recursive calls pass no keep, so keep is honoured only at the top level.
void EmptyFolder(const std::string& folder, const char* keep)
{
    ::CreateDirectoryA(folder.c_str(), nullptr);
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = entry.cFileName;
        if (name == "." || name == ".." || (keep != nullptr && name == keep))
            continue;
        std::string path = folder + "\\" + name;
        // Wine deletes what a link points to rather than the link, and finds
        // nothing to delete at a link whose target is gone.
        if (IsLink(path.c_str(), entry.dwFileAttributes) || !Exists(path)) {
            RemoveLinkFromLinux(path);
            continue;
        }
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A subfolder is emptied first because RemoveDirectoryA removes only an empty folder.
            EmptyFolder(path);
            ::RemoveDirectoryA(path.c_str());
        } else {
            ::DeleteFileA(path.c_str());
        }
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
}

const char kTestDriveMarker[] = "vantrel-test-drive.txt";

bool IsTestDrive(const std::string& drive)
{
    DWORD attributes = ::GetFileAttributesA((drive + "\\" + kTestDriveMarker).c_str());
    // A folder of the marker's name does not count; only a file marks a test drive.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool EmptyTestDrive(const std::string& drive)
{
    if (!IsTestDrive(drive))
        return false;
    EmptyFolder(drive, kTestDriveMarker);
    return true;
}

void RemarkTestDrive(const std::string& drive)
{
    WriteWholeFile(drive + "\\" + kTestDriveMarker, "A drive that the Vantrel test rig made for its tests.\n");
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        // The marker is left out by name in any folder listed, not only at a drive's root.
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0 &&
            strcmp(found.cFileName, kTestDriveMarker) != 0)
            names.push_back(found.cFileName);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

std::vector<std::string> LogTexts(const std::string& path)
{
    std::vector<std::string> texts;
    std::istringstream in(ReadWholeFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The text starts after the second " - "; a line with fewer than two is kept whole. With
        // no first one, npos + 3 wraps to 2, so the search starts at index 2. Example: "a - b -
        // wiped x" gives "wiped x".
        std::string::size_type dash = line.find(" - ", line.find(" - ") + 3);
        texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return texts;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode writes the bytes as given, with no line-end translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TestFolder(const std::string& name)
{
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    // GetTempPathA ends its path with a backslash, so the name is appended directly; the folder is
    // emptied on every call.
    std::string folder = std::string(temp) + "vantrel-" + name;
    EmptyFolder(folder);
    return folder;
}

EventLogCapture::EventLogCapture(const std::string& folder)
    : folder_(folder), previousAppDataDir_(AppDataDir)
{
    // Closing any open log and clearing EvtLog makes EvtLogOpen start a log in the new folder.
    if (EvtLog != nullptr)
        fclose(EvtLog);
    EvtLog = nullptr;
    // This points into folder_, so it stays valid only while this object lives; the destructor
    // puts the previous pointer back.
    AppDataDir = folder_.c_str();
    LogEvts = 1;
    EvtLogOpen();
    // The size of the file just after opening is taken as the header, which Lines skips.
    header_ = ReadWholeFile(folder_ + "\\VantrelEvtLog.txt").size();
}

EventLogCapture::~EventLogCapture()
{
    if (EvtLog != nullptr)
        fclose(EvtLog);
    EvtLog = nullptr;
    LogEvts = 0;
    AppDataDir = previousAppDataDir_;
}

std::vector<std::string> EventLogCapture::Lines() const
{
    std::string text = ReadWholeFile(folder_ + "\\VantrelEvtLog.txt");
    std::vector<std::string> lines;
    std::string::size_type start = header_;
    // A last line without CRLF is still returned; a trailing CRLF moves start to the end, so no
    // empty line is added.
    while (start < text.size()) {
        std::string::size_type end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> EventLogCapture::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& line : Lines())
        if (line.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(line);
    return matching;
}

std::string TestProgramFolder()
{
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    // Keeps everything up to and including the last backslash; with none, npos + 1 is 0 and the
    // result is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The temporary names that MakeTempName gives next, from the one after this.
std::vector<std::string> NextTempNames(int count)
{
    char probe[MAX_PATH];
    // The probe takes one name itself, which is why the list begins with the name after it.
    MakeTempName(probe);
    std::string name = probe;
    size_t dot = name.rfind('.');
    // The part after the last dot is read as hexadecimal.
    unsigned long number = strtoul(name.c_str() + dot + 1, nullptr, 16);
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        char next[MAX_PATH];
        // Example: a probe of name.1f gives name.20, name.21 and so on, in lower-case hex.
        snprintf(next, sizeof next, "%s.%lx", name.substr(0, dot).c_str(), number + static_cast<unsigned long>(i));
        names.push_back(next);
    }
    return names;
}

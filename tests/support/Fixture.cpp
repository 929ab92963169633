#include "Fixture.h"
#include <cstring>
#include <fstream>
#include <sstream>
#include "Boxes.h"
#include "EventLog.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

void EnsureMainDialog(void (*arrangeKey)())
{
    if (theDlg.m_hWnd != nullptr)
        return;
    if (SettingsKey == nullptr)
        SettingsKey = new CRegistryKey("Software\\Kestov\\Vantrel", HKEY_CURRENT_USER);
    if (AppDataDir == nullptr || *AppDataDir == '\0') {
        static const std::string appData = TestFolder("appdata");
        AppDataDir = appData.c_str();
    }
    // The default set makes the dialog's own load a clean one.
    SettingsKey->WriteDefaultSettings();
    if (arrangeKey != nullptr) {
        arrangeKey();
        theDlg.Create(IDD_MAIN_DIALOG, nullptr);
        return;
    }
    theDlg.Create(IDD_MAIN_DIALOG, nullptr);
    SwitchOptionsOff();
}

void RecreateMainDialog(void (*arrangeKey)())
{
    // Detached first: the dialog's end would end the program.
    if (theDlg.m_hWnd != nullptr)
        ::DestroyWindow(theDlg.Detach());
    EnsureMainDialog(arrangeKey);
}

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
    theDlg.UpdateData(FALSE);
}

void EnsureFinalDoeList()
{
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
    theDlg.final_doe_pattern_combo.SetCurSel(o.finalDoe);
}

std::string PercentText()
{
    char text[16] = "";
    ::GetDlgItemTextA(theDlg.m_hWnd, IDC_PERCENT, text, sizeof text);
    return text;
}

std::string PercentShown(const std::string& text)
{
    PumpUntil([&] { return PercentText() == text; }, 5000);
    return PercentText();
}

void SetLogFilename(const std::string& name)
{
    COptionLock lock;
    theDlg.log_filename = name.c_str();
}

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
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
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
        std::string::size_type dash = line.find(" - ", line.find(" - ") + 3);
        texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return texts;
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TestFolder(const std::string& name)
{
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "vantrel-" + name;
    EmptyFolder(folder);
    return folder;
}

EventLogCapture::EventLogCapture(const std::string& folder)
    : folder_(folder), previousAppDataDir_(AppDataDir)
{
    if (EvtLog != nullptr)
        fclose(EvtLog);
    EvtLog = nullptr;
    AppDataDir = folder_.c_str();
    LogEvts = 1;
    EvtLogOpen();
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
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

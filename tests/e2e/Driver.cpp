/*
 * Drives a separately started process only through window messages, process handles and reads of
 * its memory. Windows are found by listing the visible dialog-class windows that belong to the
 * process. Controls are reached by id under the main window, and every sent message has a timeout,
 * so a hung program fails a test instead of blocking it. MainWindow caches the window it finds in
 * main_; the control helpers call it first, so they wait for start-up, and the dialog helpers
 * leave that window out. Vantrel owns the process handle from its constructor to its destructor.
 */
#include "Driver.h"
#include <commctrl.h>
#include <tlhelp32.h>
#include <winternl.h>
#include <cstdio>
#include <cstring>
#include "Fixture.h"
#include "Names.h"
#include "Registry.h"
#include "VantrelApp.h"

namespace e2e {

const char kSettingsKey[] = "Software\\Kestov\\Vantrel";

namespace {

// The pause between two checks in WaitUntil.
const DWORD kPollMs = 20;
// The upper limit for every sent message and for the wait after a forced termination.
const DWORD kSendMs = 20000;
// The message box's text control.
const int kBoxTextId = 0xFFFF;
// The file name field of the Explorer-style Open dialog: a combo box with an
// edit inside, or in older templates an edit of its own.
const int kFileNameCombo = 0x47C;
const int kFileNameEdit = 0x480;

// Carries the process id into the EnumWindows callback and carries the matching windows back out,
// through its LPARAM.
struct WindowSearch {
    DWORD pid;
    std::vector<HWND> windows;
};

// Keeps visible top-level windows of that process whose class is the system dialog class, and
// always returns TRUE so every window gets visited.
BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    char className[32] = "";
    ::GetClassNameA(window, className, sizeof className);
    if (pid == search->pid && ::IsWindowVisible(window) && strcmp(className, "#32770") == 0)
        search->windows.push_back(window);
    return TRUE;
}

// The visible dialogs of a process, in z-order.
std::vector<HWND> Dialogs(DWORD pid)
{
    WindowSearch search{pid, {}};
    ::EnumWindows(&CollectDialog, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// WM_GETTEXT, which the system carries across processes (GetWindowText would
// read the caption the system keeps, not the control's own text).
std::string WindowText(HWND window)
{
    // At most 4095 characters are read; when the send times out or fails, the buffer stays empty
    // and the result is "".
    char text[4096] = "";
    DWORD_PTR length = 0;
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kSendMs,
                          &length);
    return text;
}

// A timeout or failure gives 0, which callers cannot tell apart from a real answer of 0.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendMs, &result);
    return static_cast<LRESULT>(result);
}

std::string Narrow(const wchar_t* text, int length)
{
    // Two passes: the first measures the converted size and the second fills the string. The
    // explicit length means no terminator is counted, and a size of 0 gives an empty string.
    int size = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

// The command line in another process's parameter block.
std::string CommandLineOf(DWORD pid)
{
    // Query and memory-read rights are needed; without them the result is "".
    HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr)
        return "";
    typedef NTSTATUS(WINAPI * QueryProcess)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    std::string commandLine;
    PROCESS_BASIC_INFORMATION basic = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS parameters = {};
    // Each step reads the pointer that the next one needs: basic information gives the PEB
    // address, the PEB gives the parameter block, and the block gives the command line. Any
    // failure leaves the result "".
    if (query != nullptr && query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0
        && ::ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr)
        && peb.ProcessParameters != nullptr
        && ::ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        // The Length field counts bytes, so a Length of 40 gives 20 wide characters; it is 0 while
        // the child has not set its parameters up yet.
        std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
        if (!text.empty()
            && ::ReadProcessMemory(process, parameters.CommandLine.Buffer, &text[0], parameters.CommandLine.Length,
                                   nullptr))
            commandLine = Narrow(text.c_str(), static_cast<int>(text.size()));
    }
    ::CloseHandle(process);
    return commandLine;
}

BOOL CALLBACK FindEditChild(HWND window, LPARAM param)
{
    char className[32] = "";
    ::GetClassNameA(window, className, sizeof className);
    // Enumeration stops at the first Edit it meets, which it stores for the caller.
    if (strcmp(className, "Edit") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

// The edit at any depth below a window (a ComboBoxEx holds a combo box that
// holds it).
HWND FindEdit(HWND window)
{
    // EnumChildWindows visits descendants at every depth, so the nested edit is found.
    HWND edit = nullptr;
    ::EnumChildWindows(window, &FindEditChild, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

std::string ProgramPath()
{
    // The program is built one folder above the test program; GetFullPathNameA resolves the "..".
    std::string relative = TestProgramFolder() + "..\\Vantrel.exe";
    char full[MAX_PATH] = "";
    ::GetFullPathNameA(relative.c_str(), sizeof full, full, nullptr);
    return full;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    // done() is checked before the first pause, so a condition that already holds returns at once.
    // The unsigned subtraction keeps the elapsed time correct when the tick count wraps.
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(kPollMs);
    }
    return true;
}

std::map<std::string, std::string> StoredSettings()
{
    std::map<std::string, std::string> values;
    for (const std::string& name : ValueNames(kSettingsKey)) {
        RegValue value = ReadValue(kSettingsKey, name.c_str());
        // Each entry is the value's numeric type, a colon and then its raw data, so a change of
        // type shows up as well.
        values[name] = std::to_string(value.type) + ":" + value.data;
    }
    return values;
}

void RestoreDefaultSettings()
{
    // The whole key tree is deleted first, so no value outside the default set survives the
    // rewrite.
    DeleteKeyTree(kSettingsKey);
    CRegistryKey key(kSettingsKey, HKEY_CURRENT_USER);
    key.WriteDefaultSettings();
}

int ScreenDpi()
{
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

RECT WorkArea()
{
    RECT area = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

Vantrel::Vantrel(const std::string& commandLine)
{
    // Started by the W call, with the command line as typed: the program's
    // own code page, not this one's, decides how it reaches the program.
    std::wstring program = Wide(ProgramPath());
    // The program's path is quoted, and a space with the arguments follows only when there are
    // any; for example C:\t\P.exe with "/x" gives "C:\t\P.exe" /x, with the path in quotes.
    std::wstring line = L"\"" + program + L"\"" + (commandLine.empty() ? L"" : L" " + Wide(commandLine));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // A start that fails says why in the test's output: the test then sees a
    // program that never ran (no window, STILL_ACTIVE).
    if (!::CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started)) {
        fprintf(stderr, "Vantrel.exe %s: not started (error %lu)\n", commandLine.c_str(),
                static_cast<unsigned long>(::GetLastError()));
        return;
    }
    ::CloseHandle(started.hThread);
    process_ = started.hProcess;
    pid_ = started.dwProcessId;
}

Vantrel::~Vantrel()
{
    if (process_ == nullptr)
        return;
    // The program is ended only when it still runs, and then waited for, so it is gone before the
    // next test starts.
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, kSendMs);
    }
    ::CloseHandle(process_);
}

HWND Vantrel::MainWindow(DWORD timeoutMs)
{
    if (main_ != nullptr)
        return main_;
    HWND found = nullptr;
    // Every poll scans all the process's dialogs; when several match, the last one in z-order is
    // taken.
    WaitUntil([&] {
        for (HWND window : Dialogs(pid_)) {
            char title[64] = "";
            ::GetWindowTextA(window, title, sizeof title);
            if (strcmp(title, "Vantrel") == 0)
                found = window;
        }
        return found != nullptr;
    }, timeoutMs);
    // A sent message is taken only when the thread asks for messages: the
    // answer comes once the start-up is over and the message loop runs.
    DWORD_PTR result = 0;
    // If WM_NULL times out, main_ stays null and the next call searches again.
    if (found != nullptr
        && ::SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0)
        main_ = found;
    return main_;
}

HWND Vantrel::Item(int id)
{
    return ::GetDlgItem(MainWindow(), id);
}

std::string Vantrel::Text(int id)
{
    return WindowText(Item(id));
}

int Vantrel::Check(int id)
{
    return static_cast<int>(Send(Item(id), BM_GETCHECK, 0, 0));
}

int Vantrel::Selection(int comboId)
{
    return static_cast<int>(Send(Item(comboId), CB_GETCURSEL, 0, 0));
}

bool Vantrel::Enabled(int id)
{
    return ::IsWindowEnabled(Item(id)) != FALSE;
}

RECT Vantrel::WindowRect()
{
    RECT rect = {};
    ::GetWindowRect(MainWindow(), &rect);
    return rect;
}

LONG_PTR Vantrel::ExStyle()
{
    return ::GetWindowLongPtrA(MainWindow(), GWL_EXSTYLE);
}

void Vantrel::Click(int id)
{
    Send(Item(id), BM_CLICK, 0, 0);
}

void Vantrel::ClickAsync(int id)
{
    ::PostMessageA(Item(id), BM_CLICK, 0, 0);
}

void Vantrel::Command(WORD id)
{
    Send(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void Vantrel::PostCommand(WORD id)
{
    ::PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool Vantrel::SetSelection(int comboId, const std::string& item)
{
    HWND combo = Item(comboId);
    // Start index -1 searches the whole list. CB_SETCURSEL returns the index it selected, so any
    // other answer counts as a failure.
    LRESULT index = Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
    if (index < 0 || Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != index)
        return false;
    return true;
}

bool Vantrel::Select(int comboId, const std::string& item)
{
    if (!SetSelection(comboId, item))
        return false;
    // A selection set by message sends no notification, so CBN_SELCHANGE goes to the dialog with
    // the combo's handle, as the control itself would send it.
    Send(MainWindow(), WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(comboId)));
    return true;
}

void Vantrel::Type(int id, const std::string& text)
{
    Send(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

HWND Vantrel::WaitForDialog(const std::string& title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : Dialogs(pid_)) {
            char text[256] = "";
            ::GetWindowTextA(window, text, sizeof text);
            // The main window is skipped and the title must match exactly; the last match in
            // z-order wins.
            if (window != main_ && title == text)
                found = window;
        }
        return found != nullptr;
    }, timeoutMs);
    return found;
}

std::string Vantrel::AnswerBox(const std::string& title, int button, DWORD timeoutMs)
{
    HWND box = WaitForDialog(title, timeoutMs);
    if (box == nullptr)
        return "";
    // The text is read before the answer is posted, because the box is destroyed once it handles
    // the answer.
    std::string text = WindowText(::GetDlgItem(box, kBoxTextId));
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return text;
}

bool Vantrel::ChooseInFileDialog(const std::string& title, const std::string& path)
{
    HWND dialog = WaitForDialog(title);
    if (dialog == nullptr)
        return false;
    // The name field is looked for first as the edit inside the combo box, and then as a plain
    // edit.
    HWND name = ::GetDlgItem(dialog, kFileNameCombo);
    if (name != nullptr)
        name = FindEdit(name);
    if (name == nullptr)
        name = ::GetDlgItem(dialog, kFileNameEdit);
    if (name == nullptr)
        return false;
    // The text is sent so that it is in place before the posted IDOK reaches the dialog.
    Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
}

namespace {

// A tree view of another process, read through memory lent by that process:
// its messages carry pointers, which must point into the tree's own process.
class RemoteTree {
public:
    // Opens the tree's process with memory rights and commits 4096 bytes there; Ready stays false
    // when either step fails.
    RemoteTree(HWND tree, DWORD pid)
        : tree_(tree), process_(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid))
    {
        if (process_ != nullptr)
            memory_ = static_cast<BYTE*>(::VirtualAllocEx(process_, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
    }
    ~RemoteTree()
    {
        if (memory_ != nullptr)
            ::VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_ != nullptr)
            ::CloseHandle(process_);
    }
    RemoteTree(const RemoteTree&) = delete;
    RemoteTree& operator=(const RemoteTree&) = delete;

    bool Ready() const { return memory_ != nullptr; }
    HTREEITEM Next(HTREEITEM item, UINT relation) const
    {
        return reinterpret_cast<HTREEITEM>(
            Send(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    std::string Name(HTREEITEM item) const
    {
        TVITEMA query = {};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        // The item request sits at offset 0 of the lent memory and the text buffer at offset 1024,
        // so the tree writes the name into its own process.
        query.pszText = reinterpret_cast<char*>(memory_ + 1024);
        query.cchTextMax = 1024;
        char text[1024] = "";
        SIZE_T moved = 0;
        // Reading 1023 bytes keeps the zeroed last byte of text as its terminator; a failure at
        // any step gives "".
        if (!::WriteProcessMemory(process_, memory_, &query, sizeof query, &moved)
            || !Send(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(memory_))
            || !::ReadProcessMemory(process_, memory_ + 1024, text, sizeof text - 1, &moved))
            return "";
        return text;
    }
    void Expand(HTREEITEM item) const { Send(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)); }
    void Select(HTREEITEM item) const { Send(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }

    // Breadth first, opening each level: the first item whose name contains part.
    HTREEITEM Find(const std::string& part, int depth) const
    {
        std::vector<HTREEITEM> level;
        for (HTREEITEM item = Next(nullptr, TVGN_ROOT); item != nullptr; item = Next(item, TVGN_NEXT))
            level.push_back(item);
        // depth counts the levels below the roots: with depth 3, the roots and three levels of
        // children get searched.
        for (int d = 0; d <= depth && !level.empty(); ++d) {
            std::vector<HTREEITEM> below;
            for (HTREEITEM item : level) {
                if (Name(item).find(part) != std::string::npos)
                    return item;
                // Each item is expanded before its children are listed, because a tree may add
                // children only when it expands.
                Expand(item);
                for (HTREEITEM child = Next(item, TVGN_CHILD); child != nullptr; child = Next(child, TVGN_NEXT))
                    below.push_back(child);
            }
            level.swap(below);
        }
        return nullptr;
    }

private:
    HWND tree_;
    HANDLE process_;
    BYTE* memory_ = nullptr;
};

// param is a pair of the wanted text and a found flag; enumeration stops at the first child whose
// text matches.
BOOL CALLBACK FindChildWithText(HWND child, LPARAM param)
{
    auto* wanted = reinterpret_cast<std::pair<std::string, bool>*>(param);
    if (WindowText(child) == wanted->first) {
        wanted->second = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool Vantrel::ChooseInFolderBrowser(const std::string& text, const std::string& item)
{
    HWND browser = nullptr;
    WaitUntil([&] {
        for (HWND window : Dialogs(pid_)) {
            // Each window gets a fresh pair, so a flag set for one window does not carry over to
            // the next.
            std::pair<std::string, bool> wanted(text, false);
            if (window != main_)
                ::EnumChildWindows(window, &FindChildWithText, reinterpret_cast<LPARAM>(&wanted));
            if (wanted.second)
                browser = window;
        }
        return browser != nullptr;
    });
    if (browser == nullptr)
        return false;
    // FindWindowExA looks only at direct children of the browser, and takes the first tree view
    // among them.
    HWND treeWindow = ::FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    if (treeWindow == nullptr)
        return false;
    RemoteTree tree(treeWindow, pid_);
    HTREEITEM found = nullptr;
    // Retried for up to 10 s, since the tree may fill in after the browser appears; the memory
    // must be ready before any search.
    WaitUntil([&] { return tree.Ready() && (found = tree.Find(item, 3)) != nullptr; }, 10000);
    if (found == nullptr)
        return false;
    tree.Select(found);
    ::PostMessageA(browser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
}

bool Vantrel::CancelFileDialog(const std::string& title)
{
    HWND dialog = WaitForDialog(title);
    if (dialog == nullptr)
        return false;
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
}

std::vector<std::string> Vantrel::OtherWindows()
{
    std::vector<std::string> titles;
    // Before MainWindow has found the main window, main_ is null and the main window is listed
    // too.
    for (HWND window : Dialogs(pid_)) {
        if (window == main_)
            continue;
        char title[256] = "";
        ::GetWindowTextA(window, title, sizeof title);
        titles.push_back(title);
    }
    return titles;
}

DWORD Vantrel::WaitForExit(DWORD timeoutMs)
{
    // A program that never started, or one that is still running at the timeout, reports
    // STILL_ACTIVE.
    if (process_ == nullptr || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD status = STILL_ACTIVE;
    ::GetExitCodeProcess(process_, &status);
    return status;
}

std::vector<ChildProcess> Vantrel::Children()
{
    std::vector<ChildProcess> children;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        // Only processes whose parent id is the program's own count, and never the program itself.
        if (entry.th32ParentProcessID != pid_ || entry.th32ProcessID == pid_)
            continue;
        ChildProcess child{entry.th32ProcessID, entry.szExeFile, ""};
        // The parameter block is the child's own to set up: look until it is.
        WaitUntil([&] { return !(child.commandLine = CommandLineOf(child.pid)).empty(); }, 10000);
        children.push_back(child);
    }
    ::CloseHandle(snapshot);
    return children;
}

bool EndProcess(DWORD pid)
{
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr)
        return false;
    // Reports true only when termination succeeds and the process ends within kSendMs.
    bool ended = ::TerminateProcess(process, 0) && ::WaitForSingleObject(process, kSendMs) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

}  // namespace e2e

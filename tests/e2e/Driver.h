// Drives the real Vantrel.exe from outside, as a user would: starts it on a
// prepared settings key and command line, finds its windows by class and
// title and their controls by id, clicks, types, picks list items, reads
// texts, answers its boxes and file dialogs, sees the programs it starts, and
// waits for its exit status. Everything goes through window messages and
// process calls; nothing reaches into the program's memory.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// HKEY_CURRENT_USER\Software\Kestov\Vantrel, which the program reads at
// start-up. Arrange it with the helpers of Registry.h before a start.
extern const char kSettingsKey[];

// The settings key as the program's own default set leaves it, with no other
// value: the state in which the test programs leave the prefix.
void RestoreDefaultSettings();
// Every value of the settings key: its name, then its type and bytes.
std::map<std::string, std::string> StoredSettings();

// Asks until done() is true; false on timeout.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// The screen's vertical resolution, as the program measures it.
int ScreenDpi();
// The work area of the screen, in which the dialog manager centres a dialog.
RECT WorkArea();

// A program that another one started.
struct ChildProcess {
    DWORD pid;
    std::string exe;          // file name, as the process list gives it
    std::string commandLine;  // as the child received it
};

class Vantrel {
public:
    // Starts the Vantrel.exe built beside the tests; commandLine (UTF-8) is
    // what follows the program's name.
    explicit Vantrel(const std::string& commandLine = "");
    // Ends the program when it still runs, so that no test leaves one behind.
    ~Vantrel();
    Vantrel(const Vantrel&) = delete;
    Vantrel& operator=(const Vantrel&) = delete;

    DWORD Pid() const { return pid_; }

    // The main window (class "#32770", title "Vantrel") once its thread takes
    // input, that is once the start-up is over; null on timeout.
    HWND MainWindow(DWORD timeoutMs = 20000);
    HWND Item(int id);
    std::string Text(int id);
    int Check(int id);
    int Selection(int comboId);
    bool Enabled(int id);
    RECT WindowRect();
    LONG_PTR ExStyle();

    // A click on a button or check box (BM_CLICK), waiting for its handler.
    void Click(int id);
    // The same without waiting: for a handler that opens a modal dialog or
    // ends the program.
    void ClickAsync(int id);
    // A command as a menu sends it (WM_COMMAND with code 0), waiting for its
    // handler; PostCommand does not wait.
    void Command(WORD id);
    void PostCommand(WORD id);
    // Picks a list item by its text as the user does: the selection, then
    // CBN_SELCHANGE to the dialog, waited for. False when no item has the text.
    bool Select(int comboId, const std::string& item);
    // Selects without notifying, as a list whose change nobody handles.
    bool SetSelection(int comboId, const std::string& item);
    // Replaces an edit's text (WM_SETTEXT); the edit notifies EN_CHANGE.
    void Type(int id, const std::string& text);

    // A visible dialog of the program (a box, a file dialog) with this title,
    // other than the main window; null on timeout.
    HWND WaitForDialog(const std::string& title, DWORD timeoutMs = 20000);
    // Answers the box with this title with the button; its text, or "" when no
    // such box came.
    std::string AnswerBox(const std::string& title, int button, DWORD timeoutMs = 20000);
    // Types path into the Open dialog with this title and presses Open; false
    // when no such dialog came.
    bool ChooseInFileDialog(const std::string& title, const std::string& path);
    bool CancelFileDialog(const std::string& title);
    // In the folder browser whose window shows this text above its tree,
    // selects the first item whose name contains `item` (for a drive, "D:"),
    // opening the tree's levels to find it, and presses OK. False when there
    // is no such browser or item.
    bool ChooseInFolderBrowser(const std::string& text, const std::string& item);
    // Titles of the program's visible top-level windows other than the main one.
    std::vector<std::string> OtherWindows();

    // Waits for the end of the program; its exit status, or STILL_ACTIVE on
    // timeout.
    DWORD WaitForExit(DWORD timeoutMs = 20000);
    // The programs it started that are running, and their command lines.
    std::vector<ChildProcess> Children();

private:
    DWORD pid_ = 0;
    HANDLE process_ = nullptr;
    HWND main_ = nullptr;
};

// The running program with this process id ends; true when it did.
bool EndProcess(DWORD pid);

}  // namespace e2e

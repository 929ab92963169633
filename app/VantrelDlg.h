// CVantrelDlg: the main dialog. It holds every option that the shredding
// engine reads, the controls the engine writes, and the auto-exit timer.
#pragma once
#include "afxcontrols.h"
#include "afxdialog.h"
#include "afxgdi.h"
#include "StaticEx.h"
#include "resource.h"

// The main dialog's timers.
const UINT_PTR IDT_AUTO_EXIT = 12345;  // ends the program 2000 ms after a command-line run
const UINT AUTO_EXIT_ELAPSE = 2000;
const UINT_PTR IDT_FLASH = 22222;      // one flash of the caption
const UINT FLASH_ELAPSE = 100;

class CVantrelDlg : public CDialog {
public:
    explicit CVantrelDlg(CWnd* parent = nullptr);

    // Options the engine reads.
    int GetCheckFiles() const { return check_files; }
    int GetCheckFolders() const { return check_folders; }
    // The text options are assigned on the UI thread while jobs read them:
    // readers on other threads take a copy through these.
    CString LogFilename() const;
    CString NumWritesText() const;
    CString WritePatternText() const;

    // Enables or disables the controls that start a job.
    void EnableControls(int enable);
    // Restarts a running timer with a full period; never starts a stopped one.
    UINT_PTR ResetTimer(UINT_PTR id, UINT elapse);

    // The settings in the registry, by group: TRUE loads, FALSE saves.
    void LoadSaveChecks(BOOL load);
    void LoadSavePatterns(BOOL load);
    void LoadSaveLogFlags(BOOL load);
    void LoadSaveLogFilename(BOOL load);
    void LoadSaveSettings(BOOL load);
    // Takes the controls into the members; writes nothing.
    void SaveSettingsOnExit();

    void FillDriveList();
    void FillFinalDoePatternList();
    // The Options button's text and the log controls, from the members.
    void UpdateControlStates();
    // Inverts the caption nine times, 100 ms apart, then restores it.
    void StartFlash();

    CFont text_font;
    CButton shred_folder_button;
    CButton shred_freespace_button;
    CComboBox final_doe_pattern_combo;
    CButton show_log_button;
    CButton browse_button;
    CButton dod_clear_button;
    CButton shred_file_button;
    CButton about_button;
    CComboBox drive_combo;
    CButton options_button;
    CStaticEx warning_text;
    CStaticEx description_text;
    CProgressCtrl progress_bar;
    int check_files = 0;
    int check_folders = 0;
    CString current_folder;
    CString current_file;
    CString num_writes_text;
    CString write_pattern_text;
    int check_dod_sanitize = 0;
    int check_nsa = 0;
    int check_log = 0;
    CString log_filename;
    int check_doe = 0;
    CButton include_org_fnames_button;
    int num_writes = 0;
    int write_pattern = 0;
    int height = 0;  // window height at 96 dpi: 325 with the Options hidden, else shown
    HICON icon = nullptr;
    int flash_count = 0;

protected:
    // Every command stops the auto-exit before it is handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    // Ends the program with status 0.
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    // Quit: ends the program with status 0, writing no setting.
    void OnOK() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT_PTR id);
    void OnShowOptions();
    void OnAbout();

    // The job requests: the item chosen, the job started on a thread of its own.
    void OnShredFile();
    void OnShredFolder();
    void OnShredFreespace();

    // The option handlers: each change is in the registry before it returns.
    void OnCheckFiles();
    void OnCheckFolders();
    void OnCheckDodSanitize();
    void OnCheckNsa();
    void OnCheckDoe();
    void OnCheckIncludeOrgFnames();
    void OnCheckLog();
    void OnSelchangeNumWrites();
    void OnSelchangeWritePattern();
    void OnChangeLogFilename();
    void OnBrowseLogFile();
    void OnShowLog();

    DECLARE_MESSAGE_MAP()

private:
    // Browse, Show Log and the Include box, with the log file name edit
    // before or after them.
    enum LogEditTurn { kLogEditFirst, kLogEditLast };
    void EnableLogControls(int enable, LogEditTurn editTurn);
    void FlipCheck(int& check, const char* name);
};

// Held while the text options are assigned or copied.
class COptionLock {
public:
    COptionLock();
    ~COptionLock();
    COptionLock(const COptionLock&) = delete;
    COptionLock& operator=(const COptionLock&) = delete;
};

// The exit path calls this before the exit-time destructors run. From then on
// the text readers answer empty texts, EnableControls does nothing, and the
// dialog takes no more commands or timers, so that no thread reads a member
// that the destructors are freeing.
void BeginDialogExit();
BOOL DialogExitBegun();

extern CVantrelDlg theDlg;

// The folder and file name that the log file's Browse dialog opens with.
extern char LogBrowseDir[256];
extern char LogBrowseName[256];

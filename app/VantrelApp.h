// CVantrelApp: the application object and the process-wide objects it owns.
#pragma once
#include <string>
#include "afxapp.h"
#include "RegistryKey.h"
#include "Version.h"

class CVantrelApp : public CWinApp {
public:
    CVantrelApp();
    // The whole start-up, on the UI thread, before the message loop runs.
    BOOL InitInstance() override;
    // Ends the program here when another thread has asked for it.
    BOOL OnIdle(LONG count) override;

    DECLARE_MESSAGE_MAP()
};

extern CVantrelApp theApp;
extern const char* AppDataDir;     // folder of the program's own files, no trailing backslash
extern CVersion* AppVersion;       // the program's version information
extern CRegistryKey* SettingsKey;  // HKEY_CURRENT_USER\Software\Kestov\Vantrel

// The value of an environment variable; false when it is not set.
bool GetEnvironment(const char* name, std::string& value);
// The folder for AppDataDir: APPDATA, else SYSTEMDRIVE, else "C:". A variable
// set to an empty text counts as not set. The text is never freed.
const char* FindAppDataDir();

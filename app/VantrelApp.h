// CVantrelApp: the application object and the process-wide objects it owns.
#pragma once
#include "afxapp.h"
#include "RegistryKey.h"
#include "Version.h"

class CVantrelApp : public CWinApp {
public:
    CVantrelApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CVantrelApp theApp;
extern const char* AppDataDir;     // folder of the program's own files, no trailing backslash
extern CVersion* AppVersion;       // the program's version information
extern CRegistryKey* SettingsKey;  // HKEY_CURRENT_USER\Software\Kestov\Vantrel

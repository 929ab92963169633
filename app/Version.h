// CVersion: reads the program's own version resource.
#pragma once
#include <windows.h>
#include "afxstring.h"

class CVersion {
public:
    CVersion() = default;
    virtual ~CVersion();
    CVersion(const CVersion&) = delete;
    CVersion& operator=(const CVersion&) = delete;

    bool Load(const char* moduleName);
    bool LoadFile(const char* path);
    const char* QueryString(const char* valueName);
    bool GetFileDescription(CString& out);
    bool GetCompanyName(CString& out);
    bool GetLegalCopyright(CString& out);
    bool GetComments(CString& out);
    bool GetFileVersion(DWORD& ms, DWORD& ls);

private:
    BYTE* data = nullptr;          // the whole version block, owned
    DWORD* translation = nullptr;  // first translation, as (language << 16) | code page
};

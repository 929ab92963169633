// CRegistryKey: one registry key below a root key, opened and closed around
// each use, with 32-bit and text values read or written by name.
#pragma once
#include <windows.h>

class CRegistryKey {
public:
    // The marker of ReadWriteDword: asks for a read, and answers a failure.
    static const int NoValue = static_cast<int>(0x80000000);

    CRegistryKey(const char* path, HKEY root);

    LONG Open();
    LONG Create();
    LONG Close();
    // 0x80000000 as the value reads; any other value is written. The answer is
    // the value read or written, or 0x80000000 on failure.
    int ReadWriteDword(const char* name, int value);
    // A null text reads; any other text is written. The answer is RegTextBuf,
    // or null on failure.
    char* ReadWriteString(const char* name, const char* text);
    void WriteDefaultSettings();

    char key_path[256];
    HKEY key_handle;
    HKEY root_handle;
};

extern char RegTextBuf[256];

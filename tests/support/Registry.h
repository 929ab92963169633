// The registry side of the tests: keys below HKEY_CURRENT_USER of the test
// prefix arranged and inspected directly, keys that refuse writes, and a
// recorder of the program's own registry writes.
#pragma once
#include <windows.h>
#include <climits>
#include <string>
#include <vector>

struct RegValue {
    bool present = false;
    DWORD type = REG_NONE;
    std::string data;  // the bytes as stored
    DWORD Dword() const;
};

// Deletes a key with everything below it, whatever its security says.
void DeleteKeyTree(const char* path);
bool KeyExists(const char* path);
RegValue ReadValue(const char* path, const char* name);
// The names of a key's values, in the order the registry lists them.
std::vector<std::string> ValueNames(const char* path);
// Creates the key when missing; data is stored byte for byte.
void WriteValue(const char* path, const char* name, DWORD type, const std::string& data);
void WriteDword(const char* path, const char* name, DWORD value);
void WriteText(const char* path, const char* name, const std::string& text);  // adds the zero byte
void DeleteValue(const char* path, const char* name);
// Anybody may read the key, delete it and change its security, but nobody
// may open it for writing: opening it with full access is denied.
void DenyWrites(const char* path);

struct RegWrite {
    std::string name;
    DWORD type;
    std::string data;
    bool failed;
    DWORD Dword() const;
};

// Sees every RegSetValueExA that the program makes while it lives, in order,
// and makes the ones it is told to fail with ERROR_ACCESS_DENIED before they
// reach the registry.
class RegistryWriteHook {
public:
    RegistryWriteHook();
    ~RegistryWriteHook();
    RegistryWriteHook(const RegistryWriteHook&) = delete;
    RegistryWriteHook& operator=(const RegistryWriteHook&) = delete;

    // The next `times` writes of this value fail.
    void Fail(const std::string& name, int times = INT_MAX);
    std::vector<RegWrite> Writes() const;
    std::vector<std::string> Names() const;
};

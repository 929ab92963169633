/*
 * Reads, writes and deletes values under HKEY_CURRENT_USER with the A calls; each opens the key
 * for just the access it needs, and a failed open leaves the call doing nothing or returning an
 * empty result. Key security is set from SDDL strings: DeleteKeyTree first grants everyone full
 * access, and DenyWrites locks a key. RegistryWriteHook sends the program's RegSetValueExA to
 * RecordSetValue, which logs every write in one process-wide HookState and refuses names given
 * failures, counting them down.
 */
#include "Registry.h"
#include <sddl.h>
#include <cstring>
#include <map>
#include <mutex>
#include "ImportHook.h"

namespace {

// Opens the key with WRITE_DAC only, which DenyWrites still grants to everyone, and replaces its
// DACL with sddl's protected one; any failure leaves the key as it was.
void SetKeySecurity(const char* path, const char* sddl)
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, WRITE_DAC, &key) != ERROR_SUCCESS)
        return;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
        ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        ::LocalFree(descriptor);
    }
    ::RegCloseKey(key);
}

DWORD FirstDword(const std::string& data)
{
    DWORD value = 0;
    // At most four bytes go into a zeroed DWORD: stored bytes 01 02 give 0x0201, and empty data
    // gives 0.
    memcpy(&value, data.data(), data.size() < sizeof value ? data.size() : sizeof value);
    return value;
}

// A function-local static, so the free hook function and every RegistryWriteHook share one log;
// the mutex guards its members.
struct HookState {
    std::mutex mutex;
    std::vector<RegWrite> writes;
    std::map<std::string, int> failures;
    void* original = nullptr;
};
HookState& Hook()
{
    static HookState state;
    return state;
}

LONG WINAPI RecordSetValue(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    HookState& hook = Hook();
    bool fail = false;
    {
        std::lock_guard<std::mutex> lock(hook.mutex);
        // A null name, the key's default value, is logged and matched as the empty name.
        std::string valueName = name != nullptr ? name : "";
        auto failure = hook.failures.find(valueName);
        // Counted down per call: Fail("x", 2) makes the next two writes of x fail and lets the
        // third through; the refused ones are still logged, with failed set.
        if (failure != hook.failures.end() && failure->second > 0) {
            --failure->second;
            fail = true;
        }
        hook.writes.push_back({valueName, type, std::string(reinterpret_cast<const char*>(data), size), fail});
    }
    if (fail)
        return ERROR_ACCESS_DENIED;
    // The real call runs after the lock is released, so the lock is not held across the registry
    // write.
    auto real = reinterpret_cast<decltype(&RecordSetValue)>(hook.original);
    return real(key, name, reserved, type, data, size);
}

}  // namespace

DWORD RegValue::Dword() const
{
    return FirstDword(data);
}

DWORD RegWrite::Dword() const
{
    return FirstDword(data);
}

void DeleteKeyTree(const char* path)
{
    // Everyone gets full access first, so a key that DenyWrites locked can be removed; then its
    // tree and the key are deleted.
    SetKeySecurity(path, "D:P(A;;KA;;;WD)");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, path);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, path);
}

bool KeyExists(const char* path)
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

RegValue ReadValue(const char* path, const char* name)
{
    RegValue value;
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    char buffer[4096];
    DWORD size = sizeof buffer;
    // size goes in as the buffer's capacity and comes back as the stored length, so embedded and
    // trailing zero bytes are kept.
    if (::RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size)
        == ERROR_SUCCESS) {
        value.present = true;
        value.data.assign(buffer, size);
    }
    ::RegCloseKey(key);
    return value;
}

std::vector<std::string> ValueNames(const char* path)
{
    std::vector<std::string> names;
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Reset each round because RegEnumValueA replaces it with the name's length; the loop ends
        // at the first non-success, normally when no values remain.
        DWORD length = sizeof name;
        if (::RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    ::RegCloseKey(key);
    return names;
}

void WriteValue(const char* path, const char* name, DWORD type, const std::string& data)
{
    HKEY key;
    // Asks only for KEY_SET_VALUE, so a key that DenyWrites locked refuses it and nothing is
    // written.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
}

void WriteDword(const char* path, const char* name, DWORD value)
{
    WriteValue(path, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

void WriteText(const char* path, const char* name, const std::string& text)
{
    // The terminating zero is stored too: "on" is stored as three bytes, and ReadValue returns
    // them that way.
    WriteValue(path, name, REG_SZ, text + '\0');
}

void DeleteValue(const char* path, const char* name)
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

void DenyWrites(const char* path)
{
    // KR: read; SD: delete; WD: change the security; RC: read it.
    SetKeySecurity(path, "D:P(A;;KRSDWDRC;;;WD)");
}

RegistryWriteHook::RegistryWriteHook()
{
    HookState& hook = Hook();
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.writes.clear();
    hook.failures.clear();
    // The log and failures are cleared so each hook starts fresh; the import it replaced is kept
    // to forward to and to restore.
    hook.original = HookImport("RegSetValueExA", reinterpret_cast<void*>(&RecordSetValue));
}

RegistryWriteHook::~RegistryWriteHook()
{
    HookState& hook = Hook();
    // Null means no RegSetValueExA import was found, so nothing is patched back.
    if (hook.original != nullptr)
        HookImport("RegSetValueExA", hook.original);
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.original = nullptr;
}

void RegistryWriteHook::Fail(const std::string& name, int times)
{
    std::lock_guard<std::mutex> lock(Hook().mutex);
    // Replaces any count set earlier for that name; the default INT_MAX fails every later write of
    // it.
    Hook().failures[name] = times;
}

std::vector<RegWrite> RegistryWriteHook::Writes() const
{
    std::lock_guard<std::mutex> lock(Hook().mutex);
    return Hook().writes;
}

std::vector<std::string> RegistryWriteHook::Names() const
{
    std::vector<std::string> names;
    // Value names in write order, refused writes included.
    for (const RegWrite& write : Writes())
        names.push_back(write.name);
    return names;
}

#include "RegistryKey.h"
#include <cstring>

char RegTextBuf[256];

namespace {
const int kNoValue = CRegistryKey::NoValue;
}

CRegistryKey::CRegistryKey(const char* path, HKEY root) : key_handle(nullptr), root_handle(root)
{
    strcpy_s(key_path, sizeof key_path, path);
}

LONG CRegistryKey::Open()
{
    HKEY handle = nullptr;
    LONG result = ::RegOpenKeyExA(root_handle, key_path, 0, KEY_ALL_ACCESS, &handle);
    if (result == ERROR_SUCCESS)
        key_handle = handle;
    return result;
}

LONG CRegistryKey::Create()
{
    HKEY handle = nullptr;
    LONG result = ::RegCreateKeyExA(root_handle, key_path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (result == ERROR_SUCCESS)
        key_handle = handle;
    return result;
}

LONG CRegistryKey::Close()
{
    if (key_handle == nullptr)
        return ERROR_SUCCESS;
    LONG result = ::RegCloseKey(key_handle);
    key_handle = nullptr;
    return result;
}

int CRegistryKey::ReadWriteDword(const char* name, int value)
{
    if (Open() != ERROR_SUCCESS)
        return kNoValue;
    if (value == kNoValue) {
        int read = 0;
        DWORD size = sizeof read;
        LONG result = ::RegQueryValueExA(key_handle, name, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(&read), &size);
        Close();
        // The query takes data shorter than 4 bytes too and fills only part
        // of the number: such data holds no 32-bit value.
        if (result != ERROR_SUCCESS || size != sizeof read)
            return kNoValue;
        return read;
    }
    LONG result = ::RegSetValueExA(key_handle, name, 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&value), sizeof value);
    Close();
    return result == ERROR_SUCCESS ? value : kNoValue;
}

char* CRegistryKey::ReadWriteString(const char* name, const char* text)
{
    if (Open() != ERROR_SUCCESS)
        return nullptr;
    if (text == nullptr) {
        DWORD size = sizeof RegTextBuf;
        LONG result = ::RegQueryValueExA(key_handle, name, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(RegTextBuf), &size);
        Close();
        if (result != ERROR_SUCCESS)
            return nullptr;
        // Data need not end with a zero byte (a text stored without one, or
        // data of another type): the text ends where the data ends, and data
        // that fills the whole buffer without one is longer than 255 characters.
        if (size < sizeof RegTextBuf)
            RegTextBuf[size] = '\0';
        else if (RegTextBuf[sizeof RegTextBuf - 1] != '\0')
            return nullptr;
        return RegTextBuf;
    }
    LONG result = ::RegSetValueExA(key_handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                   static_cast<DWORD>(strlen(text) + 1));
    Close();
    return result == ERROR_SUCCESS ? RegTextBuf : nullptr;
}

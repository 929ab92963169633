#include "Version.h"
#include <stdio.h>

CVersion::~CVersion()
{
    delete[] data;
}

bool CVersion::Load(const char* moduleName)
{
    HMODULE module = nullptr;
    if (moduleName != nullptr) {
        // A null handle would name the program itself, not the module asked for.
        module = ::GetModuleHandleA(moduleName);
        if (module == nullptr)
            return false;
    }
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return false;
    // The path is in the ANSI code page already, as the file functions take it:
    // an OEM-to-ANSI conversion would turn every letter beyond ASCII into another.
    return LoadFile(path);
}

bool CVersion::LoadFile(const char* path)
{
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return false;
    delete[] data;
    data = new BYTE[size];
    translation = nullptr;
    WORD* entry = nullptr;
    UINT entryLength = 0;
    if (!::GetFileVersionInfoA(path, handle, size, data)
        || !::VerQueryValueA(data, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&entry),
                             &entryLength)
        || entryLength < 2 * sizeof(WORD)) {
        delete[] data;
        data = nullptr;
        return false;
    }
    // Language and code page, rewritten in place as one word that prints as
    // the string table's key ("040904b0").
    DWORD key = (static_cast<DWORD>(entry[0]) << 16) | entry[1];
    translation = reinterpret_cast<DWORD*>(entry);
    *translation = key;
    return true;
}

const char* CVersion::QueryString(const char* valueName)
{
    if (data == nullptr)
        return nullptr;
    char query[256];
    int length = snprintf(query, sizeof query, "\\StringFileInfo\\%08lx\\%s", *translation, valueName);
    if (length < 0 || length >= static_cast<int>(sizeof query))
        return nullptr;  // cut short, it could name another value
    char* value = nullptr;
    UINT valueLength = 0;
    if (!::VerQueryValueA(data, query, reinterpret_cast<void**>(&value), &valueLength))
        return nullptr;
    return value;
}

namespace {
bool CopyValue(const char* value, CString& out)
{
    out = value != nullptr ? value : "";
    return value != nullptr;
}
}  // namespace

bool CVersion::GetFileDescription(CString& out)
{
    return CopyValue(QueryString("FileDescription"), out);
}

bool CVersion::GetCompanyName(CString& out)
{
    return CopyValue(QueryString("CompanyName"), out);
}

bool CVersion::GetLegalCopyright(CString& out)
{
    return CopyValue(QueryString("LegalCopyright"), out);
}

bool CVersion::GetComments(CString& out)
{
    return CopyValue(QueryString("Comments"), out);
}

bool CVersion::GetFileVersion(DWORD& ms, DWORD& ls)
{
    ms = 0;
    ls = 0;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (data == nullptr
        || !::VerQueryValueA(data, "\\", reinterpret_cast<void**>(&fixed), &fixedLength)
        || fixedLength < sizeof(VS_FIXEDFILEINFO))
        return false;
    ms = fixed->dwFileVersionMS;
    ls = fixed->dwFileVersionLS;
    return true;
}

/*
 * Formats text of any length into CString, gives out a raw writable buffer for Win32 calls, and
 * converts between the ANSI code page and UTF-16. The wide-to-ANSI conversion proves exactness by
 * converting its result back.
 */
#include "afxstring.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    va_list measure;
    // vsnprintf consumes the list it reads, so measuring uses a copy and leaves args for the real
    // write.
    va_copy(measure, args);
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        text_.clear();
        return;
    }
    // One extra NUL for vsnprintf's terminator; with "%d" and 42, length 2 gives three bytes,
    // "42\0" is written, and the resize cuts to 2.
    text_.assign(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(&text_[0], text_.size(), format, args);
    text_.resize(static_cast<size_t>(length));
}

LPSTR CString::GetBuffer(int minLength)
{
    // The buffer only grows; a shorter request keeps the current text and size.
    if (minLength > GetLength())
        text_.resize(static_cast<size_t>(minLength));
    return &text_[0];
}

void CString::ReleaseBuffer()
{
    // Trims to the first NUL, dropping any slack that GetBuffer added or the writer left.
    text_.resize(strlen(text_.c_str()));
}

bool AnsiToWide(const char* text, std::wstring& wide)
{
    wide.clear();
    // A null pointer fails; an empty text succeeds with an empty result.
    if (text == nullptr || text[0] == '\0')
        return text != nullptr;
    int length = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, &wide[0], length) != length)
        return false;
    // The length counted with -1 includes the terminator, which is dropped here.
    wide.resize(static_cast<size_t>(length - 1));
    return true;
}

bool WideToExactAnsi(const wchar_t* wide, std::string& text)
{
    text.clear();
    if (wide == nullptr || wide[0] == L'\0')
        return wide != nullptr;
    int length = ::WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    if (::WideCharToMultiByte(CP_ACP, 0, wide, -1, &text[0], length, nullptr, nullptr) != length)
        return false;
    text.resize(static_cast<size_t>(length - 1));
    std::wstring back;
    // Best-fit or '?' spellings read back as different UTF-16, so the comparison fails for them.
    return AnsiToWide(text.c_str(), back) && back == wide;
}

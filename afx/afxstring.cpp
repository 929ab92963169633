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
    va_copy(measure, args);
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        text_.clear();
        return;
    }
    text_.assign(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(&text_[0], text_.size(), format, args);
    text_.resize(static_cast<size_t>(length));
}

LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        text_.resize(static_cast<size_t>(minLength));
    return &text_[0];
}

void CString::ReleaseBuffer()
{
    text_.resize(strlen(text_.c_str()));
}

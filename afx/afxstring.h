// CString: a narrow, heap-backed text with the few operations the program uses.
#pragma once
#include <windows.h>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text ? text : "") {}
    CString(const CString&) = default;
    CString& operator=(const CString&) = default;
    CString& operator=(const char* text) { text_ = text ? text : ""; return *this; }
    CString& operator+=(const char* text) { if (text) text_ += text; return *this; }
    CString& operator+=(char c) { text_ += c; return *this; }

    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    char GetAt(int i) const { return text_[static_cast<size_t>(i)]; }
    operator LPCSTR() const { return text_.c_str(); }
    LPCSTR GetString() const { return text_.c_str(); }

    // printf-style formatting into the string; the text may be of any length.
    void Format(LPCSTR format, ...);
    void FormatV(LPCSTR format, va_list args);

    // A writable buffer of at least minLength characters plus the terminator;
    // ReleaseBuffer takes the text up to its first NUL.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer();

    friend bool operator==(const CString& a, const char* b) { return a.text_ == (b ? b : ""); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }

private:
    std::string text_;
};

// The ANSI code page's text in UTF-16, for the W calls; false for bytes that
// the code page does not use.
bool AnsiToWide(const char* text, std::wstring& wide);
// The UTF-16 text in the ANSI code page when that spelling converts back to
// the very same text: false for a character the code page can spell only by
// best fit or as '?', and for an unpaired surrogate. The A calls hand such a
// name over all the same, and it names some other entry or none.
bool WideToExactAnsi(const wchar_t* wide, std::string& text);

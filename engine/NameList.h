// Value/name tables: constant lists that map an index, a value and a text to
// one another (drive bits to drive names, error codes to texts, combo texts to
// stored numbers). Index arithmetic is 16-bit signed throughout.
#pragma once
#include <cstdint>

class CNameList {
public:
    static const short NotFound = -32767;    // a search that matched nothing
    static const short PastTheEnd = -32766;  // looked up instead of an index at or past the end
    static const int32_t NoValue = INT32_MIN;
    static const char* const StatusTexts[7];

    constexpr CNameList(const char* const* names, short count, const int32_t* values,
                        const CNameList* next, short offset)
        : names(names), count(count), offset(offset), values(values), next(next) {}

    int Validate() const;
    int IsValidIndex(short index) const;
    short EndIndex() const { return static_cast<short>(offset + count); }
    short LastIndex() const { return static_cast<short>(offset + count - 1); }
    const char* TextAtIndex(short index) const;
    const char* TextAt(short index) const;
    const char* TextOfValue(int32_t value) const;
    int32_t ValueAtIndex(short index) const;
    short FindValue(int32_t value) const;
    short FindName(const char* text) const;
    int32_t ValueOfName(const char* text) const;

    const char* const* names;
    short count;
    short offset;
    const int32_t* values;
    const CNameList* next;
};

extern const CNameList DriveBits;       // a GetLogicalDrives bit to "A:" .. "Z:"
extern const CNameList DriveNames;      // a drive number (1 = "A:") to its name
extern const CNameList FileErrorTexts;  // a CFileException cause to its text
extern const CNameList ErrnoTexts;      // a runtime errno value to its text
extern const CNameList SysErrorTexts;   // a Win32 error code 0 to 33 to its text
extern const CNameList WritePatterns;   // a write pattern type 0 to 5 to its name
extern const CNameList NumWrites;       // a Number of Writes text to its pass count

/*
 * Maps between indices, stored values and name texts over fixed tables of C strings, with entry i
 * stored at position i minus offset. Validate checks the table's shape, IsValidIndex checks a
 * single index, and the lookups TextAt, TextOfValue, FindValue, FindName and ValueOfName are built
 * on those two. A list without values uses each entry's index as its value. A list with next hands
 * indices below its own range to that list. The program's fixed tables are defined at the end as
 * const lists at namespace scope.
 */
#include "NameList.h"
#include <cstring>

const char* const CNameList::StatusTexts[7] = {
    "NULL NAMELIST", "ERROR: Invalid Index", "INVALID COUNT", "INVALID OFFSET",
    "NULL VALUELIST", "NULL TEXTPTR", "INVALID MAXTEXTSIZE",
};

namespace {
// Given back by TextAtIndex for an index outside the list, so a bad lookup still yields printable
// text rather than null.
const char* const kInvalidOffset = CNameList::StatusTexts[3];
}

// Answers 1 when the table is usable, otherwise a different code for each failed check: null names
// gives 2, count 101 gives 4, and offset 32760 with count 10 gives 5, since 32770 passes the
// 16-bit index range.
int CNameList::Validate() const
{
    if (names == nullptr)
        return 2;
    if (count < 0 || count > 100)
        return 4;
    // Keeps offset plus position inside a short for every entry, because indices are handed out as
    // short.
    if (offset < -32765 || offset + count > 32767)
        return 5;
    return 1;
}

// Checks the index against both ends of the range and again as a position. With offset 1 and count
// 26, index 0 fails and index 5 is position 4, which passes.
int CNameList::IsValidIndex(short index) const
{
    if (index < offset)
        return 0;
    if (index > LastIndex())
        return 0;
    short position = static_cast<short>(index - offset);
    if (position < 0)
        return 0;
    if (position >= count)
        return 0;
    return 1;
}

// Only the index is checked here, not names, so a valid index on a list whose names are null
// answers nullptr.
const char* CNameList::TextAtIndex(short index) const
{
    if (!IsValidIndex(index))
        return kInvalidOffset;
    if (names == nullptr)
        return nullptr;
    return names[index - offset];
}

// An index below this list's offset goes to next, looked up there as a value, so lists can be
// chained.
const char* CNameList::TextAt(short index) const
{
    if (index >= EndIndex())
        return TextAtIndex(PastTheEnd);
    if (next != nullptr && index < offset)
        return next->TextOfValue(index);
    return TextAtIndex(index);
}

// With values, the value is first turned into this list's index and then read as text.
const char* CNameList::TextOfValue(int32_t value) const
{
    if (values != nullptr)
        return TextAt(FindValue(value));
    // The value is the index. A value beyond 16 bits would wrap onto another
    // entry's index, so it names no entry.
    if (value < INT16_MIN || value > INT16_MAX)
        return TextAtIndex(PastTheEnd);
    return TextAt(static_cast<short>(value));
}

// Returns NoValue for an index outside the range.
int32_t CNameList::ValueAtIndex(short index) const
{
    if (!IsValidIndex(index))
        return NoValue;
    // Without values an entry's value is its index.
    return values != nullptr ? values[index - offset] : index;
}

// Compares entries in order and returns the first match. With offset 0 and values 0 to 10 followed
// by 15, the value 15 is found at position 11 and the answer is index 11.
short CNameList::FindValue(int32_t value) const
{
    if (Validate() != 1 || count <= 0)
        return NotFound;
    for (short position = 0; position < count; ++position) {
        // Without values, an entry's value is its index, recomputed here from the position.
        int32_t entry = values != nullptr ? values[position] : static_cast<short>(offset + position);
        if (entry == value)
            return static_cast<short>(offset + position);
    }
    return NotFound;
}

// Uses an exact, case-sensitive comparison that skips null names; on duplicate names the first one
// wins.
short CNameList::FindName(const char* text) const
{
    if (Validate() != 1 || count <= 0 || text == nullptr)
        return NotFound;
    for (short position = 0; position < count; ++position) {
        if (names[position] != nullptr && strcmp(names[position], text) == 0)
            return static_cast<short>(offset + position);
    }
    return NotFound;
}

// Turns a name into its index and then into its value, so a list without values answers the name's
// index.
int32_t CNameList::ValueOfName(const char* text) const
{
    short index = FindName(text);
    if (index == NotFound)
        return NoValue;
    return ValueAtIndex(index);
}

// ---- The program's tables ------------------------------------------------------

namespace {

// Shared by DriveBits and DriveNames: one list turns a letter into its bit mask, the other uses
// its index.
const char* const kDriveNames[26] = {
    "A:", "B:", "C:", "D:", "E:", "F:", "G:", "H:", "I:", "J:", "K:", "L:", "M:",
    "N:", "O:", "P:", "Q:", "R:", "S:", "T:", "U:", "V:", "W:", "X:", "Y:", "Z:",
};
// Letter n of the alphabet gets bit n, so A is 1 and C is 4.
const int32_t kDriveBitValues[26] = {
    1 << 0,  1 << 1,  1 << 2,  1 << 3,  1 << 4,  1 << 5,  1 << 6,  1 << 7,  1 << 8,
    1 << 9,  1 << 10, 1 << 11, 1 << 12, 1 << 13, 1 << 14, 1 << 15, 1 << 16, 1 << 17,
    1 << 18, 1 << 19, 1 << 20, 1 << 21, 1 << 22, 1 << 23, 1 << 24, 1 << 25,
};

const char* const kFileErrorTexts[15] = {
    "No error occurred.",
    "An unspecified error occurred.",
    "The file could not be located.",
    "All or part of the path is invalid.",
    "The permitted number of open files was exceeded.",
    "The file could not be accessed.",
    "There was an attempt to use an invalid file handle.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "There was an error trying to set the file pointer.",
    "There was a hardware error.",
    "SHARE.EXE was not loaded, or a shared region was locked.",
    "There was an attempt to lock a region that was already locked.",
    "The disk is full.",
    "The end of file was reached.",
};
// Each value equals its position in the table.
const int32_t kFileErrorValues[15] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };

const char* const kErrnoTexts[3] = {
    "Path is invalid.",
    "Permission denied. The file's permission setting does not allow the specified access. "
    "This error signifies that an attempt was made to access a file (or, in some cases, a "
    "directory) in a way that is incompatible with the file's attributes.",
    "Given path is not a directory; directory is not empty; or directory is either current "
    "working directory or root directory.",
};
const int32_t kErrnoValues[3] = { 2, 13, 0 };

// Has no values array, so each text's value is its index.
const char* const kSysErrorTexts[34] = {
    "The operation completed successfully.",
    "Incorrect function.",
    "The system cannot find the file specified.",
    "The system cannot find the path specified.",
    "The system cannot open the file.",
    "Access is denied.",
    "The handle is invalid.",
    "The storage control blocks were destroyed.",
    "Not enough storage is available to process this command.",
    "The storage control block address is invalid.",
    "The environment is incorrect.",
    "An attempt was made to load a program with an incorrect format.",
    "The access code is invalid.",
    "The data is invalid.",
    "Not enough storage is available to complete this operation.",
    "The system cannot find the drive specified.",
    "The directory cannot be removed.",
    "The system cannot move the file to a different disk drive.",
    "There are no more files.",
    "The media is write protected.",
    "The system cannot find the device specified.",
    "The device is not ready.",
    "The device does not recognize the command.",
    "Data error (cyclic redundancy check).",
    "The program issued a command but the command length is incorrect.",
    "The drive cannot locate a specific area or track on the disk.",
    "The specified disk or diskette cannot be accessed.",
    "The drive cannot find the sector requested.",
    "The printer is out of paper.",
    "The system cannot write to the specified device.",
    "The system cannot read from the specified device.",
    "A device attached to the system is not functioning.",
    "The process cannot access the file because it is being used by another process.",
    "The process cannot access the file because another process has locked a portion of the file.",
};

const char* const kWritePatternNames[6] = {
    "Kestov Standard", "Random", "Zeros", "Ones", "Zeros and Ones", "Ones and Zeros",
};

const char* const kNumWritesNames[16] = {
    "Kestov Standard", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
    "15", "20", "25", "30", "35",
};
// Goes from 1 to 10 in steps of one, then from 15 to 35 in steps of five; the first entry has
// value 0.
const int32_t kNumWritesValues[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35 };

}  // namespace

// Built once at namespace scope from the tables above; the lists never own or copy the arrays they
// point to.
const CNameList DriveBits(kDriveNames, 26, kDriveBitValues, nullptr, 1);
const CNameList DriveNames(kDriveNames, 26, nullptr, nullptr, 1);
const CNameList FileErrorTexts(kFileErrorTexts, 15, kFileErrorValues, nullptr, 0);
const CNameList ErrnoTexts(kErrnoTexts, 3, kErrnoValues, nullptr, 0);
const CNameList SysErrorTexts(kSysErrorTexts, 34, nullptr, nullptr, 0);
const CNameList WritePatterns(kWritePatternNames, 6, nullptr, nullptr, 0);
const CNameList NumWrites(kNumWritesNames, 16, kNumWritesValues, nullptr, 0);

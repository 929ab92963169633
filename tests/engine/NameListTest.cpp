/*
 * Checks CNameList, a table of names with optional values, an optional next table and an index
 * offset, through its lookups by value, name and index and through its Validate codes. A miss
 * answers in one of three ways, as the cases expect: the text "INVALID OFFSET", the index -32767
 * or the value INT32_MIN. The shared tables such as DriveBits and SysErrorTexts are probed first.
 * The later tests build small tables from kNames and kValues to reach the edges: empty and
 * oversized counts, offsets near the 16-bit limits, and chaining to a next table.
 */
#include <gtest/gtest.h>
#include <string>
#include "NameList.h"

namespace {

// The text that every failed text lookup returns. Comparing against a std::string checks the
// characters rather than the pointer.
const std::string kInvalid = "INVALID OFFSET";

// One expected answer of TextOfValue: the table to ask, the value to look up and the text it must
// return.
struct TextCase {
    const CNameList* table;
    int32_t value;
    const char* text;
};

TEST(NameList, TextOfValueAnswersEveryTable)
{
    // Each table is probed at its ends and just past them. DriveBits maps single bit masks, with
    // bit 0 for A:, while DriveNames maps 1..26, so the same drive letter sits at different
    // values. NumWrites mixes numeric counts with a named entry of value 0.
    const TextCase cases[] = {
        {&DriveBits, 1 << 2, "C:"},
        {&DriveBits, 1 << 0, "A:"},
        {&DriveBits, 1 << 25, "Z:"},
        {&DriveBits, 3, "INVALID OFFSET"},  // two bits are no drive
        {&DriveNames, 1, "A:"},
        {&DriveNames, 26, "Z:"},
        {&DriveNames, 0, "INVALID OFFSET"},
        {&DriveNames, 27, "INVALID OFFSET"},
        {&SysErrorTexts, 0, "The operation completed successfully."},
        {&SysErrorTexts, 5, "Access is denied."},
        {&SysErrorTexts, 33, "The process cannot access the file because another process has locked a portion of the file."},
        {&SysErrorTexts, 34, "INVALID OFFSET"},
        {&SysErrorTexts, 145, "INVALID OFFSET"},
        {&SysErrorTexts, -1, "INVALID OFFSET"},
        // A code beyond 16 bits must not wrap onto the text of another code.
        {&SysErrorTexts, 65536 + 5, "INVALID OFFSET"},
        {&FileErrorTexts, 0, "No error occurred."},
        {&FileErrorTexts, 13, "The disk is full."},
        {&FileErrorTexts, 14, "The end of file was reached."},
        {&FileErrorTexts, 15, "INVALID OFFSET"},
        {&ErrnoTexts, 2, "Path is invalid."},
        {&ErrnoTexts, 0, "Given path is not a directory; directory is not empty; or directory is either "
                         "current working directory or root directory."},
        {&ErrnoTexts, 1, "INVALID OFFSET"},
        {&WritePatterns, 0, "Kestov Standard"},
        {&WritePatterns, 5, "Ones and Zeros"},
        {&WritePatterns, 6, "INVALID OFFSET"},
        {&NumWrites, 35, "35"},
        {&NumWrites, 0, "Kestov Standard"},
        {&NumWrites, 11, "INVALID OFFSET"},  // 11 is an index, not a value
    };
    // The value is streamed so that a mismatch names the case that broke.
    for (const TextCase& c : cases)
        EXPECT_EQ(c.table->TextOfValue(c.value), std::string(c.text)) << "value " << c.value;
    // Only the start of the long text for 13 is compared: rfind at position 0 returns 0 just when
    // the string begins with that prefix.
    EXPECT_EQ(std::string(ErrnoTexts.TextOfValue(13)).rfind("Permission denied. The file's permission", 0), 0u);
}

TEST(NameList, SearchesAnswerIndicesAndMarkers)
{
    // ValueOfName maps a name back to its value. A name that is not in the table gives INT32_MIN,
    // not the index marker.
    EXPECT_EQ(NumWrites.ValueOfName("15"), 15);
    EXPECT_EQ(NumWrites.ValueOfName("Kestov Standard"), 0);
    EXPECT_EQ(NumWrites.ValueOfName("16"), INT32_MIN);
    EXPECT_EQ(NumWrites.FindValue(35), 15);
    EXPECT_EQ(WritePatterns.FindName("Ones"), 3);
    // FindName matches exactly. A case difference, a trailing blank or an empty name each give the
    // not-found marker -32767.
    EXPECT_EQ(WritePatterns.FindName("ones"), -32767);
    EXPECT_EQ(WritePatterns.FindName("Ones "), -32767);
    EXPECT_EQ(WritePatterns.FindName(""), -32767);
    EXPECT_EQ(DriveBits.FindValue(1 << 25), 26);  // the index, not the position
    EXPECT_EQ(DriveBits.FindValue(0), -32767);
    // DriveBits indices start at 1: index 3 holds bit 2, the mask of C:. Indices 0 and 27 fall
    // outside the table and give INT32_MIN.
    EXPECT_EQ(DriveBits.ValueAtIndex(3), 1 << 2);
    EXPECT_EQ(DriveBits.ValueAtIndex(0), INT32_MIN);
    EXPECT_EQ(DriveBits.ValueAtIndex(27), INT32_MIN);
    // EndIndex is one past LastIndex: 26 drives give 26 and 27.
    EXPECT_EQ(DriveBits.EndIndex(), 27);
    EXPECT_EQ(DriveBits.LastIndex(), 26);
}

const char* const kNames[3] = {"one", "two", "three"};
const int32_t kValues[3] = {10, 20, 30};

TEST(NameList, ValidateChecksInOrder)
{
    // Validate returns 1 for a usable table. Missing names report 2 before a bad count is checked,
    // and a count of -1 or above 100 reports 4.
    EXPECT_EQ(CNameList(kNames, 3, kValues, nullptr, 0).Validate(), 1);
    EXPECT_EQ(CNameList(nullptr, -1, kValues, nullptr, -32766).Validate(), 2);
    EXPECT_EQ(CNameList(kNames, -1, kValues, nullptr, -32766).Validate(), 4);
    EXPECT_EQ(CNameList(kNames, 101, kValues, nullptr, 0).Validate(), 4);
    // Code 5 is an offset that leaves the indices no room. With 3 names an offset of 32764 uses
    // 32764..32766 and ends at 32767, but 32765 would end past it; -32766 is also refused.
    EXPECT_EQ(CNameList(kNames, 3, kValues, nullptr, -32766).Validate(), 5);
    EXPECT_EQ(CNameList(kNames, 3, kValues, nullptr, 32765).Validate(), 5);
    EXPECT_EQ(CNameList(kNames, 3, kValues, nullptr, 32764).Validate(), 1);
}

TEST(NameList, EmptyAndOversizedTables)
{
    // A zero count answers every lookup with its miss value.
    const CNameList empty(kNames, 0, kValues, nullptr, 0);
    EXPECT_EQ(empty.FindValue(10), -32767);
    EXPECT_EQ(empty.FindName("one"), -32767);
    EXPECT_EQ(empty.TextOfValue(10), kInvalid);
    EXPECT_EQ(empty.TextAt(0), kInvalid);
    EXPECT_EQ(empty.ValueOfName("one"), INT32_MIN);

    // A count above 100 fails every search but still answers by index.
    const CNameList oversized(kNames, 101, kValues, nullptr, 0);
    EXPECT_EQ(oversized.FindValue(10), -32767);
    EXPECT_EQ(oversized.FindName("two"), -32767);
    // Index lookups still read the arrays directly. With offset 0, index 1 is the second name and
    // index 2 the third value.
    EXPECT_EQ(oversized.TextAtIndex(1), std::string("two"));
    EXPECT_EQ(oversized.ValueAtIndex(2), 30);
}

TEST(NameList, IndexArithmeticIsSixteenBit)
{
    // The last valid index sits just below the reserved range's mirror at the top.
    const CNameList high(kNames, 3, nullptr, nullptr, 32764);
    // Offset 32764 with three names puts them at 32764..32766, so the end index is 32767, the
    // largest 16-bit value.
    EXPECT_EQ(high.Validate(), 1);
    EXPECT_EQ(high.TextAt(32766), std::string("three"));
    // 32763 is one below the offset, and with no next table it has no text.
    EXPECT_EQ(high.TextAt(32763), kInvalid);
    // This table has no values, so TextOfValue treats the value as an index: 32764 gives the first
    // name.
    EXPECT_EQ(high.TextOfValue(32764), std::string("one"));
    EXPECT_EQ(high.EndIndex(), 32767);

    // Offset -32765 keeps the first index clear of -32766 and of -32767, the marker searches
    // return on a miss.
    const CNameList low(kNames, 3, nullptr, nullptr, -32765);
    EXPECT_EQ(low.TextAt(-32765), std::string("one"));
    EXPECT_EQ(low.TextAt(-32766), kInvalid);  // the past-the-end marker is never valid
    EXPECT_EQ(low.TextAt(-32767), kInvalid);
}

TEST(NameList, LowerIndicesFollowTheNextTable)
{
    const char* const upper[2] = {"ten", "eleven"};
    // next holds values 10, 20 and 30. table puts its own two names at 10 and 11 and hands lower
    // indices to next.
    const CNameList next(kNames, 3, kValues, nullptr, 0);
    const CNameList table(upper, 2, nullptr, &next, 10);
    EXPECT_EQ(table.TextAt(10), std::string("ten"));
    EXPECT_EQ(table.TextAt(11), std::string("eleven"));
    EXPECT_EQ(table.TextAt(12), kInvalid);
    // Below the offset the index is a value of the next table.
    EXPECT_EQ(table.TextAt(1), kInvalid);
    // This next table has no values, so an index below 10 is taken as its index: 2 gives "three".
    const CNameList byIndex(kNames, 3, nullptr, nullptr, 0);
    const CNameList chained(upper, 2, nullptr, &byIndex, 10);
    EXPECT_EQ(chained.TextAt(2), std::string("three"));
    const char* const bigger[1] = {"hundred"};
    const CNameList valued(bigger, 1, nullptr, &next, 100);
    // Below offset 100, 20 is next's value for "two"; 21 is no value of next.
    EXPECT_EQ(valued.TextAt(20), std::string("two"));
    EXPECT_EQ(valued.TextAt(21), kInvalid);
}

TEST(NameList, TextAtIndexWithoutNames)
{
    // Without a names array, TextAtIndex returns a null pointer inside the count but the invalid
    // text outside it. FindValue misses even though 10 is among the values.
    const CNameList noNames(nullptr, 3, kValues, nullptr, 0);
    EXPECT_EQ(noNames.TextAtIndex(1), nullptr);
    EXPECT_EQ(noNames.TextAtIndex(5), kInvalid);
    EXPECT_EQ(noNames.FindValue(10), -32767);
}

}  // namespace

/*
 * Tests record_desc, a named list of fields laid end to end, each with an index, offset, size and
 * name, and its helpers that seek to, read and write one field of a stdio stream. The fixture
 * builds a three-field descriptor (4, 8 and 2 bytes at offsets 0, 4 and 12). OpenWith gives each
 * test a freshly written data file.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "Fixture.h"
#include "RecordDesc.h"

namespace {

class RecordDescTest : public testing::Test {
protected:
    RecordDescTest() : desc("header")
    {
        desc.add_field("magic", 4);
        desc.add_field("stamp", 8);
        desc.add_field("flags", 2);
    }
    void SetUp() override { path = TestFolder("recorddesc") + "\\data.bin"; }
    // The file is rewritten with bytes before each open, so an earlier write never carries over.
    // The default "r+b" allows both reading and writing.
    FILE* OpenWith(const std::string& bytes, const char* mode = "r+b")
    {
        WriteWholeFile(path, bytes);
        return fopen(path.c_str(), mode);
    }

    record_desc desc;
    std::string path;
};

TEST_F(RecordDescTest, FieldsFollowOneAnotherWithoutGaps)
{
    EXPECT_STREQ(desc.name, "header");
    EXPECT_EQ(desc.get_count(), 3);
    // Each offset is the sum of the sizes before it: 0, then 0+4, then 4+8.
    const int32_t offsets[] = {0, 4, 12};
    const int32_t sizes[] = {4, 8, 2};
    const char* names[] = {"magic", "stamp", "flags"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(desc.get_fields()[i].index, i);
        EXPECT_EQ(desc.field_offset(i), offsets[i]);
        EXPECT_EQ(desc.field_size(i), sizes[i]);
        EXPECT_STREQ(desc.field_name(i), names[i]);
    }
    // add_field answers the new field's index, and the new field starts at 12+2.
    EXPECT_EQ(desc.add_field("tail", 1), 3);
    EXPECT_EQ(desc.field_offset(3), 14);
}

TEST_F(RecordDescTest, IndicesAreClampedToTheFields)
{
    struct {
        int32_t index;
        int32_t offset;
        const char* name;
    } const cases[] = {{-5, 0, "magic"}, {-1, 0, "magic"}, {1, 4, "stamp"}, {3, 12, "flags"}, {99, 12, "flags"}};
    for (const auto& c : cases) {
        EXPECT_EQ(desc.field_offset(c.index), c.offset) << c.index;
        EXPECT_STREQ(desc.field_name(c.index), c.name) << c.index;
        record_field copy = {};
        // get_field copies the chosen field into the caller's record and answers that same
        // pointer.
        EXPECT_EQ(desc.get_field(&copy, c.index), &copy);
        EXPECT_EQ(copy.offset, c.offset);
        EXPECT_STREQ(copy.name, c.name);
    }
    EXPECT_EQ(desc.field_size(99), 2);
    EXPECT_EQ(desc.field_size(-5), 4);
}

TEST_F(RecordDescTest, NamesAreCutToFitWithTheirTerminator)
{
    // 31 characters plus the terminator fill a name; a longer name is cut to 31.
    std::string whole(31, 'w');
    std::string tooLong(40, 'l');
    EXPECT_EQ(&desc.set_name(whole.c_str()), &desc);
    EXPECT_EQ(desc.name, whole);
    desc.set_name(tooLong.c_str());
    EXPECT_EQ(desc.name, std::string(31, 'l'));
    // A null name leaves the old name unchanged.
    desc.set_name(nullptr);
    EXPECT_EQ(desc.name, std::string(31, 'l'));
    int32_t index = desc.add_field(tooLong.c_str(), 1);
    EXPECT_EQ(desc.field_name(index), std::string(31, 'l'));

    record_desc unnamed(nullptr);
    EXPECT_STREQ(unnamed.name, "");
}

TEST_F(RecordDescTest, ReadsTakeTheFieldsOwnSizeOrLess)
{
    // Layout: "MAGI" at 0, "stamp-01" at 4, "FL" at 12, and the rest beyond the record.
    FILE* file = OpenWith("MAGIstamp-01FLrest");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    // read_field answers 1 when the whole read succeeds. It reads the field's own size unless a
    // smaller limit is given.
    EXPECT_EQ(desc.read_field(file, 1, buffer), 1);
    EXPECT_STREQ(buffer, "stamp-01");
    memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(desc.read_field(file, 1, buffer, 2), 1);
    EXPECT_STREQ(buffer, "st");
    memset(buffer, 0, sizeof buffer);
    // Index 99 clamps to the last field, "FL".
    EXPECT_EQ(desc.read_field(file, 99, buffer), 1);
    EXPECT_STREQ(buffer, "FL");
    // seek_field answers 0 on success and leaves the stream at the field's offset.
    EXPECT_EQ(desc.seek_field(file, 2), 0);
    EXPECT_EQ(ftell(file), 12);
    fclose(file);

    file = OpenWith("MAGIstamp");  // too short for the stamp
    memset(buffer, 0, sizeof buffer);
    // The 8-byte stamp needs bytes 4..11, but only 9 bytes exist, so the read answers 0. A
    // negative limit also answers 0.
    EXPECT_EQ(desc.read_field(file, 1, buffer), 0);
    EXPECT_EQ(desc.read_field(file, 0, buffer, -1), 0);
    fclose(file);
}

TEST_F(RecordDescTest, WritesLandAtTheFieldsOffset)
{
    FILE* file = OpenWith("MAGIstamp-01FLrest");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(desc.write_field(file, 2, "fl"), 1);
    EXPECT_EQ(desc.write_field(file, 1, "NEWSTAMP"), 1);
    // -3 clamps to the first field, and the limit of 1 writes only the 'm'.
    EXPECT_EQ(desc.write_field(file, -3, "mAGIC", 1), 1);
    fclose(file);
    EXPECT_EQ(ReadWholeFile(path), "mAGINEWSTAMPflrest");

    file = OpenWith("MAGI", "rb");  // a stream that cannot be written
    // On a stream opened "rb" the write answers 0 and the file keeps its bytes.
    EXPECT_EQ(desc.write_field(file, 0, "XXXX"), 0);
    fclose(file);
    EXPECT_EQ(ReadWholeFile(path), "MAGI");
}

TEST(RecordDescEmptyTest, ADescriptorWithoutFieldsHasNothingToFallBackOn)
{
    record_desc empty("empty");
    EXPECT_EQ(empty.get_count(), 0);
    EXPECT_STREQ(empty.field_name(0), "");
    EXPECT_EQ(empty.field_offset(5), 0);
    EXPECT_EQ(empty.field_size(-1), 0);
    record_field copy = {};
    copy.index = 7;
    EXPECT_EQ(empty.get_field(&copy, 0), nullptr);
    EXPECT_EQ(copy.index, 7);
    std::string path = TestFolder("recorddesc-empty") + "\\data.bin";
    WriteWholeFile(path, "data");
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    char buffer[8] = {};
    EXPECT_NE(empty.seek_field(file, 0), 0);
    EXPECT_EQ(empty.read_field(file, 0, buffer, 4), 0);
    EXPECT_EQ(empty.write_field(file, 0, "XXXX", 4), 0);
    fclose(file);
    EXPECT_EQ(ReadWholeFile(path), "data");
    // The first field added to an empty descriptor takes index 0 at offset 0.
    EXPECT_EQ(empty.add_field("first", 3), 0);
    EXPECT_EQ(empty.field_offset(0), 0);
}

}  // namespace

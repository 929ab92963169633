/*
 * Checks the registry key wrapper against a scratch key under HKEY_CURRENT_USER. The tests cover
 * Open and Create, plus ReadWriteDword and ReadWriteString, which read when given the marker or a
 * null text and write otherwise. After each call the wrapper must leave no handle open; TearDown
 * checks this before it deletes the scratch tree, which SetUp also clears. Helpers reach the
 * registry directly to plant or inspect values around the wrapper.
 */
#include <gtest/gtest.h>
#include <string>
#include "Registry.h"
#include "RegistryKey.h"

namespace {

const char kTop[] = "Software\\Kestov\\VantrelTest";
const char kPath[] = "Software\\Kestov\\VantrelTest\\Below\\Key";
// The marker that ReadWriteDword treats as "read only" and that it also returns on failure; as an
// int it equals INT_MIN.
const int kNoValue = static_cast<int>(0x80000000);

class RegistryKeyTest : public testing::Test {
protected:
    // Clearing the tree first stops a tree left by an aborted run from making Open succeed.
    void SetUp() override { DeleteKeyTree(kTop); }
    void TearDown() override
    {
        // Checked before Close, because Close would hide a handle the wrapper left open.
        EXPECT_EQ(key.key_handle, nullptr) << "a key handle was left open";
        key.Close();
        DeleteKeyTree(kTop);
    }
    // The path lies two levels below kTop, so Create has to make the keys in between.
    CRegistryKey key{kPath, HKEY_CURRENT_USER};
};

TEST_F(RegistryKeyTest, OpenNeverCreatesAndCreateMakesTheKeysAbove)
{
    EXPECT_EQ(key.Open(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.key_handle, nullptr);
    EXPECT_FALSE(KeyExists(kTop));
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);  // nothing open: nothing to do

    ASSERT_EQ(key.Create(), ERROR_SUCCESS);
    EXPECT_NE(key.key_handle, nullptr);
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    EXPECT_EQ(key.key_handle, nullptr);
    EXPECT_TRUE(KeyExists(kPath));

    EXPECT_EQ(key.Create(), ERROR_SUCCESS);  // the key exists already
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    EXPECT_EQ(key.Open(), ERROR_SUCCESS);
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
}

TEST_F(RegistryKeyTest, DwordsAreWrittenAndReadBack)
{
    // kNoValue + 1 is the lowest value that differs from the marker; the marker itself cannot be
    // written, because passing it means read.
    const int values[] = {0, 1, -1, 554, 0x7fffffff, kNoValue + 1};
    for (int value : values) {
        // With no key yet, each write fails and returns the marker instead of the value.
        EXPECT_EQ(key.ReadWriteDword("Number", value), kNoValue) << "no key yet: " << value;
        EXPECT_EQ(key.key_handle, nullptr);
    }
    ASSERT_EQ(key.Create(), ERROR_SUCCESS);
    key.Close();
    // Reading a value that is not there also returns the marker.
    EXPECT_EQ(key.ReadWriteDword("Number", kNoValue), kNoValue);
    for (int value : values) {
        EXPECT_EQ(key.ReadWriteDword("Number", value), value);
        EXPECT_EQ(key.key_handle, nullptr);
        RegValue stored = ReadValue(kPath, "Number");
        EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(stored.data.size(), 4u);
        EXPECT_EQ(key.ReadWriteDword("Number", kNoValue), value);
        EXPECT_EQ(key.key_handle, nullptr);
    }
}

TEST_F(RegistryKeyTest, DwordReadsDataOfExactlyFourBytesWhateverItsType)
{
    struct Case {
        const char* what;
        DWORD type;
        std::string data;
        int expected;
    } cases[] = {
        {"the marker itself", REG_DWORD, std::string("\0\0\0\x80", 4), kNoValue},
        {"a text of 4 bytes", REG_SZ, std::string("abc\0", 4), 0x00636261},
        {"a text longer than 4 bytes", REG_SZ, std::string("abcd\0", 5), kNoValue},
        {"a text of 2 bytes", REG_SZ, std::string("a\0", 2), kNoValue},
        {"binary of 2 bytes", REG_BINARY, std::string("\x01\x02", 2), kNoValue},
        {"a 32-bit value without data", REG_DWORD, std::string(), kNoValue},
        {"binary of 4 bytes", REG_BINARY, std::string("\x01\x02\x03\x04", 4), 0x04030201},
    };
    // A read accepts any data exactly four bytes long, whatever its registry type, and takes the
    // bytes in little-endian order: "abc\0" gives 0x00636261. Any other length gives the marker.
    for (const Case& c : cases) {
        WriteValue(kPath, "Value", c.type, c.data);
        EXPECT_EQ(key.ReadWriteDword("Value", kNoValue), c.expected) << c.what;
        EXPECT_EQ(key.key_handle, nullptr) << c.what;
    }

    // A write turns whatever the name held into a 32-bit value.
    WriteText(kPath, "Value", "some text");
    EXPECT_EQ(key.ReadWriteDword("Value", 7), 7);
    RegValue stored = ReadValue(kPath, "Value");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.Dword(), 7u);
}

TEST_F(RegistryKeyTest, TextsAreWrittenWithTheirZeroByteAndReadBack)
{
    EXPECT_EQ(key.ReadWriteString("Name", "C:\\log.txt"), nullptr);  // no key yet
    ASSERT_EQ(key.Create(), ERROR_SUCCESS);
    key.Close();
    // Reading a text that does not exist gives null.
    EXPECT_EQ(key.ReadWriteString("Name", nullptr), nullptr);
    EXPECT_EQ(key.key_handle, nullptr);

    // A write returns RegTextBuf, not the caller's pointer.
    EXPECT_EQ(key.ReadWriteString("Name", "C:\\Users\\me\\VantrelLog.txt"), RegTextBuf);
    RegValue stored = ReadValue(kPath, "Name");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    // 27 bytes: the 26 characters plus the zero byte.
    EXPECT_EQ(stored.data, std::string("C:\\Users\\me\\VantrelLog.txt\0", 27));
    EXPECT_STREQ(key.ReadWriteString("Name", nullptr), "C:\\Users\\me\\VantrelLog.txt");

    EXPECT_EQ(key.ReadWriteString("Name", ""), RegTextBuf);
    EXPECT_EQ(ReadValue(kPath, "Name").data, std::string(1, '\0'));
    const char* empty = key.ReadWriteString("Name", nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(key.key_handle, nullptr);
}

TEST_F(RegistryKeyTest, TextsOfUpTo255CharactersReadBackWhole)
{
    ASSERT_EQ(key.Create(), ERROR_SUCCESS);
    key.Close();
    std::string longest(255, 'x');
    // 255 characters plus the zero byte come to 256 bytes, the most a read gives back whole.
    EXPECT_EQ(key.ReadWriteString("Name", longest.c_str()), RegTextBuf);
    ASSERT_NE(key.ReadWriteString("Name", nullptr), nullptr);
    EXPECT_EQ(std::string(RegTextBuf), longest);

    std::string tooLong(256, 'y');
    // A longer text is still written whole, 256 characters plus the zero byte, which is 257 bytes;
    // reading it back fails and returns null.
    EXPECT_EQ(key.ReadWriteString("Name", tooLong.c_str()), RegTextBuf);  // stored whole
    EXPECT_EQ(ReadValue(kPath, "Name").data.size(), 257u);
    EXPECT_EQ(key.ReadWriteString("Name", nullptr), nullptr);
    EXPECT_EQ(key.key_handle, nullptr);

    // Data without a zero byte ends the text where it ends; data that fills
    // the whole buffer without one is a text too long to read.
    WriteValue(kPath, "Name", REG_BINARY, std::string(10, 'z'));
    ASSERT_NE(key.ReadWriteString("Name", nullptr), nullptr);
    EXPECT_EQ(std::string(RegTextBuf), std::string(10, 'z'));
    WriteValue(kPath, "Name", REG_BINARY, std::string(256, 'z'));
    EXPECT_EQ(key.ReadWriteString("Name", nullptr), nullptr);
}

TEST_F(RegistryKeyTest, AKeyThatRefusesWritesFailsEveryOperation)
{
    ASSERT_EQ(key.Create(), ERROR_SUCCESS);
    key.Close();
    WriteDword(kPath, "Number", 5);
    WriteText(kPath, "Name", "kept");
    DenyWrites(kPath);

    // With writes denied, Open fails too, because it asks for write access.
    EXPECT_EQ(key.Open(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.key_handle, nullptr);
    EXPECT_EQ(key.Create(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.key_handle, nullptr);
    // Full access is asked for reads too, so the values cannot be read either.
    EXPECT_EQ(key.ReadWriteDword("Number", kNoValue), kNoValue);
    EXPECT_EQ(key.ReadWriteDword("Number", 6), kNoValue);
    EXPECT_EQ(key.ReadWriteString("Name", nullptr), nullptr);
    EXPECT_EQ(key.ReadWriteString("Name", "changed"), nullptr);
    // The planted values are unchanged, so none of the failed writes touched the key.
    EXPECT_EQ(ReadValue(kPath, "Number").Dword(), 5u);
    EXPECT_EQ(ReadValue(kPath, "Name").data, std::string("kept\0", 5));
}

}  // namespace

// The fixture of the end-to-end tests: each test starts from the program's
// default settings and leaves them so, and leaves no working folder behind.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Driver.h"
#include "Fixture.h"
#include "Names.h"
#include "Registry.h"
#include "resource.h"

class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        e2e::RestoreDefaultSettings();
        ::RemoveDirectoryA(WorkingFolder().c_str());
    }
    void TearDown() override
    {
        e2e::RestoreDefaultSettings();
        EmptyFolder(WorkingFolder());
        ::RemoveDirectoryA(WorkingFolder().c_str());
    }

    static std::string Environment(const char* name)
    {
        char value[MAX_PATH] = "";
        ::GetEnvironmentVariableA(name, value, sizeof value);
        return value;
    }
    // Where files of drive C: are shredded.
    static std::string WorkingFolder() { return Environment("APPDATA") + "\\Shredder"; }
    // The window's size for the stored height in the test prefix, whose
    // screen has 96 dpi (the other resolutions are the unit tests' part).
    static SIZE ExpectedSize(int storedHeight) { return {600, storedHeight == 325 ? 325 : 554}; }
    static SIZE Size(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }
};

// Runs on D:, a drive of the test's own, emptied from Linux before and after
// each test, with the questions off unless a test asks for them.
class DriveTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(EmptyTestDriveFromLinux("D:")) << "D: is no drive of the test rig's: nothing is touched";
        WriteDword(e2e::kSettingsKey, "CheckFiles", 0);
        WriteDword(e2e::kSettingsKey, "CheckFolders", 0);
    }
    void TearDown() override
    {
        EmptyTestDriveFromLinux("D:");
        ProgramTest::TearDown();
    }
};

// Drive C:'s working folder at its root, which tests on C: make and remove.
const char kCRoot[] = "C:\\Shredder";

// Runs on D: and in a folder of the test's own on C: (root, emptied before
// and removed after each test, as is C:'s working folder at the root);
// APPDATA, which runs on C: may be given, is put back after each.
class CFolderTest : public DriveTest {
protected:
    explicit CFolderTest(const std::string& root) : root_(root) {}
    void SetUp() override
    {
        DriveTest::SetUp();
        ASSERT_EQ(root_.compare(0, 3, "C:\\"), 0) << root_;
        // Drive C: is the test prefix's own: a run ended by a timeout may
        // have left its root working folder.
        RemoveTreeFromLinux(kCRoot);
        EmptyFolder(root_);
        previousAppData = Environment("APPDATA");
    }
    void TearDown() override
    {
        ::SetEnvironmentVariableA("APPDATA", previousAppData.c_str());
        // A run that nested folders past MAX_PATH left what only Linux removes.
        RemoveTreeFromLinux(kCRoot);
        RemoveTreeFromLinux(root_);
        DriveTest::TearDown();
    }

    std::string previousAppData;

private:
    const std::string root_;
};

// The exit status of a run that shows no box but the one expected, which is
// answered with OK; STILL_ACTIVE, with a failure for each window it waits on,
// when it does not end by itself.
inline DWORD RunToItsEnd(e2e::Vantrel& program, const char* box, DWORD timeoutMs = 60000)
{
    if (box != nullptr) {
        EXPECT_NE(program.AnswerBox(box, IDOK), "") << "no box " << box;
        e2e::WaitUntil([&] {
            std::vector<std::string> windows = program.OtherWindows();
            return std::find(windows.begin(), windows.end(), box) == windows.end();
        });
    }
    e2e::WaitUntil([&] { return program.WaitForExit(0) != STILL_ACTIVE || !program.OtherWindows().empty(); },
                   timeoutMs);
    for (const std::string& title : program.OtherWindows())
        ADD_FAILURE() << "the run waits on its window \"" << title << "\"";
    return program.WaitForExit(0);
}


// Every entry of the places a run on D: and C: may reach, by a key for the
// place and the path below it: D: ("D:"), the test's folder on C: ("T"), and
// C:'s working folder at the root (its own path, itself included).
inline DriveContent DAndTestFolder(const std::string& testRoot)
{
    DriveContent all;
    AddContentBelow(all, "D:", "D:");
    AddContentBelow(all, "T", testRoot);
    if (Exists(kCRoot)) {
        all[kCRoot] = "<folder>";
        AddContentBelow(all, kCRoot, kCRoot);
    }
    return all;
}

// text with every what in it replaced by with.
inline std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::string::size_type at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

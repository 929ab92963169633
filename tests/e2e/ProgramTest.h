// The fixture of the end-to-end tests: each test starts from the program's
// default settings and leaves them so, and leaves no working folder behind.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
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

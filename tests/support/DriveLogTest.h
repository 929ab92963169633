// The fixture of the engine's tests on D:, a drive of the rig's own
// (tests/CMakeLists.txt maps it), emptied before each test, with the event
// log read from a folder of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Fixture.h"

class DriveLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EmptyTestDrive("D:")) << "D: is no drive of the test rig's: nothing is touched";
        log.reset(new EventLogCapture(TestFolder("drive-log")));
    }
    void TearDown() override { log.reset(); }
    static void MakeFolder(const std::string& path) { ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)); }

    std::unique_ptr<EventLogCapture> log;
};

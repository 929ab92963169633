// The fixture of the end-to-end tests: each test starts from the program's
// default settings and leaves them so, and leaves no working folder behind.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include "Driver.h"
#include "Fixture.h"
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
    // The window's size for the stored height at this resolution, from the
    // table of fixed layouts, proportional for a resolution without a row.
    static SIZE ExpectedSize(int dpi, int storedHeight)
    {
        const struct {
            int dpi, width, withOptions, withoutOptions;
        } layouts[] = {{72, 600, 545, 318}, {96, 600, 554, 325}, {120, 798, 680, 398},
                       {144, 997, 845, 494}, {192, 1200, 1085, 600}};
        for (const auto& row : layouts)
            if (row.dpi == dpi)
                return {row.width, storedHeight == 325 ? row.withoutOptions : row.withOptions};
        return {dpi * 600 / 96, storedHeight * dpi / 96};
    }
    static SIZE Size(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }
};

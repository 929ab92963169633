// Entry of every test program.
#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv)
{
    // A crash must end the test, not wait at a system error box.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

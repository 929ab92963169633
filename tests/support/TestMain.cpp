// Entry of every test program.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace {

// An exception that nothing can catch (out of a destructor, or on a thread of
// a fixture's) ends the program here, naming the test and the exception's
// type, where the runtime would end it without a word. No rethrow to read
// its message: inside the unwinder that ends the program on the spot.
[[noreturn]] void ReportTermination()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::type_info* type = abi::__cxa_current_exception_type();
    int status = 0;
    char* typeName = type != nullptr ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
    printf("\nTerminated in %s.%s by %s\n", test != nullptr ? test->test_suite_name() : "",
            test != nullptr ? test->name() : "(no test)",
            typeName != nullptr ? typeName : type != nullptr ? type->name() : "no exception");
    fflush(stdout);
    fflush(stderr);
    _exit(3);
}

}  // namespace

int main(int argc, char** argv)
{
    // A crash must end the test, not wait at a system error box.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    std::set_terminate(ReportTermination);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

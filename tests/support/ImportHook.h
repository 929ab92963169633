// Replaces a function that the test program imports from a DLL, by patching
// the program's import address table, so a test can see calls into the system
// (beeps, for one) that leave no other trace.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// Returns the function that was imported before, or null when the program
// imports no function of that name.
void* HookImport(const char* functionName, void* replacement);

// Counts MessageBeep calls while it lives, and writes each one to stderr as
// "MessageBeep(<type>)" so that a death test can see the beep of its child.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    BeepRecorder(const BeepRecorder&) = delete;
    BeepRecorder& operator=(const BeepRecorder&) = delete;
    int Count() const;
    UINT LastType() const;
};

// Notes every thread that asks for a critical section while it lives
// (CCriticalSection::Lock calls EnterCriticalSection through the program's
// import table): a test that holds a lock learns that a thread has come to
// wait for it.
class LockAskRecorder {
public:
    LockAskRecorder();
    ~LockAskRecorder();
    LockAskRecorder(const LockAskRecorder&) = delete;
    LockAskRecorder& operator=(const LockAskRecorder&) = delete;
    bool Installed() const;
    bool AskedBy(DWORD threadId) const;
};

// Records, while it lives, the path of every call of the program that
// reaches a file or folder by its name: an open, an attribute query or
// change, a rename (both names), a delete, a folder made or removed, a
// search. Paths of the A calls as given (the program's code page is UTF-8),
// of the W calls in UTF-8. One recorder at a time.
class NamedCallRecorder {
public:
    NamedCallRecorder();
    ~NamedCallRecorder();
    NamedCallRecorder(const NamedCallRecorder&) = delete;
    NamedCallRecorder& operator=(const NamedCallRecorder&) = delete;
    std::vector<std::string> Paths() const;
};

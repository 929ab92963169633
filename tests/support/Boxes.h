// Answers the message boxes that a test expects, from a thread of its own, so
// that no box ever hangs a test run, and records every box it saw.
#pragma once
#include <windows.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "EventLog.h"

struct SeenBox {
    std::string title;
    std::string text;
    int answer;
    bool expected;
    int defaultButton;  // the button drawn as the default one, which Enter presses; 0 for none
};

class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Boxes with this title get this button (IDOK, IDYES, IDNO, IDCANCEL ...);
    // before is run on the answering thread while the box is still up.
    void Answer(const std::string& title, int button, std::function<void()> before = {});
    // Every box seen so far, in order. A box nobody expected is closed after a
    // grace period and recorded with expected = false.
    std::vector<SeenBox> Seen();
    std::vector<SeenBox> Unexpected();
    // Waits until count boxes have been seen; false on timeout.
    bool WaitForBoxes(size_t count, DWORD timeoutMs = 10000);

private:
    void Watch();
    std::mutex mutex_;
    struct Rule {
        std::string title;
        int button;
        std::function<void()> before;
    };
    std::vector<Rule> rules_;
    std::vector<SeenBox> seen_;
    std::vector<HWND> answered_;
    bool stop_ = false;
    std::thread thread_;
};

// Keeps handling this thread's messages until done() is true; false on timeout.
// It stands for the program's message loop: an exit that another thread asked
// for is carried out here.
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs = 20000)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        EndProgramIfAsked();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Handles this thread's messages until the window's timer id fires, taking
// its WM_TIMER away; the tick count when it fired, 0 on timeout.
inline DWORD WaitForTimer(HWND window, UINT_PTR id, DWORD timeoutMs)
{
    DWORD fired = 0;
    PumpUntil([&] {
        MSG msg;
        if (::PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == id)
            fired = ::GetTickCount();
        return fired != 0;
    }, timeoutMs);
    return fired;
}

// Runs job on a thread of its own, as the program runs its jobs, while this
// thread keeps handling the messages that the job sends to the dialog.
void RunOnWorker(const std::function<void()>& job);

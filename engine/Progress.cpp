#include "Progress.h"
#include <cstdio>
#include <string>
#include "VantrelDlg.h"
#include "afxsync.h"
#include "afxthread.h"

std::atomic<int64_t> BytesDone{0};
std::atomic<int64_t> BytesTotal{0};
// 1 from the start, so a display before the start-up sets it divides by 1.
std::atomic<int32_t> ProgressScale{1};
std::atomic<int32_t> ProgressPermille{0};

namespace {

const int32_t kMaxScale = 1000000000;

// The count that the display is to end on. Display threads run in no fixed
// order; each only raises this count, and a sender that finds it changed
// after its sends sends again, so the last update sent always shows the
// latest count: the bar never ends on an older block's count, nor below the
// job's final display when a display thread runs after it.
std::atomic<int64_t> DisplayCount{0};

// Taken while a display thread reads BytesDone and raises the count from it,
// and while a new job resets BytesDone: a thread left over from the previous
// job can then never raise the new job's count to the old job's bytes.
CCriticalSection& CountLock()
{
    static CCriticalSection lock;
    return lock;
}

void Send(int64_t done)
{
    int32_t scale = ProgressScale.load();
    int64_t total = BytesTotal.load();
    int32_t permille = 0;
    if (total >= 1) {
        // done * 1000 would overflow only for counts beyond 9 petabytes.
        int64_t ratio = done <= INT64_MAX / 1000
                            ? done * 1000 / total
                            : static_cast<int64_t>(static_cast<long double>(done) * 1000 / total);
        permille = ratio > 998 ? 1000 : static_cast<int32_t>(ratio);
    }
    ProgressPermille.store(permille);
    theDlg.progress_bar.SetPos(static_cast<int32_t>(done / scale));
    char text[8];
    snprintf(text, sizeof text, "%d.%d%%", permille / 10, permille % 10);
    theDlg.SetDlgItemText(IDC_PERCENT, text);
}

void Display()
{
    for (;;) {
        int64_t done = DisplayCount.load();
        Send(done);
        if (DisplayCount.load() == done)
            return;
    }
}

// Raised by the block that wakes the display thread, lowered by the thread
// before it reads the count: the blocks in between need not wake it again.
std::atomic<bool> WakePending{false};

// The display's pace: an eye sees no more, and every update of the dialog
// costs Wine a dozen calls into its server, as does each wake of the thread;
// at a block's pace the job paid them for every block.
const DWORD kDisplayPauseMs = 50;

// The name of the file at hand. Sent to the dialog by the job itself when
// the last name went a pause ago or more, else by the display thread when it
// wakes next; like the count, a sender that finds the name changed after its
// send sends again, so the name shown last is always the latest.
struct FileName {
    CCriticalSection lock;
    std::string text;        // under lock
    uint64_t number = 0;     // under lock: raised with every new name
    std::atomic<uint64_t> sent{0};
    std::atomic<ULONGLONG> sentAt{0};
};

FileName& CurrentFile()
{
    // Never destroyed: the display thread may still send while the program ends.
    static FileName* name = new FileName;
    return *name;
}

void SendFileName()
{
    FileName& name = CurrentFile();
    for (;;) {
        std::string text;
        uint64_t number;
        {
            CSingleLock hold(name.lock);
            text = name.text;
            number = name.number;
        }
        theDlg.SetDlgItemText(IDC_CURRENT_FILE, text.c_str());
        name.sent.store(number);
        name.sentAt.store(::GetTickCount64());
        CSingleLock hold(name.lock);
        if (name.number == number)
            return;
    }
}

void SetFileName(const char* text)
{
    FileName& name = CurrentFile();
    CSingleLock hold(name.lock);
    name.text = text != nullptr ? text : "";
    ++name.number;
}

bool FileNameSent()
{
    FileName& name = CurrentFile();
    CSingleLock hold(name.lock);
    return name.number == name.sent.load();
}

// Shows the latest count and file name each time a job wakes it, at most
// once a pause; several blocks counted meanwhile are shown at once, with the
// latest count.
UINT DisplayLoop(LPVOID wake)
{
    for (;;) {
        ::WaitForSingleObject(static_cast<HANDLE>(wake), INFINITE);
        WakePending.store(false);
        ProgressThread(&BytesDone);
        if (!FileNameSent())
            SendFileName();
        ::Sleep(kDisplayPauseMs);
    }
}

HANDLE StartDisplayThread()
{
    HANDLE wake = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (wake != nullptr && AfxBeginThread(DisplayLoop, wake) == nullptr) {
        ::CloseHandle(wake);
        wake = nullptr;
    }
    return wake;
}

// One display thread serves every block and name. Starting a thread per
// block, as a thread is cheap on Windows, costs several milliseconds each
// under Wine, more than writing a block to a fast disk: the job would spend
// more time starting threads than shredding. False when no thread runs.
bool WakeDisplay()
{
    static HANDLE wake = StartDisplayThread();
    if (wake == nullptr)
        return false;
    if (!WakePending.exchange(true))
        ::SetEvent(wake);
    return true;
}

}  // namespace

void ProgressInit()
{
    int64_t total = BytesTotal.load();
    int32_t scale = 1;
    if (total > INT32_MAX) {
        scale = 10;
        while (total / scale > INT32_MAX && scale < kMaxScale)
            scale *= 10;
    }
    ProgressScale.store(scale);
    ProgressShow(0);
    // A total beyond what the largest scale brings into range, or a negative
    // one (a length that could not be read), still gives a valid range.
    int64_t high = total / scale;
    if (high > INT32_MAX)
        high = INT32_MAX;
    if (high < 0)
        high = 0;
    theDlg.progress_bar.SetRange32(0, static_cast<int32_t>(high));
}

void ProgressShow(int64_t done)
{
    // A count above done goes too: a display thread that wakes late for the
    // blocks before (it pauses between displays) must not show them over a
    // new request's 0.
    {
        CSingleLock hold(CountLock());
        if (BytesDone.load() > done)
            BytesDone.store(done);
        DisplayCount.store(done);
    }
    Display();
}

void ProgressAdd(int64_t bytes)
{
    BytesDone += bytes;
    WakeDisplay();
}

void ShowCurrentFile(const char* name)
{
    SetFileName(name);
    if (::GetTickCount64() - CurrentFile().sentAt.load() < kDisplayPauseMs && WakeDisplay())
        return;
    SendFileName();
}

void ShowCurrentFileNow(const char* name)
{
    SetFileName(name);
    SendFileName();
}

UINT ProgressThread(LPVOID)
{
    {
        CSingleLock hold(CountLock());
        int64_t done = BytesDone.load();
        int64_t shown = DisplayCount.load();
        while (shown < done && !DisplayCount.compare_exchange_weak(shown, done)) {
        }
    }
    Display();
    return 0;
}

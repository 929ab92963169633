/*
 * Answers message boxes for tests. A background thread started by BoxAnswerer polls this process's
 * visible, owned dialogs every 15 ms and clicks the button of the first rule whose title matches.
 * A box that no rule matches is closed once it has stayed more than three seconds. Rules, the
 * record of seen boxes, the answered handles and the stop flag are shared with the test thread
 * under mutex_. RunOnWorker runs a job on a second thread while the caller waits in PumpUntil.
 */
#include "Boxes.h"
#include <algorithm>
#include <atomic>

namespace {

const int kMessageBoxTextId = 0xFFFF;
// How long an unmatched box is left alone, giving the test time to register a rule.
const DWORD kGraceMs = 3000;

struct Candidate {
    HWND box;
    std::string title;
    std::string text;
    int defaultButton;
};

// The push button drawn as the default one: Enter presses it.
BOOL CALLBACK FindDefaultButton(HWND child, LPARAM param)
{
    // BS_TYPEMASK isolates the button type; returning FALSE stops the enumeration at the first
    // default button.
    if ((::GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
        return TRUE;
    *reinterpret_cast<int*>(param) = ::GetDlgCtrlID(child);
    return FALSE;
}

BOOL CALLBACK CollectBox(HWND window, LPARAM param)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // Windows of other processes, and hidden ones, are passed over; TRUE keeps the enumeration
    // going.
    if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window))
        return TRUE;
    char className[32];
    if (::GetClassNameA(window, className, sizeof className) == 0 || strcmp(className, "#32770") != 0)
        return TRUE;
    // A message box is an owned dialog with its text in the static 0xFFFF.
    HWND text = ::GetDlgItem(window, kMessageBoxTextId);
    if (text == nullptr || ::GetWindow(window, GW_OWNER) == nullptr)
        return TRUE;
    Candidate candidate;
    candidate.box = window;
    char buffer[2048];
    ::GetWindowTextA(window, buffer, sizeof buffer);
    candidate.title = buffer;
    ::GetWindowTextA(text, buffer, sizeof buffer);
    candidate.text = buffer;
    // Stays 0 when no child is a default push button.
    candidate.defaultButton = 0;
    ::EnumChildWindows(window, &FindDefaultButton, reinterpret_cast<LPARAM>(&candidate.defaultButton));
    reinterpret_cast<std::vector<Candidate>*>(param)->push_back(candidate);
    return TRUE;
}

// Posted rather than sent, so the watcher never waits on the box's own thread.
void Press(HWND box, int button)
{
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

}  // namespace

BoxAnswerer::BoxAnswerer() : thread_(&BoxAnswerer::Watch, this) {}

// stop_ is set under the lock. Watch checks it at the top and end of each pass, so join returns
// within one pass plus a sleep.
BoxAnswerer::~BoxAnswerer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    thread_.join();
}

// Titles match exactly, and the earliest matching rule wins. before runs on the watcher thread
// with mutex_ held, so it must not call Answer, Seen, Unexpected or WaitForBoxes.
void BoxAnswerer::Answer(const std::string& title, int button, std::function<void()> before)
{
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back({title, button, std::move(before)});
}

std::vector<SeenBox> BoxAnswerer::Seen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<SeenBox> BoxAnswerer::Unexpected()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SeenBox> result;
    for (const SeenBox& box : seen_)
        if (!box.expected)
            result.push_back(box);
    return result;
}

// Counts every recorded box, expected or not.
bool BoxAnswerer::WaitForBoxes(size_t count, DWORD timeoutMs)
{
    return PumpUntil([&] {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size() >= count;
    }, timeoutMs);
}

void BoxAnswerer::Watch()
{
    // First sighting time of each unmatched box; private to this thread, so it needs no lock.
    std::vector<std::pair<HWND, DWORD>> firstSeen;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        std::vector<Candidate> boxes;
        ::EnumWindows(&CollectBox, reinterpret_cast<LPARAM>(&boxes));
        for (const Candidate& candidate : boxes) {
            std::lock_guard<std::mutex> lock(mutex_);
            // A box already pressed may still be on screen; it is not answered twice.
            if (std::find(answered_.begin(), answered_.end(), candidate.box) != answered_.end())
                continue;
            auto rule = std::find_if(rules_.begin(), rules_.end(),
                                     [&](const Rule& r) { return r.title == candidate.title; });
            if (rule != rules_.end()) {
                // Recorded before the press, so Seen lists it even if the box closes at once.
                seen_.push_back({candidate.title, candidate.text, rule->button, true, candidate.defaultButton});
                answered_.push_back(candidate.box);
                if (rule->before)
                    rule->before();
                Press(candidate.box, rule->button);
                continue;
            }
            auto first = std::find_if(firstSeen.begin(), firstSeen.end(),
                                      [&](const std::pair<HWND, DWORD>& f) { return f.first == candidate.box; });
            // The first sighting starts the clock. With unsigned ticks, a box first seen at 10000
            // and seen again at 13016 gives 3016, above 3000, so it is closed.
            if (first == firstSeen.end()) {
                firstSeen.emplace_back(candidate.box, ::GetTickCount());
            } else if (::GetTickCount() - first->second > kGraceMs) {
                // Nobody expected it: close it whatever its buttons are.
                seen_.push_back({candidate.title, candidate.text, IDCANCEL, false, candidate.defaultButton});
                answered_.push_back(candidate.box);
                Press(candidate.box, IDCANCEL);
                Press(candidate.box, IDNO);
                Press(candidate.box, IDOK);
            }
        }
        // A closed box's handle may come back for a new box.
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.erase(std::remove_if(answered_.begin(), answered_.end(),
                                       [](HWND box) { return !::IsWindow(box); }),
                        answered_.end());
        if (stop_)
            return;
        ::Sleep(15);
    }
}

// done and job are captured by reference; the join before return keeps them alive for the whole
// life of the worker.
void RunOnWorker(const std::function<void()>& job)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        job();
        done = true;
    });
    PumpUntil([&] { return done.load(); }, INFINITE);
    worker.join();
}

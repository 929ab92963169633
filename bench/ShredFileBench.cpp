// Shreds one file through the file job with fixed options (3 passes of
// "Zeros", no standards, no question, no logs) and exits: the program that
// tools/benchmark times, start to end, against the device's own limit.
//   ShredFileBench PATH
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <thread>
#include "FileJob.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "WritePatterns.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: ShredFileBench PATH\n");
        return 2;
    }
    // The dialog loads the settings as it starts; the benchmark's own options
    // are set after it.
    SettingsKey = new CRegistryKey("Software\\Kestov\\Vantrel", HKEY_CURRENT_USER);
    theDlg.Create(IDD_MAIN_DIALOG, nullptr);
    theDlg.check_files = 0;
    theDlg.check_log = 0;
    theDlg.check_dod_sanitize = theDlg.check_nsa = theDlg.check_doe = 0;
    theDlg.num_writes = 3;
    theDlg.write_pattern = WP_ZEROS;
    // As in the program, the job runs on a worker thread while this thread
    // handles the progress display's messages.
    std::atomic<bool> done{false};
    DWORD ui = ::GetCurrentThreadId();
    std::thread job([&] {
        ShredFile(argv[1]);
        done = true;
        ::PostThreadMessageA(ui, WM_NULL, 0, 0);
    });
    while (!done) {
        MSG msg;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    job.join();
    return ::GetFileAttributesA(argv[1]) == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}

// Runs one shredding job with fixed options (Zeros, no standards, no question,
// no logs), prints the job's own time in milliseconds and exits: the program
// that tools/benchmark times against ShredFloor, the same work's system calls
// alone, and against dd.
//   ShredBench file PATH PASSES      the file job
//   ShredBench folder PATH PASSES    the folder job
//   ShredBench disk LETTER PASSES    the free-space job; its confirmation is answered OK
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include "DiskShred.h"
#include "FileJob.h"
#include "FolderShred.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"
#include "WritePatterns.h"

int main(int argc, char** argv)
{
    std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "file" && mode != "folder" && mode != "disk") {
        fprintf(stderr, "usage: ShredBench file|folder|disk PATH|LETTER PASSES\n");
        return 2;
    }
    std::string target = argv[2];
    // The dialog loads the stored settings; the job's options are then set
    // whatever they were.
    SettingsKey = new CRegistryKey("Software\\Kestov\\Vantrel", HKEY_CURRENT_USER);
    theDlg.Create(IDD_MAIN_DIALOG, nullptr);
    theDlg.check_files = theDlg.check_folders = theDlg.check_log = 0;
    theDlg.check_dod_sanitize = theDlg.check_nsa = theDlg.check_doe = 0;
    theDlg.num_writes = atoi(argv[3]);
    theDlg.write_pattern = WP_ZEROS;
    // As in the program, the job runs on a worker thread while this thread
    // handles the progress display's messages.
    std::atomic<bool> done{false};
    DWORD ui = ::GetCurrentThreadId();
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    std::thread job([&] {
        ::QueryPerformanceCounter(&start);
        if (mode == "file")
            ShredFile(target.c_str());
        else if (mode == "folder")
            ShredFolder(target.c_str());
        else
            ShredDisk(target[0]);
        ::QueryPerformanceCounter(&end);
        done = true;
        ::PostThreadMessageA(ui, WM_NULL, 0, 0);
    });
    std::thread answer([&] {
        while (mode == "disk" && !done) {
            HWND box = ::FindWindowA("#32770", "Confirm Disk Shred");
            if (box != nullptr) {
                ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return;
            }
            ::Sleep(1);
        }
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
    answer.join();
    printf("%.1f\n",
           static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
    std::string gone = mode == "disk" ? target.substr(0, 1) + ":\\Vantrel X Freespace" : target;
    return ::GetFileAttributesA(gone.c_str()) == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}

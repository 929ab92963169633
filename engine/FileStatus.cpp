#include "FileStatus.h"
#include "EventLog.h"

void SetFileStatus(const char* path, CFileStatus status)
{
    // No critical-error box of the system's own for a drive that is not ready:
    // the failure is ours to show.
    UINT previousMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    try {
        CFile::SetStatus(path, status);
    } catch (const CFileException& e) {
        ShowDiskInaccessible(path, &e);
        ExitProgram(-1);
    } catch (...) {
        MsgBoxPrint("Unknown Error");
        ExitProgram(-1);
    }
    ::SetErrorMode(previousMode);
}

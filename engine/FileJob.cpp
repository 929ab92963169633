#include "FileJob.h"
#include <cstring>
#include <string>
#include "ActivityLog.h"
#include "EventLog.h"
#include "FileShred.h"
#include "FolderListing.h"
#include "JobLock.h"
#include "Paths.h"
#include "Progress.h"
#include "Quellnook.h"
#include "VantrelDlg.h"
#include "WorkingFolder.h"

bool NewLogPending = false;

void ShredOldLog(const char* logName)
{
    if (logName == nullptr || logName[0] == '\0')
        return;
    // No request named it: a run's status tells only of what it was given.
    CUncountedLeft uncounted;
    // Only a plain file is the previous log: a search would take a wildcard
    // as a pattern, and the job would move a folder away and never shred it.
    bool exact = IsExactPath(logName) != FALSE;
    DWORD attributes = exact ? ::GetFileAttributesA(logName) : INVALID_FILE_ATTRIBUTES;
    if (exact && attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (!exact || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ReportError("Warning: activity log \"%s\" is not a plain file - left alone", logName);
        return;
    }
    // The same guard as for any file the user names.
    if (isInQuellnook(logName)) {
        ReportLeft("Warning: activity log \"%s\" is in a Quellnook folder - left alone", logName);
        return;
    }
    TargPathCreate(logName);
    // All of it: a log of a long run holds more than one block.
    ProcessFile(logName, GetFileLength(logName), CallerOldLog);
    TargPathRemove();
    TargPath[0] = '\0';
}

void LogStart()
{
    if (theDlg.check_log == 0)
        return;
    CString logName = theDlg.LogFilename();
    if (logName.IsEmpty())
        return;
    if (NewLogPending)
        ShredOldLog(logName);
    LogOpen();
    LogSettings();
    NewLogPending = false;
}

void ShredFile(const char* path)
{
    if (path == nullptr)
        return;
    CJobLock job;
    // A file's path never ends in a separator: "D:\req\" opens the folder req.
    if (!IsExactPath(path) || strchr("\\/", path[strlen(path) - 1]) != nullptr) {
        ReportNotFound(path);
        return;
    }
    // A refusal leaves what was asked for: the box says why.
    if (isInQuellnook(path)) {
        CountLeft();
        ShowMessage("Quellnook", MB_OK | MB_ICONWARNING,
                    "The item, %s, cannot be shredded because it is in a Quellnook folder. "
                    "To shred this item, move it out of the Quellnook folder.", path);
        return;
    }
    LogStart();
    TargPathCreate(path);
    int64_t length = GetFileLength(path);
    BytesTotal = length >= 1 ? length : 1;
    ProgressInit();
    ProcessFile(path, BytesTotal, 0);
    TargPathRemove();
    ProgressShow(BytesTotal);
    LogClose();
}

UINT ShredFileThread(LPVOID param)
{
    std::string path = param != nullptr ? static_cast<const char*>(param) : "";
    ShredFile(path.c_str());
    theDlg.EnableControls(TRUE);
    return 0;
}

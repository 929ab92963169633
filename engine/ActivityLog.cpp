#include "ActivityLog.h"
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>
#include "EventLog.h"
#include "FolderListing.h"
#include "NameList.h"
#include "Paths.h"
#include "VantrelDlg.h"
#include "WritePatterns.h"
#include "afxfilefind.h"

FILE* ActivityLog = nullptr;
char LogLine[256] = "";

const char* const WritePatternLabels[6] = {
    "0x????", "0x????", "0x0000", "0x1111", "0x5555", "0xAAAA",
};

namespace {
const size_t kMaxLine = 255;  // characters of a line, its line end included
const char kElision[] = "...";

// A file as the system tells it from every other, whatever name opened it:
// its volume and its number there.
struct FileIdentity {
    DWORD volume, high, low;
};

bool IdentifyFile(const char* path, FileIdentity& id)
{
    HANDLE handle = ::CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool known = ::GetFileInformationByHandle(handle, &info) != FALSE;
    ::CloseHandle(handle);
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

// The name under which the log's folder stores it, for the log name it was
// looked up for: found once for a name, and again after each open of the log,
// which may have made a new file. Only the job that holds the job lock uses it.
std::string StoredLogFor;
std::string StoredLogName;

const std::string& StoredLog(const char* logName)
{
    if (StoredLogFor != logName) {
        StoredLogName.clear();
        CFileFind found;
        if (FindEntry(logName, found))
            StoredLogName = found.GetFileName().GetString();
        StoredLogFor = logName;
    }
    return StoredLogName;
}
}  // namespace

FILE* LogOpen()
{
    if (ActivityLog != nullptr)
        return ActivityLog;
    if (theDlg.check_log == 0)
        return nullptr;
    CString name = theDlg.LogFilename();
    if (name.IsEmpty())
        return nullptr;
    // A name Windows keeps for a device would open the device, and one whose
    // trailing dot the system drops another file.
    if (!IsExactPath(name)) {
        ReportError("Warning: activity log \"%s\" is no file's exact name - not opened", name.GetString());
        return nullptr;
    }
    // Text mode: each line ends with CR LF on disk.
    ActivityLog = fopen(name, "a");
    if (ActivityLog == nullptr)
        return nullptr;
    StoredLogFor.clear();
    LogWrite("Log opened");
    return ActivityLog;
}

int LogWrite(const char* text)
{
    if (ActivityLog == nullptr) {
        ReportError("Activity Log not open - write attempted (not an error)");
        return 0;
    }
    char stamp[64] = "";
    time_t now = time(nullptr);
    if (const tm* local = localtime(&now))
        strftime(stamp, sizeof stamp, "%Y %B %d - %H:%M:%S", local);

    char line[kMaxLine + 1];
    size_t room = kMaxLine - strlen(stamp) - strlen(" - ") - strlen("\n");
    size_t length = strlen(text);
    if (length <= room) {
        snprintf(line, sizeof line, "%s - %s\n", stamp, text);
    } else {
        // Keep the head (what the line reports) and the tail (a path's file
        // name) of a text that does not fit.
        size_t kept = room - strlen(kElision);
        int head = static_cast<int>(kept / 2);
        int tail = static_cast<int>(kept - kept / 2);
        snprintf(line, sizeof line, "%s - %.*s%s%.*s\n", stamp, head, text, kElision, tail,
                 text + length - tail);
    }
    fputs(line, ActivityLog);
    fflush(ActivityLog);
    return static_cast<int>(strlen(line));
}

int LogPrint(const char* format, ...)
{
    char line[sizeof LogLine + MAX_PATH];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    snprintf(LogLine, sizeof LogLine, "%s", line);
    return LogWrite(line);
}

void LogClose()
{
    if (ActivityLog == nullptr)
        return;
    LogWrite("Log closed");
    fclose(ActivityLog);
    ActivityLog = nullptr;
}

void LogSettings()
{
    LogOpen();
    char text[kMaxLine + 1];
    snprintf(text, sizeof text, "Settings: Number of Writes: %s, Write Pattern: %s",
             theDlg.NumWritesText().GetString(), theDlg.WritePatternText().GetString());
    LogWrite(text);

    snprintf(text, sizeof text, "Government Standards: Dod 5220 Clear%s%s%s",
             theDlg.check_dod_sanitize ? ", Dod Sanitize" : "", theDlg.check_nsa ? ", Nsa" : "",
             theDlg.check_doe ? ", DoE (Random, Random, DoE Final Pattern)" : "");
    LogWrite(text);

    if (theDlg.check_doe) {
        WritePatternType type = FinalDoePatternType();
        const char* label = type >= 0 && type < 6 ? WritePatternLabels[type] : "0x????";
        snprintf(text, sizeof text, "DoE Final Pattern: %s (%s)", WritePatterns.TextOfValue(type), label);
        LogWrite(text);
    }
}

bool IsActiveLog(const char* path, const char* storedName)
{
    if (theDlg.check_log == 0)
        return false;
    CString logName = theDlg.LogFilename();
    if (logName.IsEmpty())
        return false;
    if (strcmp(path, logName) == 0)
        return true;
    // Every spelling of the log's path leads to the name its folder stores:
    // only a file stored under that name (letter case aside) is opened, and
    // the two files decide.
    const std::string& stored = StoredLog(logName);
    if (storedName == nullptr || stored.empty() || ::lstrcmpiA(storedName, stored.c_str()) != 0)
        return false;
    FileIdentity file, log;
    return IdentifyFile(path, file) && IdentifyFile(logName, log) && file.volume == log.volume &&
           file.high == log.high && file.low == log.low;
}

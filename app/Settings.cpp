// The settings: fourteen values of the settings key, the default set, and the
// loading and saving of the main dialog's options by group.
#include <string>
#include "DpiLayout.h"
#include "EventLog.h"
#include "NameList.h"
#include "VantrelApp.h"
#include "VantrelDlg.h"

namespace {

// The same marker asks ReadWriteDword for a read and comes back from it on failure, so a stored
// value equal to it reads here as a failed read.
const int kNoValue = CRegistryKey::NoValue;
// 554, the tall layout with the Options area shown; it is both the default set's Height and the
// fallback when Height cannot be read.
const int kDefaultHeight = kHeightWithOptions;
const char kLogName[] = "VantrelLog.txt";

// What a failed write of a value leads to.
enum FailedWrite {
    kEndProgram,  // the default set, the report, then the end with status -1
    kWriteZero,   // the report, then 0 written under the same name
    // The report alone: the key keeps whatever it held before the failed write.
    kReportOnly,
};

// One value of the settings key: its registry name and the messages given when reading or writing
// it fails.
struct Setting {
    const char* name;
    const char* readFailed;  // null: a failed read is not reported
    const char* writeFailed;
    FailedWrite onFailedWrite;
};

const Setting kOverWrites = {"OverWrites", "Event [1]: cannot write num of writes to Registry",
                             "Fatal Event [1]: cannot write num of writes to Registry", kEndProgram};
const Setting kWritePattern = {"WritePattern", "Event [1]: cannot write write-pattern to Registry",
                               "Fatal Event [1]: cannot write write-pattern to Registry", kEndProgram};
const Setting kFinalDoePattern = {"FinalDoePattern", "Event [1]: cannot write final-doe-pattern to Registry",
                                  "Event [1]: cannot write final-doe-pattern to Registry", kReportOnly};
const Setting kCheckFiles = {"CheckFiles", "Event [2]: cannot get check_files from Registry",
                             "Fatal Event [1]: cannot write check_files to Registry", kEndProgram};
const Setting kCheckFolders = {"CheckFolders", "Event [2]: cannot get check_folders from Registry",
                               "Fatal Event [1]: cannot write check_folders to Registry", kEndProgram};
const Setting kCheckDodSanitize = {"CheckDodSantize", "Event [2]: cannot get check_dod_sanitize from Registry",
                                   "Fatal Event [1]: cannot write check_dod_sanitize to Registry", kEndProgram};
const Setting kCheckNsa = {"CheckNsa", "Event [2]: cannot get check_nsa from Registry",
                           "Fatal Event [1]: cannot write check_nsa to Registry", kEndProgram};
const Setting kCheckDoe = {"CheckDoe", "Event [2]: cannot get check_doe from Registry",
                           "Event [1]: cannot write check_doe to Registry", kWriteZero};
const Setting kCheckLog = {"CheckLog", "Event [2]: cannot get check_log from Registry",
                           "Event [1]: cannot write check_log to Registry", kWriteZero};
// No member and no read message: LoadSaveChecks loads this one by hand and gives no report when
// its read fails.
const Setting kIncludeOrgFnames = {"IncludeOrgFnames", nullptr,
                                   "Event [1]: cannot write include_org fnames to Registry", kWriteZero};
const Setting kLogFilename = {"LogFilename", "Event [2]: cannot read logfilename from Registry",
                              "Fatal Event [1]: cannot write logfilename to Registry", kEndProgram};
const Setting kLogEvents = {"LogEvents", "Event [2]: cannot read LogEvts bool from Registry",
                            "Fatal Event [1]: cannot write LogEvts bool to Registry", kEndProgram};
const Setting kMsgBox = {"MsgBox", "Event [2]: cannot read MsgBox bool from Registry",
                         "Fatal Event [1]: cannot write MsgBox bool to Registry", kEndProgram};
const Setting kHeight = {"Height", "Event [2]: cannot read height from Registry",
                         "Fatal Event [1]: cannot write height to Registry", kEndProgram};

// The check boxes with a member of their own, in the order of their group,
// with the value a failed read falls back to.
struct Check {
    const Setting& setting;
    int CVantrelDlg::*member;
    int fallback;
};
// Load and Save walk this table in order. Every box falls back to 1 except the log box, which
// falls back to 0.
const Check kChecks[] = {
    {kCheckFiles, &CVantrelDlg::check_files, 1},
    {kCheckFolders, &CVantrelDlg::check_folders, 1},
    {kCheckDodSanitize, &CVantrelDlg::check_dod_sanitize, 1},
    {kCheckNsa, &CVantrelDlg::check_nsa, 1},
    {kCheckDoe, &CVantrelDlg::check_doe, 1},
    {kCheckLog, &CVantrelDlg::check_log, 0},
};

// With AppDataDir "D:\\Data" the name is "D:\\Data\\VantrelLog.txt"; a null AppDataDir gives
// "\\VantrelLog.txt".
std::string AppDataLogName()
{
    return std::string(AppDataDir != nullptr ? AppDataDir : "") + "\\" + kLogName;
}

// The log file in the user's home folder. A name longer than 255 characters
// gives way to the AppDataDir one rather than being cut short: a shortened
// path may name another file, which the next start would shred as the old log.
std::string HomeLogName()
{
    std::string name;
    if (!GetEnvironment("HOMEDRIVE", name))
        name = "C:";
    std::string homePath;
    if (GetEnvironment("HOMEPATH", homePath))
        name += homePath;
    else
        name = AppDataDir != nullptr ? AppDataDir : "";
    name += "\\";
    name += kLogName;
    // The 255 limit matches RegTextBuf: a longer stored name could not be read back by
    // ReadWriteString.
    return name.size() <= 255 ? name : AppDataLogName();
}

// Puts the members back into the controls and repaints, after a fallback has changed a member.
void Refresh()
{
    theDlg.UpdateData(FALSE);
    theDlg.UpdateWindow();
}

// A key that will not open and a missing or short value both give kNoValue.
int Read(const Setting& setting)
{
    return SettingsKey->ReadWriteDword(setting.name, kNoValue);
}

// The defaults are written before the report and the exit. Because this never returns, Save's
// lines below it run only for kWriteZero and kReportOnly.
[[noreturn]] void EndOnFailedWrite(const Setting& setting)
{
    SettingsKey->WriteDefaultSettings();
    ReportError("%s", setting.writeFailed);
    ExitProgram(-1);
}

// Any answer other than kNoValue means the write succeeded.
void Save(const Setting& setting, int value)
{
    if (SettingsKey->ReadWriteDword(setting.name, value) != kNoValue)
        return;
    if (setting.onFailedWrite == kEndProgram)
        EndOnFailedWrite(setting);
    ReportError("%s", setting.writeFailed);
    // The result of this second write is not checked.
    if (setting.onFailedWrite == kWriteZero)
        SettingsKey->ReadWriteDword(setting.name, 0);
}

// A failed read is reported, and the fallback goes into the member and the key.
void Load(const Setting& setting, int& member, int fallback)
{
    int value = Read(setting);
    if (value != kNoValue) {
        member = value;
        return;
    }
    ReportError("%s", setting.readFailed);
    member = fallback;
    SettingsKey->ReadWriteDword(setting.name, fallback);
    Refresh();
}

}  // namespace

// Create makes the key if it does not exist; it is closed at once because each ReadWriteDword
// opens and closes the key itself. If Create fails, nothing is written.
void CRegistryKey::WriteDefaultSettings()
{
    if (Create() != ERROR_SUCCESS)
        return;
    Close();
    // Writes eleven values; OverWrites and WritePattern take the dialog's current members.
    // FinalDoePattern, CheckDoe and IncludeOrgFnames keep whatever the key held.
    ReadWriteDword(kOverWrites.name, theDlg.num_writes);
    ReadWriteDword(kWritePattern.name, theDlg.write_pattern);
    ReadWriteDword(kCheckFiles.name, 1);
    ReadWriteDword(kCheckFolders.name, 1);
    ReadWriteDword(kCheckDodSanitize.name, 1);
    ReadWriteDword(kCheckNsa.name, 1);
    ReadWriteDword(kCheckLog.name, 0);
    ReadWriteString(kLogFilename.name, HomeLogName().c_str());
    ReadWriteDword(kLogEvents.name, 0);
    ReadWriteDword(kMsgBox.name, 0);
    ReadWriteDword(kHeight.name, kDefaultHeight);
}

// The six member check boxes go through kChecks. IncludeOrgFnames has no member: the box's own
// check mark is read or set.
void CVantrelDlg::LoadSaveChecks(BOOL load)
{
    for (const Check& check : kChecks) {
        if (load)
            Load(check.setting, this->*check.member, check.fallback);
        else
            Save(check.setting, this->*check.member);
    }
    if (!load) {
        Save(kIncludeOrgFnames, include_org_fnames_button.GetCheck());
        return;
    }
    int include = Read(kIncludeOrgFnames);
    if (include != kNoValue) {
        include_org_fnames_button.SetCheck(include);
        return;
    }
    // A failed read clears the box and stores 0, with no report.
    include_org_fnames_button.SetCheck(0);
    SettingsKey->ReadWriteDword(kIncludeOrgFnames.name, 0);
    Refresh();
}

// For OverWrites and WritePattern, each member is its own fallback. Example: with num_writes 3 and
// a failed read, 3 stays and 3 is written back.
void CVantrelDlg::LoadSavePatterns(BOOL load)
{
    if (!load) {
        Save(kOverWrites, num_writes);
        Save(kWritePattern, write_pattern);
        Save(kFinalDoePattern, final_doe_pattern_combo.GetCurSel());
        return;
    }
    // A failed read keeps the member and writes it back.
    Load(kOverWrites, num_writes, num_writes);
    {
        // The texts change under the option lock, because NumWritesText and WritePatternText read
        // them from other threads.
        COptionLock lock;
        num_writes_text = NumWrites.TextOfValue(num_writes);
    }
    Load(kWritePattern, write_pattern, write_pattern);
    {
        COptionLock lock;
        write_pattern_text = WritePatterns.TextOfValue(write_pattern);
    }
    // No member here: the list's selection is the setting. A failed read selects row 0, "Zeros".
    int selection = Read(kFinalDoePattern);
    if (selection != kNoValue) {
        final_doe_pattern_combo.SetCurSel(selection);
        return;
    }
    ReportError("%s", kFinalDoePattern.readFailed);
    final_doe_pattern_combo.SetCurSel(0);
    SettingsKey->ReadWriteDword(kFinalDoePattern.name, 0);
    Refresh();
}

void CVantrelDlg::LoadSaveLogFlags(BOOL load)
{
    // The entries refer to LogEvts and MsgBox themselves. Values are stored as 0 or 1, and any
    // nonzero read becomes 1.
    const struct {
        const Setting& setting;
        BYTE& flag;
    } flags[] = {{kLogEvents, LogEvts}, {kMsgBox, MsgBox}};
    for (const auto& entry : flags) {
        if (!load) {
            Save(entry.setting, entry.flag != 0 ? 1 : 0);
            continue;
        }
        int value = Read(entry.setting);
        if (value != kNoValue) {
            entry.flag = value != 0 ? 1 : 0;
            continue;
        }
        // A failed read rewrites the whole default set, including LogFilename and Height, and then
        // reports. The flag itself keeps its old value.
        SettingsKey->WriteDefaultSettings();
        ReportError("%s", entry.setting.readFailed);
    }
}

void CVantrelDlg::LoadSaveLogFilename(BOOL load)
{
    if (!load) {
        // A successful write answers RegTextBuf, not null, so only a failure ends the program.
        if (SettingsKey->ReadWriteString(kLogFilename.name, log_filename) == nullptr)
            EndOnFailedWrite(kLogFilename);
        return;
    }
    const char* text = SettingsKey->ReadWriteString(kLogFilename.name, nullptr);
    if (text != nullptr) {
        COptionLock lock;
        // The text is copied out of RegTextBuf, which the next string read overwrites.
        log_filename = text;
        return;
    }
    ReportError("%s", kLogFilename.readFailed);
    // The fallback is the AppDataDir name, not HomeLogName.
    std::string fallback = AppDataLogName();
    {
        COptionLock lock;
        log_filename = fallback.c_str();
    }
    SettingsKey->ReadWriteString(kLogFilename.name, fallback.c_str());
}

// Order matters when loading: a failed flag read in LoadSaveLogFlags resets the key, so the log
// name and height loaded after it are the default ones.
void CVantrelDlg::LoadSaveSettings(BOOL load)
{
    LoadSaveChecks(load);
    LoadSavePatterns(load);
    LoadSaveLogFlags(load);
    LoadSaveLogFilename(load);
    // Any stored height is taken as it is; MainWindowSize treats every value other than 325 as the
    // tall layout.
    if (load)
        Load(kHeight, height, kDefaultHeight);
    else
        Save(kHeight, height);
}

// Writes nothing to the key: each option handler has already saved its change. This only pulls the
// controls' values into the members.
void CVantrelDlg::SaveSettingsOnExit()
{
    UpdateData(TRUE);
}

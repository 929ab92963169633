// What tests share on the Windows side: the main dialog, folders of their own
// on mapped drives, and files read and written whole.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// Creates the main dialog from its template once per test process, loading
// the default settings (written first), then switches every option off.
// With arrangeKey, that runs after the default set is written and the dialog
// keeps what it loaded.
void EnsureMainDialog(void (*arrangeKey)() = nullptr);
// The same with a dialog made anew, for a test of what the initialisation
// leaves, whichever tests ran before it.
void RecreateMainDialog(void (*arrangeKey)() = nullptr);
// No confirmations, no activity log, no standards, "Kestov Standard" passes,
// no Final DoE selection: a test turns on what it checks.
void SwitchOptionsOff();
// Gives the Final DoE Pattern list its four rows when nothing has filled it.
void EnsureFinalDoeList();

// The options that decide what the passes write.
struct PassOptions {
    int numWrites;
    int pattern;
    int sanitize, nsa, doe;
    int finalDoe;  // selection of the Final DoE Pattern list, -1 for none
};
void SetPassOptions(const PassOptions& options);
// The main dialog's percentage text.
std::string PercentText();
// Handles this thread's messages until the percentage shows text, for at most
// five seconds: a display thread's last update may still be on its way when a
// job returns. The text it shows then.
std::string PercentShown(const std::string& text);
// Names the activity log, as the dialog does, under the option lock.
void SetLogFilename(const std::string& name);

// Deletes everything below a folder (clearing attributes first), links
// removed without following them, leaving the folder itself and an entry
// named keep; creates the folder when missing.
void EmptyFolder(const std::string& folder, const char* keep = nullptr);
// The file that the test rig puts on every drive it maps for a test program
// (tools/wine-run --test-drive). A test empties a drive, or runs a job that
// writes to the drive's free space, only when the drive holds it: run by hand
// in another prefix, where D: may be anything, the test refuses.
extern const char kTestDriveMarker[];
bool IsTestDrive(const std::string& drive);  // "D:"
// Empties a test drive, all but the rig's marker; false, touching nothing, when
// the drive is not one the rig made.
bool EmptyTestDrive(const std::string& drive);
// Puts the marker back on a test drive that a test shredded whole.
void RemarkTestDrive(const std::string& drive);
bool Exists(const std::string& path);
// The temporary names that MakeTempName gives next, from the one after this.
std::vector<std::string> NextTempNames(int count);
// A symbolic link at link to target, made from the Linux side (Wine's
// CreateSymbolicLink does nothing), and its removal from there; false when
// the link did not appear or go within ten seconds.
bool MakeLink(const std::string& link, const std::string& target);
// The Linux name that Wine gives a Windows path; empty when it gives none.
std::string UnixName(const std::string& path);
// Starts a Linux program (program is its Linux path) with arguments. Wine
// cannot wait for it: done tells when it has had its effect (asked for ten
// seconds at most).
bool RunLinux(const char* program, const std::string& arguments, const std::function<bool()>& done);
bool RemoveLinkFromLinux(const std::string& link);
// A second name (hard link) at link for the file at existing, made from the
// Linux side; false when it did not appear within ten seconds.
bool MakeHardLink(const std::string& link, const std::string& existing);
// A folder and those above it (mkdir -p) and a tree's removal (rm -rf), from
// the Linux side, for paths deeper than MAX_PATH that the narrow calls refuse;
// false when it did not appear or go within ten seconds.
bool MakeFoldersFromLinux(const std::string& folder);
bool RemoveTreeFromLinux(const std::string& path);
// The same as WriteWholeFile, ReadWholeFile and Exists, through "\\?\" paths
// of any depth.
void WriteLongFile(const std::string& path, const std::string& bytes);
std::string ReadLongFile(const std::string& path);
bool LongExists(const std::string& path);
// A file whose path is over 259 characters, out of reach of the ANSI calls
// (and of EmptyFolder), in a folder whose path fits: made through the wide
// calls, and removed with its folder when it goes out of scope.
class LongPathFile {
public:
    LongPathFile(const std::string& folder, const std::string& name);
    ~LongPathFile();
    LongPathFile(const LongPathFile&) = delete;
    LongPathFile& operator=(const LongPathFile&) = delete;
    bool Made() const { return made_; }
    const std::wstring& File() const { return file_; }

private:
    void Remove();
    std::wstring folder_, file_;
    bool made_ = false;
};
// Sets or clears a file's immutable flag from the Linux side (chattr): while
// it is set, not even root may write, rename or delete the file. False when
// the file did not become so within ten seconds (no root, or a file system
// without the flag).
bool SetImmutableFromLinux(const std::string& path, bool immutable);
// The names in a folder, in listing order, without the dot entries and the
// rig's marker.
std::vector<std::string> FilesIn(const std::string& folder);
// The lines of the activity log at path without their time stamps.
std::vector<std::string> LogTexts(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);
// A fresh folder for this test below the process's temporary folder.
std::string TestFolder(const std::string& name);

// Turns the event log on, in folder as AppDataDir, for as long as it lives,
// and reads the lines written after its header.
class EventLogCapture {
public:
    explicit EventLogCapture(const std::string& folder);
    ~EventLogCapture();  // closes the log and turns it off
    EventLogCapture(const EventLogCapture&) = delete;
    EventLogCapture& operator=(const EventLogCapture&) = delete;
    std::vector<std::string> Lines() const;  // without their line ends
    // Lines that start with prefix.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

private:
    std::string folder_;
    const char* previousAppDataDir_;
    std::string::size_type header_ = 0;
};
// The folder of the running test program, with a trailing backslash: where the
// build puts the modules that tests load.
std::string TestProgramFolder();

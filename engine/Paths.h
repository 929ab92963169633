// Paths: splitting a path, temporary names, display paths, the stored
// spelling of a path and where it stands to a folder, and the names that a
// path carries exactly. Nothing here changes the disk. Paths are narrow
// strings of at most 259 characters; every buffer filled here holds 260
// bytes unless its declaration says otherwise.
#pragma once
#include <windows.h>
#include <string>

// A path split for the dialog. No constructor: its callers hold it on their stack.
struct PathParts {
    char path[260];   // the path, one trailing backslash removed
    char drive[3];
    char dir[256];
    char fname[256];
    char ext[256];
};

// Shared split buffers: what the last split into them left, for the caller
// that has just made it.
extern char SplitDrive[3];
extern char SplitDir[256];
extern char SplitFname[256];
extern char SplitExt[256];

// _splitpath into a drive part of 3 bytes and parts of 256 bytes. A path over
// 259 characters, or one with a part too long for its buffer, is not split:
// all four parts are empty and the answer is FALSE. A null path is empty.
BOOL SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Splits a path so that a file can be renamed within its own folder: a network
// server and share stay together as the drive part (\\server\share). Parts of
// 256 bytes each; a null or empty path gives the drive "C:" alone. FALSE, with
// all parts empty, for a path that SplitPath refuses.
BOOL SplitPathUNC(const char* path, char* drive, char* dir, char* fname, char* ext);

// Fills parts from at most 259 characters of path (the dialog's split).
void SplitPathParts(PathParts& parts, const char* path);

// A file or folder name that no earlier call of this run gave, usable as it
// stands (no trailing dot or blank, no separator).
void MakeTempName(char* out);
// The longest name that MakeTempName gives.
const size_t TempNameMax = 18;
// The name has MakeTempName's form, as any run of the program gives it:
// "s", a process id and a count, both in lower-case hexadecimal.
BOOL IsTempName(const char* name);
// A temporary name from MakeTempName that names nothing yet in either folder
// (each given with its trailing backslash): a stopped job leaves such names
// behind, and they are some other item's. FALSE when every name tried is taken.
BOOL MakeFreeTempName(char* out, const char* folderA, const char* folderB);
// How many temporary names a job tries for one item before it gives up.
const int kTempNameTries = 100;

// The last component is "." or "..", after a backslash.
BOOL IsDots(const char* path);

// The length of the root that a path begins with: "D:" (the current folder
// of drive D:) or "D:\", a lone separator (the current drive's root),
// "\\server\share\", and each behind "\\?\" or "\\.\" ("\\?\D:\",
// "\\?\UNC\server\share\"); 0 for a path relative to the current folder.
size_t RootLength(const char* path);
// The path names a drive's or a share's root: nothing but separators after
// its root ("D:", "D:\", "D:/", "\\?\D:\", "\\?\D:", the volume itself).
BOOL IsDriveRoot(const char* path);
// The path as a plain path spells what it names, without a "\\?\" or "\\.\"
// prefix: "\\?\D:\a" as "D:\a", "\\.\UNC\server\share\a" as
// "\\server\share\a", "\\?\D:" (the volume) as "D:\". Any other path as it is.
std::string WithoutDevicePrefix(const char* path);
// The path as the file system stores it, whatever its spelling, into out:
// full, without a device prefix, its "." and ".." parts and slashes read as
// the system reads a plain path, and each component that exists as its folder
// stores it (an 8.3 short name, or the name in another letter case, in its
// long form). The components from the first one not found on are kept as
// written. FALSE when it does not fit 260 bytes.
BOOL StoredPath(const char* path, char* out);
// Two names are one to the file system: equal, letter case aside.
BOOL SameName(const char* a, const char* b);
// Where one stored path (StoredPath) stands to another, a folder: it names
// the folder itself, an entry below it, or neither.
enum PathPlace { PlaceOutside, PlaceAt, PlaceBelow };
PathPlace PlaceOf(const char* stored, const char* storedFolder);
// The path without the separators that end it: "D:\req\" and "D:\req\\"
// name the folder req, as "D:\req" does. A root keeps its own, without which
// it would name something else ("D:" the current folder of drive D:, "\\?\D:"
// the volume).
std::string WithoutTrailingSeparators(const char* path);

// A name that Windows reads as a device in whatever folder it stands, so that
// a path ending in it opens the device and not the entry that a Linux file
// system holds under that name: its part before the first dot, blanks around
// it and case aside, is CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 (the
// superscripts ¹ ² ³ count as digits on Windows), CONIN$ or CONOUT$ ("nul",
// "aux.c", "Com1.txt", "nul .txt", "COM¹").
BOOL IsDeviceName(const char* name);

// A name that a path carries to its entry and to no other: not empty, no
// control character and none of \ / : * ? " < > | (a Linux file system holds
// such names; a path would read them as separators, streams or a pattern),
// not all dots, no trailing dot or blank (a path drops them, and "a." or
// ".. " names "a" or the folder above), and no device's name (IsDeviceName).
BOOL IsExactName(const char* name);
// A path as typed or picked that can name an entry exactly: behind a "\\?\"
// or "\\.\" prefix a drive's path or a share's (no device, no volume itself),
// no control character and none of * ? " < > |, a colon only after the drive
// letter (the prefix aside), no part that is a device's name
// (IsDeviceName: the path opens the device, or leads into a folder that no
// walk enters), and no part but "." and ".." that ends in a dot or a blank
// (the system drops them, and "a.txt." would reach a.txt). Its "." and ".."
// components the system reads as written. FALSE for a null or empty path.
BOOL IsExactPath(const char* path);
// Reports an entry of a listing whose name is not exact, which the job leaves
// where it is, with the folders above it; a device's name says so.
void ReportNotExact(const char* path);
// Reports a typed or picked path that names no entry, or none exactly.
void ReportNotFound(const char* path);
// The path ends in a backslash, as a drive root does ("D:\").
BOOL IsRootPath(const char* path);

// Drive and directory parts as written, then the last component as the file
// system spells it (as written when nothing is found there). Null for a null
// path. A display path too long for out is replaced by the path as written;
// a path itself over 259 characters gives an empty out.
char* GetDisplayPath(char* out, const char* path);

// Names that the ANSI code page may not spell: made, listed and read through
// the W calls, so that what a test arranges and what it checks do not depend
// on the code page that the test program itself runs with. Paths here are
// UTF-8 strings.
#pragma once
#include <windows.h>
#include <map>
#include <set>
#include <string>

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// The path as an A call of the system (a picker, a listing) hands it over: in
// the ANSI code page, a character it cannot spell by best fit or as '?'.
std::string InCodePage(const std::string& utf8);
// The same in code page 1252, whatever the program's own: what a system that
// ignores the program's manifest hands over.
std::string InWestern(const std::string& utf8);

// Paths that start with their drive are taken as they stand ("\\?\"): a name
// that Windows keeps for a device ("nul", "com1.txt") is made as a file or
// folder, as a Linux file system holds it.
void MakeFolderW(const std::string& path);
void WriteFileW(const std::string& path, const std::string& bytes);

// Every folder and file below root (root's own name excluded, its marker
// included): the path below root, then "<folder>", "<link>" for a link to a
// folder (not followed), or the file's bytes. Read
// as they stand too, so that a name kept for a device is read as a file.
using DriveContent = std::map<std::string, std::string>;
DriveContent ContentBelow(const std::string& root);
// What the two differ in, one line an entry ("gone: ", "changed: ", or
// "there: " for an entry that after holds and before does not), "" when
// nothing.
std::string Differences(const DriveContent& before, const DriveContent& after);
// The same into all, each entry's path below root behind key and a
// backslash: several places in one map.
void AddContentBelow(DriveContent& all, const std::string& key, const std::string& root);
// The path (below a root, as ContentBelow gives it) is one of gone or inside
// one of them.
bool Goes(const std::string& path, const std::set<std::string>& gone);
// What before holds but for the entries that go (Goes): what a run that
// shreds them should leave.
DriveContent Without(const DriveContent& before, const std::set<std::string>& gone);

// A file (with bytes) or a folder (without) named name in folder, made from
// Linux: the name may hold what no Windows name can (':', '\\').
bool MakeFileFromLinux(const std::string& folder, const std::string& name, const std::string& bytes);
bool MakeFolderFromLinux(const std::string& folder, const std::string& name);
// Empties a test drive from Linux, all but the rig's marker: what these tests
// leave there cannot be removed through Windows names. False, touching
// nothing, when the drive is not one the rig made.
bool EmptyTestDriveFromLinux(const std::string& drive);

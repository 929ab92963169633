// The working folder "Shredder" into which files are moved before they are
// overwritten, and the two folder removals that the whole engine uses.
#pragma once
#include <windows.h>

// The current working folder, ending in a backslash while it is set.
extern char TargPath[260];

// The working folder for the item at path into out (260 bytes): "Shredder" at
// the root of the item's volume (its drive, or its network share), or in the
// APPDATA folder for drive "C:" (written so), however the path spells them.
// The path is split into the shared split buffers.
void WorkingFolderOf(const char* path, char* out);
// Sets TargPath to the working folder for the item at path, shreds what an
// earlier job left there (what it leaves of that is not counted in
// LeftBehind), and creates the folder afresh.
void TargPathCreate(const char* path);

// What a stopped job left in a working folder are files that the user asked to
// be shredded, under temporary names and not yet overwritten: each is shredded
// like any other file (into TargPath, which must name this working folder),
// then the emptied folders are removed.
void ShredLeftovers(const char* folder);

// Removes one empty folder; nonzero when it was removed. A failure is reported
// as "Event [18]" when the folder is not there, else as "Event [17]".
BOOL DirectoryRemove(const char* path);

// Deletes a folder and everything below it plainly: nothing is overwritten
// and no file's attributes are changed, so a read-only file and the folders
// above it stay. A link, the folder itself included, is removed, not followed.
void DelDir(const char* path);

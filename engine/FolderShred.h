// Folder shredding: the folder job, which destroys a folder with everything
// below it, and the folder walk, which shreds every file through a mirror of
// the tree in the working folder and renames and removes every folder.
#pragma once
#include <windows.h>
#include <string>

// The nesting depth of the folder walk, 0 outside it. ProcessFile asks its
// confirmation only at 0, so no file inside a folder job is asked about.
extern int DirDepth;
// The same depth for the walk's own question, asked only at 1: for the folder
// that the job was asked to shred.
extern int ProcessDirDepth;

// The job for one folder, holding the job lock throughout (it waits for a
// running job): refuses a protected folder, and a working folder or a folder
// inside one in any spelling; clears the working folder at a drive's root of
// what stopped runs left when it is asked for with its trailing separator
// (X:\Shredder\); else starts the log, makes the working folder, walks the
// folder, removes the working folder, shows the progress complete and closes
// the log. A folder given with separators after its name ("D:\req\") is that
// folder.
void ShredFolder(const char* path);

// Walks one folder (at most 259 characters): every file shredded, every
// subfolder walked, then the folder renamed within its parent and removed.
// What cannot leave the folder (a file that ProcessFile refuses or cannot
// change) is passed over once tried, and the folder then stays, reported; so
// do the folders above it. A folder, or its mirror folder, that cannot be
// removed after its walk stays too, reported, and the walk goes on: the
// folder under its own name again, or under its temporary name where its own
// was taken meanwhile, which keptAs (when given) receives. A drive root is
// emptied and left in place.
void ProcessDir(const char* path, std::string* keptAs = nullptr);

// Thread entry for the dialog's Shred Folder request: param points to the
// request's path, which is copied before the job starts. Enables the job
// controls again at the end; answers 0.
UINT ShredFolderThread(LPVOID param);

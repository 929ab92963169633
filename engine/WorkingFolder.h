// The working folder "Shredder" into which files are moved before they are
// overwritten, the folder of each job's own inside it, and the two folder
// removals that the whole engine uses.
#pragma once
#include <windows.h>

// The current job's folder, ending in a backslash while it is set: a folder of
// the job's own inside the working folder, and while a folder job works, the
// mirror folder of the folder at hand below it.
extern char TargPath[260];
// The working folder that holds the job's folder ("X:\Shredder\"), with its
// trailing backslash; empty once the job has ended.
extern char WorkingFolderPath[260];

// The name of every working folder.
extern const char kWorkingFolderName[];

// The working folder for the item at path into out (260 bytes): "Shredder"
// at the root of the volume that truly holds the item (TruePath: through a
// link, the volume it leads to; "C:\mnt\Shredder\" for a volume mounted in
// the folder C:\mnt; a network share's root), so that the move of a file into
// it is a rename. On drive C:'s volume, the one in the APPDATA folder instead,
// named where that folder truly lies, while it is a folder on C:'s volume;
// a path that writes the drive "c:" works at "c:\Shredder\". The path is split
// into the shared split buffers.
void WorkingFolderOf(const char* path, char* out);
// Whether path, in any spelling, or its true path through links and mounts,
// names one of the program's working folders, or lies inside one: "Shredder"
// at the root of any volume (drive C:'s, a volume's mounted in a folder, a
// share's) and drive C:'s in the APPDATA folder while that truly lies on C:'s
// volume. Every run's jobs work in these, whichever it is.
bool IsWorkingFolder(const char* path);
bool InWorkingFolder(const char* path);
// Whether path, in any spelling, names the working folder at the root of the
// volume that truly holds it; out (260 bytes) receives that folder's true
// path, with its trailing backslash ("\\?\D:\SHREDDER" gives "D:\Shredder\",
// and so does a link to D:'s root followed by "\Shredder").
bool IsRootWorkingFolder(const char* path, char* out);
// Makes a folder of the job's own in the working folder for the item at path
// (made too when missing) and sets TargPath to it. The job holds it open
// until TargPathRemove, so that no other run takes it for a leftover. Then
// shreds what runs that stopped in the middle of a job left in the working
// folder: entries of the program's temporary names (MakeTempName) that no
// running job holds, at every depth. Anything else there, at any depth, was
// never the program's: it stays where it is, with one report. What it leaves
// is not counted in LeftBehind.
void TargPathCreate(const char* path);
// The same in folder, a working folder that the user asked to clear: what
// stays in it counts in LeftBehind. Its job's folder is removed at the end.
void ClearWorkingFolder(const char* folder);
// The end of a job: removes the job's folder, then the working folder when
// nothing else is in it (a folder the program did not fill, or another run's
// job, stays without a report).
void TargPathRemove();

// Removes one empty folder; nonzero when it was removed. A failure is reported
// as "Event [18]" when the folder is not there, else as "Event [17]".
BOOL DirectoryRemove(const char* path);

// Deletes a folder and everything below it plainly: nothing is overwritten
// and no file's attributes are changed, so a read-only file and the folders
// above it stay. A link, the folder itself included, is removed, not followed.
void DelDir(const char* path);

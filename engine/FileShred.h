// File shredding: one file renamed within its folder, moved into the working
// folder, overwritten where it lies block by block with every pass of the
// pass plan, and deleted.
#pragma once
#include <windows.h>
#include <cstdint>

// Who asks for a file to be shredded: the user (a file job or a folder walk);
// the start of logging, for the previous run's activity log; or the making of
// a working folder, for a file that a stopped job left in it.
enum ShredCaller { CallerUser = 0, CallerOldLog = 1, CallerLeftover = 2 };

// Shreds the file at path. size is the length its caller read, which the
// progress counts; the passes cover the larger of it and the length of the
// file once opened, one block at least. internal is a ShredCaller. Only a file
// the user asked for is asked about (and only outside a folder walk, DirDepth
// 0), shown and counted in the progress; the previous activity log logs no
// line, a leftover logs one when the activity log is open. A file under 1 KB
// is first overwritten where it lies, at its own length. TargPath must hold
// the working folder of the file's volume.
// A link to a file is removed, and nothing else done (Links.h); so is a name
// whose way cannot be told, where it can be. A file of more than one name
// (hard links), or whose count of names cannot be read, is reported and left
// as it is. The active activity log, however the user's path spells it, is
// refused (IsActiveLog). Every way in which the file is left where it is
// counts it in LeftBehind.
// Answers 1 when every block's last pass was written and the delete was
// attempted. Answers 0 when the file was refused, declined, a link, of more
// than one name, its attributes could not be set, no temporary name was free
// or a rename failed (the file then keeps its own name), when a block's last
// pass could not be written, a seek failed or its length could not be read
// (the file gets its own name back, overwritten as far as the passes got),
// and when the close failed (the file stays, overwritten, in the working
// folder). A move into the working folder that would copy the file
// is refused; one that fails otherwise, or a moved file that cannot be
// opened, ends the program once the file has its own name back. listedName,
// when a folder listing gave path (and size is the length it read), is the
// name the listing read; without it the name is looked up.
int ProcessFile(const char* path, int64_t size, int internal, const char* listedName = nullptr);

// Composes a + b + c into out (MAX_PATH bytes); false, and out empty, when
// the name would not fit.
bool JoinName(char* out, const char* a, const char* b, const char* c = "");

// Asks "Are you sure that you want to shred '<name>' ?" in a Yes/No box of
// this title, tracing the question first; TRUE for Yes. No counts the item as
// left (CountLeft).
BOOL ConfirmShred(const char* title, const char* name);

// The file pointer of an open file, through SetFilePointer; both throw
// CFileException when the system reports a failure.
int64_t GetFilePos(HANDLE file);
BOOL SetFilePos(HANDLE file, int64_t position, DWORD origin);

// File shredding: one file renamed within its folder, moved into the working
// folder, overwritten where it lies block by block with every pass of the
// pass plan, and deleted.
#pragma once
#include <windows.h>
#include <cstdint>

// Shreds the file at path. size is how many bytes to overwrite (its length;
// 0 or below overwrites one block); internal is non-zero for the removal of
// the previous run's activity log, which asks nothing, shows no progress and
// logs no line. A file is asked about only outside a folder walk (DirDepth
// 0). TargPath must hold the working folder of the file's drive. listedName,
// when a folder listing gave path, is the name the listing read; without it
// the name is looked up.
// Answers 1 when the file was overwritten and its delete attempted; 0 when it
// was refused, declined or its attributes could not be set (the file then
// stays as it was), and 0 when a seek or the close failed (the file then
// stays, overwritten as far as the passes got, in the working folder). A
// moved file that cannot be opened ends the program.
int ProcessFile(const char* path, int64_t size, int internal, const char* listedName = nullptr);

// Asks "Are you sure that you want to shred '<name>' ?" in a Yes/No box of
// this title, tracing the question first; TRUE for Yes.
BOOL ConfirmShred(const char* title, const char* name);

// The file pointer of an open file, through SetFilePointer; both throw
// CFileException when the system reports a failure.
int64_t GetFilePos(HANDLE file);
BOOL SetFilePos(HANDLE file, int64_t position, DWORD origin);

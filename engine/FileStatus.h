// SetFileStatus: sets a file's times and attributes, or ends the program.
#pragma once
#include "afxfile.h"

// Returns only when the status was set. Any failure shows "Disk is
// inaccessible." with its cause (or reports "Unknown Error") and ends the
// program with -1.
void SetFileStatus(const char* path, CFileStatus status);

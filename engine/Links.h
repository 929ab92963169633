// Links: a symbolic link, junction or mount point names something that lives
// elsewhere, which nobody asked to shred. No job goes through one; the link
// alone is removed.
#pragma once
#include <windows.h>

// The entry at path, whose attributes are given (as listed, or
// GetFileAttributesA), is a link: a reparse point, or a name that leads
// somewhere other than its own folder, or one whose way cannot be told. Wine
// shows a link to a file as the file itself; only where the name leads tells
// it apart. storedName, when a listing gave the entry, is the name it read
// there; without it the name is looked up.
bool IsLink(const char* path, DWORD attributes, const char* storedName = nullptr);
// The same for a path whose attributes are not at hand.
bool IsLink(const char* path);
// The file that handle was opened on by path, and so through every link, is
// a link: the handle leads somewhere other than storedName, the name stored in
// path's folder, or the system cannot say where it leads (such a handle is
// never taken for the file itself). A job that opens the file anyway tells so
// without an open of its own.
bool OpenedThroughLink(HANDLE handle, const char* path, const char* storedName);

// Removes the link at path and never what it points to. FALSE, with a
// report, when the system offers no way to remove the link alone, or when
// where a file's name leads cannot be told: it stays.
BOOL RemoveLink(const char* path);

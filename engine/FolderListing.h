// Folder listings: looking up the one entry that a path names, listing a
// folder and walking it, the kind of each entry, and the byte total of a
// tree. Nothing here changes the disk. Paths are narrow strings of at most
// 259 characters; every buffer filled here holds 260 bytes.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileFind;

// What ClassifyEntry answers. A link (Links.h), to a file or a folder, is
// neither; anything else that is not a folder is a file. An entry whose
// listed name is not its exact name (IsExactName) is none of them: nothing
// may be done through that name.
enum EntryKind { EntryNone = 0, EntryFile = 1, EntryFolder = 2, EntryLink = 3, EntryNotExact = 4 };

// A file or folder as a listing read it: what the walk needs of it without a
// look-up by name.
struct ListedEntry {
    int kind;            // EntryFile, EntryFolder or EntryLink
    std::string path;    // its full path, at most 259 characters
    std::string name;    // its name as the file system stores it
    int64_t length;      // a file's bytes
};

// The display path followed by "\*.*"; FALSE, and no mask, for an empty
// display path (which would search the root of the current drive) or one whose
// mask would not fit 260 bytes.
BOOL MakeSearchMask(char* mask, const char* displayPath);

// Looks up the one entry that path names, never as a pattern: FALSE, with the
// finder on no entry, for a path that IsExactPath refuses (a wildcard would
// find some other entry), an entry not found, or one whose stored name is not
// exact; else the finder stands on the entry.
BOOL FindEntry(const char* path, CFileFind& finder);

// TRUE when the path names an entry that exists (FindEntry).
BOOL PathFound(const char* path);

// The length of a file, -1 when the path is not found.
int64_t GetFileLength(const char* path);

// FindClose on a handle of FindFirstFileA, reporting a failure as "Event [10]".
BOOL FindCloseChecked(HANDLE handle);

// Whether a listing tells links to files from files. Under Wine that takes an
// open of each file: the walk leaves it to ProcessFile, which opens each file
// anyway.
enum FileLinks { FileLinksTold, FileLinksLeft };

// The kind of the entry that finder stands on: a dot entry is EntryNone; for
// a file or folder out receives its full path. An entry whose full path is
// over 259 characters cannot be handled through a 260-byte path, and a
// working folder of the program (IsWorkingFolder) is no walk's to enter:
// each is traced and answered as EntryNone, as if it were not there.
int ClassifyEntry(CFileFind& finder, char* out, FileLinks fileLinks = FileLinksTold);

// The files and folders of a folder, in the file system's listing order, from
// one listing; those for which passOver answers true are left out as if not
// there. Empty for a folder that cannot be listed. Links to files are listed
// as files (FileLinksLeft).
std::vector<ListedEntry> ListEntries(const char* dir,
                                     const std::function<bool(const char* entry)>& passOver = nullptr);

// The bytes of all files below a folder, at every depth, links neither counted
// nor followed; 0 for a folder that cannot be listed or is a link.
int64_t GetDirSize(const char* path);

// Lists the folder that display names (a display path) and gives visit each
// file and folder of the listing in listing order, the last entry included,
// until visit answers true; the listing is closed when this returns.
// atLastEntry, when given, runs as soon as the listing says that no entry
// follows (the system's error code still that of the last look), before the
// last entry is classified. The traces "Path search mask" and "Cannot search
// on" carry the caller's step numbers, maskStep and failStep. FALSE when the
// folder cannot be listed.
BOOL ListFolder(const char* display, const char* maskStep, const char* failStep,
                const std::function<bool(const ListedEntry& entry)>& visit,
                const std::function<void()>& atLastEntry = nullptr, FileLinks fileLinks = FileLinksTold);

// The walk that GetDirSize and DelDir share: the trace "[1] <walker>: ..."
// and [1.1] to [1.5] for a folder (a link is not walked), then visit for each file and folder of its
// listing in listing order, the last entry included; the listing is closed
// when it answers. FALSE when there was nothing to walk (a dot entry, or a
// folder that cannot be listed).
BOOL WalkFolder(const char* path, const char* walker, const std::function<void(const ListedEntry& entry)>& visit);

// Where an item truly lies. A symbolic link, a junction or a volume mounted
// in a folder, anywhere in a path, leads the system somewhere that the path
// does not write: the protected-folder guard and the choice of a working
// folder go by the place the system reaches. Nothing here changes the disk.
#pragma once
#include <windows.h>

// A final path carries the "\\?\" prefix: an entry whose path fits MAX_PATH
// leads, where it is stored, to a final path that fits this.
const DWORD kFinalPathSize = MAX_PATH + 4;

enum Final { FinalFound, FinalTooLong, FinalUnknown };

// Where an open handle leads, every link followed, into out (kFinalPathSize
// bytes). FinalTooLong: somewhere whose path is longer than out holds (Wine
// answers ERROR_MORE_DATA for a path past its own buffer, however large ours).
Final FinalPathOf(HANDLE handle, char* out);
// Where the system ends up when it opens name, every link followed (out as
// above, with its "\\?\" prefix).
bool FinalPath(const char* name, char* out);

// The item's true path into out (260 bytes): where the folder that holds it
// truly lies (opened, every link and mount followed), without a prefix,
// followed by the item's own name as its folder stores it. The item itself is
// never followed: a link lies where the link is. Where the system names no
// such place (a folder that does not exist, a volume that has no drive
// letter), and for a path on a network share, whose server alone follows its
// links, the stored path (StoredPath). FALSE when neither fits.
BOOL TruePath(const char* path, char* out);
// The root of the volume whose file system holds what a folder holds, with
// its trailing backslash, into out (260 bytes): "D:\", "C:\mnt\" for a
// volume mounted in the folder C:\mnt, "\\server\share\". folder is a true
// path: the system sees no link in the middle of one. FALSE when no root fits.
BOOL VolumeRootOf(const char* folder, char* out);
// The same for the volume that holds the entry at a true path: its folder's.
BOOL VolumeRootOfItem(const char* truePath, char* out);

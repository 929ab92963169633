// The main dialog's requests for a job: the path or drive handed to the job's
// thread, and how the user chooses it.
#pragma once
#include <windows.h>

// The Shred File dialog's file buffer and the path handed to ShredFileThread.
// Between requests it keeps the last chosen path, which the next dialog offers.
extern char ShredFilePath[10000];
// The folder chosen in the folder browser, handed to ShredFolderThread.
extern char ShredFolderPath[MAX_PATH];
// The drive letter handed to ShredDiskThread.
extern char ShredDiskLetter;

// The Open dialog titled "Shred File" on ShredFilePath, then the main window
// repainted. TRUE when a file was chosen: ShredFilePath then holds its path.
BOOL ChooseShredFile();

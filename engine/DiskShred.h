// Free-space shredding: a folder of filler files at the root of a drive,
// written block by block with the passes of the pass plan until the drive
// takes no more, then deleted with the folder.
#pragma once
#include <windows.h>

// The job for the free space of one drive (0 stands for C:), holding the job
// lock throughout (it waits for a running job). Clears a free-space folder
// that an earlier job left, makes it afresh, asks for confirmation, fills the
// drive and deletes what it wrote. Only a fill that ends on a full drive is
// logged as done; a filler file that cannot be created, or a write that fails
// for any other cause, ends the fill, and the job reports it and logs it as
// failed after deleting the filler files.
void ShredDisk(char letter);

// Thread entry for the dialog's free-space request: param points to the drive
// letter, which is read before the job starts. Enables the job controls again
// at the end; answers 0.
UINT ShredDiskThread(LPVOID param);

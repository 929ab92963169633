// The command line: files and folders to shred, named after the program's name.
#pragma once

// Starts the thread that takes theApp's command line, once the main window is
// up, sized and filled.
void StartCommandLineThread();

// What tests share on the Windows side: the main dialog, folders of their own
// on mapped drives, and files read and written whole.
#pragma once
#include <windows.h>
#include <string>

// Creates the main dialog from its template once per test process.
void EnsureMainDialog();

// Deletes everything below a folder (clearing attributes first), leaving the
// folder itself; creates it when missing.
void EmptyFolder(const std::string& folder);
bool Exists(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);
// A fresh folder for this test below the process's temporary folder.
std::string TestFolder(const std::string& name);
// The folder of the running test program, with a trailing backslash: where the
// build puts the modules that tests load.
std::string TestProgramFolder();

// The floor that tools/benchmark sets beside each job of ShredBench: only the
// system calls that the job cannot do without, with nothing around them (no
// dialog, no progress, no traces, no checks), under the same Wine. Prints the
// work's own time in milliseconds.
//   ShredFloor file PATH PASSES    one file: attributes set, renamed in place,
//                                  moved into the working folder, opened, every
//                                  block written and flushed PASSES times,
//                                  closed, deleted
//   ShredFloor folder PATH         the same for every file of a folder (one
//                                  block, one pass each) from one listing of
//                                  it, a file under 1 KB first overwritten
//                                  where it lies and flushed; then the folder
//                                  removed
//   ShredFloor disk LETTER         the drive's free space filled with files of
//                                  flushed blocks, each block size down to one
//                                  byte written until the drive refuses it;
//                                  then the files deleted
// The working folder is "Shredder" at the root of the target's drive.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const DWORD kBlock = 1024000;  // the program's block
const int kBlocksPerFile = 2000;
std::vector<char> Block(kBlock, 0);
int TempNumber = 0;

[[noreturn]] void Fail(const char* what, const std::string& path)
{
    fprintf(stderr, "ShredFloor: %s failed for %s (error %lu)\n", what, path.c_str(), ::GetLastError());
    exit(1);
}

std::string TempName()
{
    return "f" + std::to_string(++TempNumber);
}

void ShredOne(const std::string& path, const std::string& working, int64_t size, int passes)
{
    std::string folder = path.substr(0, path.find_last_of('\\') + 1);
    std::string interim = folder + TempName();
    std::string target = working + TempName();
    if (!::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL))
        Fail("SetFileAttributes", path);
    // A file this small lives inside its NTFS file record, which every rename
    // copies: its bytes are overwritten where they lie first.
    if (size > 0 && size < 1024) {
        HANDLE small = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        DWORD written = 0;
        if (small == INVALID_HANDLE_VALUE ||
            !::WriteFile(small, Block.data(), static_cast<DWORD>(size), &written, nullptr) ||
            !::FlushFileBuffers(small))
            Fail("overwrite in place", path);
        ::CloseHandle(small);
    }
    if (!::MoveFileA(path.c_str(), interim.c_str()))
        Fail("rename", path);
    if (!::MoveFileA(interim.c_str(), target.c_str()))
        Fail("move", interim);
    HANDLE file = ::CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("open", target);
    int64_t position = 0;
    do {
        for (int p = passes; p >= 1; --p) {
            LONG high = static_cast<LONG>(position >> 32);
            ::SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
            DWORD written = 0;
            if (!::WriteFile(file, Block.data(), kBlock, &written, nullptr) || !::FlushFileBuffers(file))
                Fail("write", target);
        }
        position += kBlock;
    } while (position < size);
    ::CloseHandle(file);
    if (!::DeleteFileA(target.c_str()))
        Fail("delete", target);
}

std::string WorkingFolderOf(const std::string& path)
{
    std::string working = path.substr(0, 2) + "\\Shredder\\";
    ::CreateDirectoryA(working.c_str(), nullptr);
    return working;
}

void ShredFile(const std::string& path, int passes)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        Fail("GetFileAttributesEx", path);
    int64_t size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    std::string working = WorkingFolderOf(path);
    ShredOne(path, working, size, passes);
    ::RemoveDirectoryA(working.c_str());
}

void ShredFolder(const std::string& path)
{
    std::string working = WorkingFolderOf(path);
    std::vector<std::pair<std::string, int64_t>> files;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((path + "\\*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        Fail("FindFirstFile", path);
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files.emplace_back(found.cFileName,
                               static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow));
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    for (const auto& file : files)
        ShredOne(path + "\\" + file.first, working, file.second, 1);
    if (!::RemoveDirectoryA(path.c_str()))
        Fail("RemoveDirectory", path);
    ::RemoveDirectoryA(working.c_str());
}

void ShredDisk(char letter)
{
    std::string folder = std::string(1, letter) + ":\\Vantrel X Freespace\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> files;
    DWORD block = kBlock;
    for (bool full = false; !full;) {
        files.push_back(folder + "VantrelXFreespace" + std::to_string(files.size() + 1));
        HANDLE file = ::CreateFileA(files.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            files.pop_back();
            break;
        }
        for (int blocks = 0; blocks < kBlocksPerFile && !full;) {
            DWORD written = 0;
            if (::WriteFile(file, Block.data(), block, &written, nullptr) && written == block &&
                ::FlushFileBuffers(file)) {
                ++blocks;
                continue;
            }
            // What the failed write left in the system's buffers is flushed
            // with the next, smaller block.
            full = block == 1;
            block /= 10;
        }
        ::CloseHandle(file);
    }
    for (const std::string& path : files)
        ::DeleteFileA(path.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc >= 3 ? argv[1] : "";
    if (!(mode == "file" && argc == 4) && !(mode == "folder" && argc == 3) && !(mode == "disk" && argc == 3)) {
        fprintf(stderr, "usage: ShredFloor file PATH PASSES | folder PATH | disk LETTER\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (mode == "file")
        ShredFile(argv[2], atoi(argv[3]));
    else if (mode == "folder")
        ShredFolder(argv[2]);
    else
        ShredDisk(argv[2][0]);
    ::QueryPerformanceCounter(&end);
    printf("%.1f\n", static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
    return 0;
}

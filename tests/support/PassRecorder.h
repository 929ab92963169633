// Watches what the engine writes to files, pass by pass, on the disk: it
// hooks WriteFile and FlushFileBuffers (CFile calls them through the test
// program's import table), and at each flush reads back, through the file
// handle, what the file holds in the range that the pass wrote. It also hooks
// DeleteFileA to note each deleted file's length just before the delete.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FilePass {
    HANDLE file;
    int64_t position;   // where the write began
    uint32_t count;     // bytes asked to be written
    int64_t fileSize;   // the file's length after the flush
    std::string kind;   // what the file holds there: "00", "FF", "55", "AA" for
                        // one byte throughout, "rnd" for 15-bit random words,
                        // "?" for anything else, "-" when the write was skipped
    bool asWritten;     // the file holds exactly the bytes the write was given
    std::string bytes;  // what the file holds there (when bytes are kept)
    int64_t taken;      // bytes the write reported written, -1 when it failed
};

struct DeletedFile {
    std::string path;
    int64_t size;  // -1 when the file was not there
};

class PassRecorder {
public:
    PassRecorder();
    ~PassRecorder();  // puts the real functions back
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;

    // Writes that begin below this position are not made (the file pointer
    // moves on as if they were) and are recorded with kind "-": a file of
    // several gigabytes is passed over quickly up to the part that matters.
    void SkipWritesBelow(int64_t position) { skipBelow_ = position; }
    void KeepBytes(bool keep) { keepBytes_ = keep; }
    // The nth write (from 1) or flush fails with this system error.
    void FailWrite(int nth, DWORD error) { failWrite_ = nth; writeError_ = error; }
    void FailFlush(int nth, DWORD error) { failFlush_ = nth; flushError_ = error; }
    // Every write from the nth on fails with this system error, as on a full drive.
    void FailWritesFrom(int nth, DWORD error) { failFrom_ = nth; fromError_ = error; }

    std::vector<FilePass> Passes();
    std::vector<DeletedFile> Deleted();

    // Hook bodies.
    BOOL OnWrite(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);
    BOOL OnFlush(HANDLE file);
    BOOL OnDelete(const char* path);

private:
    std::mutex mutex_;
    int64_t skipBelow_ = 0;
    bool keepBytes_ = true;
    int failWrite_ = 0, failFlush_ = 0, failFrom_ = 0;
    DWORD writeError_ = 0, flushError_ = 0, fromError_ = 0;
    int writes_ = 0, flushes_ = 0;
    bool pending_ = false;
    FilePass pass_ = {};
    std::string written_;  // what the pending pass's write was given
    std::vector<FilePass> passes_;
    std::vector<DeletedFile> deleted_;
    void* realWrite_ = nullptr;
    void* realFlush_ = nullptr;
    void* realDelete_ = nullptr;
};

// The passes over whole blocks of 1,024,000 bytes: without the overwrite in
// place that a file under 1 KB gets first, at its own length.
std::vector<FilePass> BlockPasses(const std::vector<FilePass>& passes);

// What a range of bytes holds, in PassRecorder's kinds.
std::string KindOf(const std::string& bytes);

// A recorder that keeps every write off the disk, the file pointer moving on
// as if it were made; checked first on a file of its own at probe, since the
// job it watches would otherwise write the drive it runs on (a free-space job
// fills it). Null when the check fails.
std::unique_ptr<PassRecorder> WritesOffTheDisk(const std::string& probe);

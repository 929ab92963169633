/*
 * Implements the recorder: while one lives, the program's WriteFile, FlushFileBuffers and
 * DeleteFileA imports reach hooks that forward to the active instance. A disk write opens a
 * pending pass with its position and count. The next flush of the same handle completes it with
 * the file's size and, unless the write was skipped, a read-back of the range classified by
 * KindOf. Writes and flushes can be failed by count. WritesOffTheDisk tries the skipping on a
 * probe file before it hands out a recorder.
 */
#include "PassRecorder.h"
#include <algorithm>
#include "Fixture.h"
#include "ImportHook.h"
#include "WritePatterns.h"
#include "afxfile.h"

namespace {

// Set by the constructor and cleared by the destructor; the hooks reach the most recently
// constructed recorder.
PassRecorder* Active = nullptr;

BOOL WINAPI HookedWrite(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    return Active->OnWrite(file, buffer, count, written, overlapped);
}

BOOL WINAPI HookedFlush(HANDLE file)
{
    return Active->OnFlush(file);
}

BOOL WINAPI HookedDelete(LPCSTR path)
{
    return Active->OnDelete(path);
}

int64_t PositionOf(HANDLE file)
{
    // Moving by zero from FILE_CURRENT reads the pointer without changing it.
    LARGE_INTEGER zero = {}, position = {};
    ::SetFilePointerEx(file, zero, &position, FILE_CURRENT);
    return position.QuadPart;
}

void MoveTo(HANDLE file, int64_t position)
{
    LARGE_INTEGER to;
    to.QuadPart = position;
    ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
}

}  // namespace

std::vector<FilePass> BlockPasses(const std::vector<FilePass>& passes)
{
    std::vector<FilePass> blocks;
    for (const FilePass& pass : passes)
        if (pass.count == 1024000)
            blocks.push_back(pass);
    return blocks;
}

std::string KindOf(const std::string& bytes)
{
    if (bytes.empty())
        return "?";
    // A run of one byte gives its hex, so 1000 bytes of 0xAA give "AA", and zeros give "00" before
    // the word check; otherwise every 4-byte group must hold a value below 0x8000, like 34 12 00
    // 00.
    if (std::all_of(bytes.begin(), bytes.end(), [&](char b) { return b == bytes[0]; })) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[0]));
        return hex;
    }
    if (bytes.size() % 4 != 0)
        return "?";
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // A 15-bit value as a little-endian word: byte 1 below 0x80, bytes 2 and 3 zero.
        if ((static_cast<unsigned char>(bytes[i + 1]) & 0x80) != 0 || bytes[i + 2] != 0 || bytes[i + 3] != 0)
            return "?";
    }
    return "rnd";
}

PassRecorder::PassRecorder()
{
    Active = this;
    // Each HookImport returns the import it replaced; the recorder forwards to it and restores it
    // on destruction.
    realWrite_ = HookImport("WriteFile", reinterpret_cast<void*>(&HookedWrite));
    realFlush_ = HookImport("FlushFileBuffers", reinterpret_cast<void*>(&HookedFlush));
    realDelete_ = HookImport("DeleteFileA", reinterpret_cast<void*>(&HookedDelete));
}

PassRecorder::~PassRecorder()
{
    HookImport("WriteFile", realWrite_);
    HookImport("FlushFileBuffers", realFlush_);
    HookImport("DeleteFileA", realDelete_);
    Active = nullptr;
}

std::vector<FilePass> PassRecorder::Passes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return passes_;
}

std::vector<DeletedFile> PassRecorder::Deleted()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return deleted_;
}

BOOL PassRecorder::OnWrite(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped)
{
    auto real = reinterpret_cast<decltype(&::WriteFile)>(realWrite_);
    // Pipes, consoles and other non-disk handles go straight through unrecorded and uncounted.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return real(file, buffer, count, written, overlapped);
    std::lock_guard<std::mutex> lock(mutex_);
    // Each disk write replaces the pending pass, so a flush records only the last write before it;
    // taken stays -1 until a write succeeds.
    pass_ = FilePass{file, PositionOf(file), count, -1, "", false, "", -1};
    pending_ = true;
    ++writes_;
    // The count starts at 1: FailWrite(3) fails only the third disk write, and FailWritesFrom(5)
    // fails every write from the fifth on; if both match, the FailWrite error wins.
    if (writes_ == failWrite_ || (failFrom_ > 0 && writes_ >= failFrom_)) {
        ::SetLastError(writes_ == failWrite_ ? writeError_ : fromError_);
        return FALSE;
    }
    // The pointer moves by count, so the next write lands where it would have; the default of 0
    // skips nothing.
    if (pass_.position < skipBelow_) {
        MoveTo(file, pass_.position + count);
        *written = count;
        pass_.kind = "-";
        pass_.taken = count;
        return TRUE;
    }
    // Kept so that the flush can compare the read-back with what the write was given.
    written_.assign(static_cast<const char*>(buffer), count);
    BOOL wrote = real(file, buffer, count, written, overlapped);
    if (wrote)
        pass_.taken = *written;
    return wrote;
}

BOOL PassRecorder::OnFlush(HANDLE file)
{
    auto real = reinterpret_cast<decltype(&::FlushFileBuffers)>(realFlush_);
    std::lock_guard<std::mutex> lock(mutex_);
    // Every flush is counted, disk or not; a failed flush leaves the pass pending.
    if (++flushes_ == failFlush_) {
        ::SetLastError(flushError_);
        return FALSE;
    }
    BOOL flushed = real(file);
    // A flush of another handle, or with nothing pending, is forwarded and records nothing.
    if (!pending_ || pass_.file != file)
        return flushed;
    pending_ = false;
    LARGE_INTEGER size = {};
    ::GetFileSizeEx(file, &size);
    pass_.fileSize = size.QuadPart;
    if (pass_.kind != "-") {
        // Read back through the handle, then leave the pointer where it was.
        int64_t at = PositionOf(file);
        std::string held(pass_.count, '\0');
        DWORD read = 0;
        MoveTo(file, pass_.position);
        ::ReadFile(file, &held[0], pass_.count, &read, nullptr);
        // A range that runs past the end of the file reads short, and the comparison and the kind
        // see only what is there.
        held.resize(read);
        MoveTo(file, at);
        pass_.kind = KindOf(held);
        pass_.asWritten = held == written_;
        if (keepBytes_)
            pass_.bytes = held;
    }
    passes_.push_back(pass_);
    return flushed;
}

BOOL PassRecorder::OnDelete(const char* path)
{
    auto real = reinterpret_cast<decltype(&::DeleteFileA)>(realDelete_);
    WIN32_FILE_ATTRIBUTE_DATA data;
    int64_t size = -1;
    // The length is taken before the real delete, and stays -1 when the attributes cannot be read.
    if (::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deleted_.push_back({path, size});
    }
    return real(path);
}

std::unique_ptr<PassRecorder> WritesOffTheDisk(const std::string& probe)
{
    // The probe recorder is destroyed before the probe file is deleted, so that delete uses the
    // restored import and is not logged.
    bool skipped = false;
    {
        PassRecorder recorder;
        recorder.SkipWritesBelow(INT64_MAX);
        CFile file;
        if (file.Open(probe.c_str(), CFile::modeCreate | CFile::modeWrite)) {
            file.Write(WriteBuf, 1000);
            file.Flush();
            file.Close();
            std::vector<FilePass> passes = recorder.Passes();
            // Exactly one pass is expected for the 1000-byte write and flush; kind "-" and an
            // empty file show that no byte reached the disk.
            skipped = passes.size() == 1 && passes[0].kind == "-" && ReadWholeFile(probe).empty();
        }
    }
    ::DeleteFileA(probe.c_str());
    if (!skipped)
        return nullptr;
    std::unique_ptr<PassRecorder> recorder(new PassRecorder);
    recorder->SkipWritesBelow(INT64_MAX);
    // No byte copies are kept for a job that may write a great deal.
    recorder->KeepBytes(false);
    return recorder;
}

/*
 * Redirects named imports of the test program's own module to recording functions by rewriting
 * their entries in its import table. BeepRecorder counts MessageBeep calls without passing them
 * on; LockAskRecorder notes which threads enter a critical section, then calls the real one;
 * NamedCallRecorder records the paths given to a set of file calls, then calls the real ones. Each
 * constructor installs its hooks and keeps the replaced pointers, and each destructor writes them
 * back. All of this state lives in namespace-scope variables shared by every instance of a
 * recorder.
 */
#include "ImportHook.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

void* HookImport(const char* functionName, void* replacement)
{
    // Only the executable's own import table is patched, so calls made from inside DLLs are not
    // redirected.
    BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return nullptr;
    void* original = nullptr;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
        // Without a name table there is no way to match by name, so such a descriptor is skipped.
        if (imp->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // Imports by ordinal carry no name and cannot match.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), functionName) != 0)
                continue;
            // The import table may be read-only, so the slot is made writable for the store and
            // its old protection put back after.
            DWORD oldProtect;
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &oldProtect);
            original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, oldProtect, &oldProtect);
        }
    }
    // Every matching slot is patched and the last one's old pointer returned; nullptr means the
    // name was not imported.
    return original;
}

namespace {
volatile LONG beepCount = 0;
volatile LONG lastBeepType = -1;
void* realMessageBeep = nullptr;

// The real MessageBeep is never called, so no sound is made; each call is counted and printed to
// stderr.
BOOL WINAPI RecordBeep(UINT type)
{
    ::InterlockedIncrement(&beepCount);
    ::InterlockedExchange(&lastBeepType, static_cast<LONG>(type));
    fprintf(stderr, "MessageBeep(%u)\n", type);
    fflush(stderr);
    return TRUE;
}
}  // namespace

BeepRecorder::BeepRecorder()
{
    // Counters are reset before hooking so only beeps from this recorder's lifetime count.
    beepCount = 0;
    lastBeepType = -1;
    realMessageBeep = HookImport("MessageBeep", reinterpret_cast<void*>(&RecordBeep));
}

BeepRecorder::~BeepRecorder()
{
    if (realMessageBeep != nullptr)
        HookImport("MessageBeep", realMessageBeep);
}

int BeepRecorder::Count() const
{
    return static_cast<int>(beepCount);
}

UINT BeepRecorder::LastType() const
{
    // With no beep yet, the -1 comes back cast to UINT.
    return static_cast<UINT>(lastBeepType);
}

namespace {

// Written from inside EnterCriticalSection, so without a lock of its own.
const LONG kAskers = 256;
volatile LONG askerCount = 0;
volatile DWORD askers[kAskers];
void* realEnterCriticalSection = nullptr;

void WINAPI RecordAsk(LPCRITICAL_SECTION section)
{
    DWORD self = ::GetCurrentThreadId();
    bool known = false;
    // The count can pass kAskers, because each new thread still increments it, so reads are
    // clipped to the array.
    LONG count = std::min(static_cast<LONG>(askerCount), kAskers);
    for (LONG i = 0; i < count && !known; ++i)
        known = askers[i] == self;
    if (!known) {
        // InterlockedIncrement gives each new thread its own slot; threads past the 256th are not
        // kept.
        LONG slot = ::InterlockedIncrement(&askerCount) - 1;
        if (slot < kAskers)
            askers[slot] = self;
    }
    reinterpret_cast<decltype(&::EnterCriticalSection)>(realEnterCriticalSection)(section);
}

}  // namespace

LockAskRecorder::LockAskRecorder()
{
    askerCount = 0;
    realEnterCriticalSection = HookImport("EnterCriticalSection", reinterpret_cast<void*>(&RecordAsk));
}

LockAskRecorder::~LockAskRecorder()
{
    if (realEnterCriticalSection != nullptr)
        HookImport("EnterCriticalSection", realEnterCriticalSection);
}

bool LockAskRecorder::AskedBy(DWORD threadId) const
{
    LONG count = std::min(static_cast<LONG>(askerCount), kAskers);
    for (LONG i = 0; i < count; ++i)
        if (askers[i] == threadId)
            return true;
    return false;
}

bool LockAskRecorder::Installed() const
{
    // False when EnterCriticalSection was not found among the imports, so nothing is being
    // recorded.
    return realEnterCriticalSection != nullptr;
}

namespace {

std::mutex namedCallsMutex;
std::vector<std::string> namedCalls;

void RecordName(const char* path)
{
    std::lock_guard<std::mutex> lock(namedCallsMutex);
    namedCalls.push_back(path != nullptr ? path : "");
}

void RecordName(const wchar_t* path)
{
    // Room for a UTF-8 path of MAX_PATH characters; a null path or a failed conversion is recorded
    // as an empty string.
    char utf8[4 * MAX_PATH] = "";
    if (path != nullptr)
        ::WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof utf8, nullptr, nullptr);
    RecordName(utf8);
}

// The function that the hook replaced, one for each hook.
template <auto hook>
decltype(hook) Real = nullptr;

HANDLE WINAPI NamedCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile)
{
    RecordName(name);
    return Real<&NamedCreateFileA>(name, access, share, security, disposition, flags, templateFile);
}
BOOL WINAPI NamedDeleteFileA(LPCSTR name)
{
    RecordName(name);
    return Real<&NamedDeleteFileA>(name);
}
BOOL WINAPI NamedMoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    // A move records two entries, the source then the destination.
    RecordName(from);
    RecordName(to);
    return Real<&NamedMoveFileExA>(from, to, flags);
}
BOOL WINAPI NamedSetFileAttributesA(LPCSTR name, DWORD attributes)
{
    RecordName(name);
    return Real<&NamedSetFileAttributesA>(name, attributes);
}
DWORD WINAPI NamedGetFileAttributesA(LPCSTR name)
{
    RecordName(name);
    return Real<&NamedGetFileAttributesA>(name);
}
BOOL WINAPI NamedGetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info)
{
    RecordName(name);
    return Real<&NamedGetFileAttributesExA>(name, level, info);
}
BOOL WINAPI NamedRemoveDirectoryA(LPCSTR name)
{
    RecordName(name);
    return Real<&NamedRemoveDirectoryA>(name);
}
BOOL WINAPI NamedCreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security)
{
    RecordName(name);
    return Real<&NamedCreateDirectoryA>(name, security);
}
HANDLE WINAPI NamedFindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA found)
{
    RecordName(name);
    return Real<&NamedFindFirstFileA>(name, found);
}
HANDLE WINAPI NamedFindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW found)
{
    RecordName(name);
    return Real<&NamedFindFirstFileW>(name, found);
}

template <auto hook>
void Hook(const char* name)
{
    // Real<hook> holds the replaced function, or nullptr when the name is not imported.
    Real<hook> = reinterpret_cast<decltype(hook)>(HookImport(name, reinterpret_cast<void*>(hook)));
}

template <auto hook>
void Unhook(const char* name)
{
    // Only a hook that was installed is put back; clearing Real afterwards makes a second Unhook
    // do nothing.
    if (Real<hook> != nullptr)
        HookImport(name, reinterpret_cast<void*>(Real<hook>));
    Real<hook> = nullptr;
}

}  // namespace

NamedCallRecorder::NamedCallRecorder()
{
    {
        // The list is cleared before hooking so it holds only calls made after construction.
        std::lock_guard<std::mutex> lock(namedCallsMutex);
        namedCalls.clear();
    }
    Hook<&NamedCreateFileA>("CreateFileA");
    Hook<&NamedDeleteFileA>("DeleteFileA");
    Hook<&NamedMoveFileExA>("MoveFileExA");
    Hook<&NamedSetFileAttributesA>("SetFileAttributesA");
    Hook<&NamedGetFileAttributesA>("GetFileAttributesA");
    Hook<&NamedGetFileAttributesExA>("GetFileAttributesExA");
    Hook<&NamedRemoveDirectoryA>("RemoveDirectoryA");
    Hook<&NamedCreateDirectoryA>("CreateDirectoryA");
    Hook<&NamedFindFirstFileA>("FindFirstFileA");
    Hook<&NamedFindFirstFileW>("FindFirstFileW");
}

NamedCallRecorder::~NamedCallRecorder()
{
    Unhook<&NamedCreateFileA>("CreateFileA");
    Unhook<&NamedDeleteFileA>("DeleteFileA");
    Unhook<&NamedMoveFileExA>("MoveFileExA");
    Unhook<&NamedSetFileAttributesA>("SetFileAttributesA");
    Unhook<&NamedGetFileAttributesA>("GetFileAttributesA");
    Unhook<&NamedGetFileAttributesExA>("GetFileAttributesExA");
    Unhook<&NamedRemoveDirectoryA>("RemoveDirectoryA");
    Unhook<&NamedCreateDirectoryA>("CreateDirectoryA");
    Unhook<&NamedFindFirstFileA>("FindFirstFileA");
    Unhook<&NamedFindFirstFileW>("FindFirstFileW");
}

std::vector<std::string> NamedCallRecorder::Paths() const
{
    // A copy is returned under the lock, so callers may read it while hooked calls go on adding to
    // the list.
    std::lock_guard<std::mutex> lock(namedCallsMutex);
    return namedCalls;
}

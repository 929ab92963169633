#include "ImportHook.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

void* HookImport(const char* functionName, void* replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return nullptr;
    void* original = nullptr;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0; ++imp) {
        if (imp->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), functionName) != 0)
                continue;
            DWORD oldProtect;
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &oldProtect);
            original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, oldProtect, &oldProtect);
        }
    }
    return original;
}

namespace {
volatile LONG beepCount = 0;
volatile LONG lastBeepType = -1;
void* realMessageBeep = nullptr;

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
    LONG count = std::min(static_cast<LONG>(askerCount), kAskers);
    for (LONG i = 0; i < count && !known; ++i)
        known = askers[i] == self;
    if (!known) {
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
    return realEnterCriticalSection != nullptr;
}

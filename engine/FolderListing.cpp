/*
 * Looks up, lists and walks folders through CFileFind and sorts each listed entry into a kind.
 * FindEntry looks up the single entry of an exact path. ListFolder builds a "\*.*" mask from a
 * display path, steps through the entries, classifies each with ClassifyEntry and hands the kept
 * ones to a callback. ListEntries gathers those entries into a vector, and WalkFolder first traces
 * and refuses dot entries and links. GetDirSize sums file lengths by calling itself through
 * WalkFolder for each subfolder.
 */
#include "FolderListing.h"
#include <cstdio>
#include <cstring>
#include "EventLog.h"
#include "Links.h"
#include "NameList.h"
#include "Paths.h"
#include "WorkingFolder.h"
#include "afxfilefind.h"

namespace {

const size_t kPathSize = MAX_PATH;  // 259 characters and the terminator

const char* SysErrorText(DWORD code)
{
    return SysErrorTexts.TextOfValue(static_cast<int32_t>(code));
}

}  // namespace

BOOL MakeSearchMask(char* mask, const char* displayPath)
{
    if (displayPath == nullptr || displayPath[0] == '\0')
        return FALSE;
    // snprintf answers the length it needed, so 260 or more means the mask was cut short; a
    // shortened mask would search some other folder, so it is cleared instead.
    int length = snprintf(mask, kPathSize, "%s\\*.*", displayPath);
    if (length < 0 || static_cast<size_t>(length) >= kPathSize) {
        mask[0] = '\0';
        return FALSE;
    }
    return TRUE;
}

BOOL FindEntry(const char* path, CFileFind& finder)
{
    // Closing first means a finder left on an earlier entry never answers for this path.
    // FindNextFile must run once before the entry's name or length can be read.
    finder.Close();
    if (!IsExactPath(path) || !finder.FindFile(path))
        return FALSE;
    finder.FindNextFile();
    if (finder.IsNameExact() && IsExactName(finder.GetFileName()))
        return TRUE;
    // A found entry whose stored name is refused leaves the finder closed, so callers see it on no
    // entry.
    finder.Close();
    return FALSE;
}

BOOL PathFound(const char* path)
{
    CFileFind finder;
    return FindEntry(path, finder);
}

int64_t GetFileLength(const char* path)
{
    CFileFind finder;
    if (path == nullptr || !FindEntry(path, finder))
        return -1;
    int64_t length = static_cast<int64_t>(finder.GetLength());
    EvtPrint("[3.1] Length = %lld", static_cast<long long>(length));
    return length;
}

BOOL FindCloseChecked(HANDLE handle)
{
    BOOL closed = ::FindClose(handle);
    if (!closed) {
        DWORD code = ::GetLastError();
        ReportError("Event [10]: FindClose: (err =%d) %s", static_cast<int>(code), SysErrorText(code));
    }
    return closed;
}

int ClassifyEntry(CFileFind& finder, char* out, FileLinks fileLinks)
{
    BOOL folder = finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
    if (folder && finder.IsDots())
        return EntryNone;
    CString path = finder.GetFilePath();
    if (!finder.IsNameExact() || !IsExactName(finder.GetFileName())) {
        // The path is still copied into out so that the caller can report it, but the answer
        // EntryNotExact keeps anything from being done through this name.
        snprintf(out, kPathSize, "%s", path.GetString());
        if (finder.IsNameExact() && IsDeviceName(finder.GetFileName()))
            EvtPrint("[2.6] sub entry \"%s\" - a name Windows keeps for a device", out);
        else
            EvtPrint("[2.5] sub entry \"%s\" - its name is not exact", out);
        return EntryNotExact;
    }
    // Checked before the strcpy below: out holds kPathSize bytes, so a path of 260 characters or
    // more would overrun it.
    if (static_cast<size_t>(path.GetLength()) >= kPathSize) {
        EvtPrint("[2.3] sub entry path too long - \"%s\" not processed", path.GetString());
        return EntryNone;
    }
    // The listing spells the name as the file system stores it: the path is
    // its own display path.
    strcpy(out, path);
    // A working folder of the program holds its jobs' own folders, this
    // run's and other runs': no walk enters one, whatever the spelling of the
    // folder it walks.
    if (SameName(finder.GetFileName(), kWorkingFolderName) && IsWorkingFolder(out)) {
        EvtPrint("[2.7] sub entry \"%s\" - a working folder of the program, passed over", out);
        return EntryNone;
    }
    // IsLink is given only the directory and reparse-point bits of the listing's attributes.
    DWORD attributes = (folder ? FILE_ATTRIBUTE_DIRECTORY : 0) |
                       (finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    // The condition is (!folder && FileLinksLeft). In that case a file counts as a link only by
    // the listing's reparse bit, with no open of the file; a folder always goes through IsLink.
    bool link = !folder && fileLinks == FileLinksLeft ? (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                                                       : IsLink(out, attributes, finder.GetFileName());
    if (link) {
        EvtPrint("[2.4] sub Link = \"%s\"", out);
        return EntryLink;
    }
    if (folder) {
        EvtPrint("[2.2] sub Dir = \"%s\"", out);
        return EntryFolder;
    }
    EvtPrint("[2.1] sub File = \"%s\"", out);
    return EntryFile;
}

std::vector<ListedEntry> ListEntries(const char* dir, const std::function<bool(const char* entry)>& passOver)
{
    char display[kPathSize] = "";
    GetDisplayPath(display, dir);
    std::vector<ListedEntry> entries;
    // take always answers false, so the listing never stops early; passOver only filters by path.
    auto take = [&](const ListedEntry& entry) {
        if (!passOver || !passOver(entry.path.c_str()))
            entries.push_back(entry);
        return false;
    };
    auto atLastEntry = [&display] {
        // The error code is read at once, while it is still that of the FindNextFile that found no
        // further entry.
        DWORD code = ::GetLastError();
        EvtPrint("[6.2] Info: Cannot find next file \"%s\" - %s (err =%d)", display, SysErrorText(code),
                 static_cast<int>(code));
    };
    ListFolder(display, "6", "6.1", take, atLastEntry, FileLinksLeft);
    return entries;
}

BOOL ListFolder(const char* display, const char* maskStep, const char* failStep,
                const std::function<bool(const ListedEntry& entry)>& visit,
                const std::function<void()>& atLastEntry, FileLinks fileLinks)
{
    char mask[kPathSize];
    CFileFind finder;
    BOOL listed = MakeSearchMask(mask, display);
    if (listed) {
        EvtPrint("[%s] Path search mask = \"%s\"", maskStep, mask);
        listed = finder.FindFile(mask);
    }
    if (!listed) {
        EvtPrint("[%s] Cannot search on \"%s\"", failStep, display);
        return FALSE;
    }
    char entry[kPathSize];
    // FindNextFile answers FALSE when it moves onto the last entry, which is still valid. The loop
    // classifies that entry before ending, so a folder holding a and b visits both: a with more
    // TRUE, b with more FALSE.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (!more && atLastEntry)
            atLastEntry();
        int kind = ClassifyEntry(finder, entry, fileLinks);
        if (kind != EntryNone &&
            visit({kind, entry, std::string(finder.GetFileName()), static_cast<int64_t>(finder.GetLength())}))
            break;
    }
    // TRUE even when visit stopped the listing early: the folder could be listed.
    return TRUE;
}

BOOL WalkFolder(const char* path, const char* walker, const std::function<void(const ListedEntry& entry)>& visit)
{
    char display[kPathSize] = "";
    GetDisplayPath(display, path);
    EvtPrint("[1] %s: \"%s\"", walker, display);
    if (IsDots(path)) {
        EvtPrint("[1.1] IsDots - \"%s\" not processed", display);
        return FALSE;
    }
    if (IsLink(path)) {
        EvtPrint("[1.5] Link - \"%s\" not followed", display);
        return FALSE;
    }
    EvtPrint("[1.2] IsDots is False - \"%s\" to be processed", display);
    // The wrapper always answers false, so every entry of the listing reaches visit.
    return ListFolder(display, "1.3", "1.4", [&visit](const ListedEntry& entry) {
        visit(entry);
        return false;
    });
}

int64_t GetDirSize(const char* path)
{
    int64_t total = 0;
    WalkFolder(path, "GetDirSize", [&total](const ListedEntry& entry) {
        // Links and not-exact names add nothing. A subfolder adds its own total through a
        // recursive walk, so the recursion is as deep as the tree.
        if (entry.kind == EntryLink || entry.kind == EntryNotExact)
            return;
        if (entry.kind == EntryFolder) {
            total += GetDirSize(entry.path.c_str());
            return;
        }
        EvtPrint("[3.1] Length = %lld", static_cast<long long>(entry.length));
        total += entry.length;
    });
    return total;
}

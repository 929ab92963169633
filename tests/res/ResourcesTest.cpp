/*
 * Checks the program's built resources against a fixed expected layout. Dialog templates are
 * parsed byte by byte from the module's RT_DIALOG data into DialogTemplate and ItemTemplate
 * records, then compared with the kMainControls and kAboutControls tables. Other tests create the
 * real main dialog, or a bare CDialog on the same template, and walk its child windows in table
 * order to compare ids, classes, style bits, pixel positions, texts and list items. The version
 * resource is walked as a tree of VersionBlock records. The icon, the bitmap and the
 * common-controls version are checked through live windows, using EnsureMainDialog and theDlg from
 * the fixture.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "Fixture.h"
#include "VantrelDlg.h"
#include "resource.h"

namespace {

// Dialog templates as the resource holds them, read back field by field.
struct ItemTemplate {
    // Kept as a signed value, so an id stored as 0xFFFF compares equal to the tables' -1.
    int id;
    // Predefined classes come back as names such as "Button"; other ordinals come back as "#n".
    std::string cls;
    std::string text;
    DWORD style;
    // Position and size in dialog units, as stored in the template.
    int x, y, cx, cy;
};

struct DialogTemplate {
    // True for the extended layout, which orders header and item fields differently.
    bool extended = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    // Each is empty when the template stores a single zero word for it.
    std::string menu, cls, caption, face;
    // Zero, and face empty, unless the style carries DS_SETFONT.
    int pointSize = 0;
    std::vector<ItemTemplate> items;
};

// Sequential reader: every call advances the cursor, so fields must be read in exactly the
// layout's order.
class TemplateReader {
public:
    explicit TemplateReader(const BYTE* at) : at_(at), start_(at) {}
    // memcpy instead of a cast, because fields after a string need not sit on an aligned address.
    WORD Word() { WORD w; memcpy(&w, at_, 2); at_ += 2; return w; }
    DWORD Dword() { DWORD d; memcpy(&d, at_, 4); at_ += 4; return d; }
    short Short() { return static_cast<short>(Word()); }
    // Alignment counts from start_, so an offset of 42 moves to 44 and 44 stays.
    void AlignDword() { while ((at_ - start_) % 4 != 0) ++at_; }
    // A string or an ordinal; ordinals read as "#n", the predefined classes by name.
    std::string NameOrOrdinal(bool isClass = false)
    {
        // 0xFFFF means an ordinal follows in the next word. A zero word is an empty string.
        // Anything else is the first UTF-16 unit of a zero-terminated string.
        WORD first = Word();
        if (first == 0xFFFF) {
            WORD ordinal = Word();
            static const char* const kClasses[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
            // Ordinals 0x80 to 0x85 index kClasses in order, so 0x82 gives "Static". Other
            // ordinals, and any ordinal outside a class field, become "#" plus the decimal value.
            if (isClass && ordinal >= 0x80 && ordinal <= 0x85)
                return kClasses[ordinal - 0x80];
            return "#" + std::to_string(ordinal);
        }
        std::string text;
        for (WORD c = first; c != 0; c = Word())
            text += static_cast<char>(c);  // every text here is ASCII
        return text;
    }

private:
    const BYTE* at_;
    // Used only as the base that AlignDword measures from.
    const BYTE* start_;
};

// Parses dialog template id from the running executable's own module, in the standard or the
// extended layout as its first word says.
DialogTemplate ReadDialogTemplate(int id)
{
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    EXPECT_NE(found, nullptr) << "template " << id;
    DialogTemplate dialog;
    // The EXPECT above has already failed; returning an empty template lets the caller's checks
    // fail instead of reading through a null pointer.
    if (found == nullptr)
        return dialog;
    TemplateReader in(static_cast<const BYTE*>(::LockResource(::LoadResource(module, found))));
    WORD count;
    // An extended template opens with version word 1 and then signature 0xFFFF. A standard one
    // opens with its style DWORD, whose low word this read has just consumed.
    if (in.Word() == 1) {
        dialog.extended = true;
        EXPECT_EQ(in.Word(), 0xFFFF);
        in.Dword();  // help id
        dialog.exStyle = in.Dword();
        dialog.style = in.Dword();
    } else {
        in = TemplateReader(static_cast<const BYTE*>(::LockResource(::LoadResource(module, found))));
        dialog.style = in.Dword();
        dialog.exStyle = in.Dword();
    }
    // Item count; it bounds the loop below.
    count = in.Word();
    dialog.x = in.Short(); dialog.y = in.Short(); dialog.cx = in.Short(); dialog.cy = in.Short();
    dialog.menu = in.NameOrOrdinal();
    dialog.cls = in.NameOrOrdinal();
    dialog.caption = in.NameOrOrdinal();
    // Font fields exist only with DS_SETFONT; without it the items follow the caption directly.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.Word();
        if (dialog.extended) {
            in.Word();  // weight
            in.Word();  // italic, character set
        }
        dialog.face = in.NameOrOrdinal();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each item starts on a DWORD boundary from the template start, after the previous item's
        // variable-length strings.
        in.AlignDword();
        ItemTemplate item;
        // Extended items store help id, extended style, then style; standard items store style,
        // then extended style.
        if (dialog.extended) {
            in.Dword();  // help id
            EXPECT_EQ(in.Dword(), 0u) << "extended style of item " << i;
            item.style = in.Dword();
        } else {
            item.style = in.Dword();
            EXPECT_EQ(in.Dword(), 0u) << "extended style of item " << i;
        }
        item.x = in.Short(); item.y = in.Short(); item.cx = in.Short(); item.cy = in.Short();
        // The extended id is a DWORD and the standard id a WORD. Both pass through short, so
        // 0xFFFFFFFF and 0xFFFF each become -1.
        item.id = dialog.extended ? static_cast<short>(in.Dword()) : in.Short();
        item.cls = in.NameOrOrdinal(true);
        item.text = in.NameOrOrdinal();
        // Length word of the item's creation data; every item here is expected to have none.
        WORD extra = in.Word();
        for (WORD skip = 0; skip < extra; ++skip)
            in.Word();  // no control here has creation data
        EXPECT_EQ(extra, 0) << "creation data of item " << i;
        dialog.items.push_back(item);
    }
    return dialog;
}

// Every control is a visible child; these are the bits of each kind.
const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;
const DWORD kCheck = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kText = kChild | SS_LEFT | WS_GROUP;
const DWORD kFrame = kChild | BS_GROUPBOX;
// Drop-down list with no editable field; the one editable combo in the main table spells out its
// own bits.
const DWORD kList = kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The control ids as numbers: a wrong id in the resource header would
// otherwise move the template and this table together.
const ItemTemplate kMainControls[] = {
    {1, "Button", "Quit", kPush, 311, 156, 75, 14},
    {1000, "Button", "Files", kCheck, 84, 188, 30, 10},
    {1001, "Button", "Folders", kCheck, 123, 188, 39, 10},
    {-1, "Static", "Folder:", kText, 15, 86, 22, 8},
    {1003, "Static", "Folder Name", kText, 44, 86, 247, 8},
    {-1, "Button", "Current Name", kFrame, 10, 74, 292, 41},
    {1004, "Static", "File Filename", kText, 44, 100, 247, 8},
    {-1, "Static", "File:", kText, 23, 100, 14, 8},
    {-1, "Static", "Shredded items are overwritten in place, then deleted.", kText, 14, 158, 272, 10},
    {1008, "msctls_progress32", "", kChild | WS_BORDER, 14, 128, 253, 15},
    {1017, "ComboBox", "", kList, 84, 201, 69, 65},
    {-1, "Static", "Write Pattern:", kText, 17, 203, 44, 8},
    {1018, "ComboBox", "", kList, 223, 202, 69, 110},
    {-1, "Static", "Number of Writes:", kText, 162, 204, 58, 8},
    {-1, "Button", "Progress", kFrame, 10, 119, 292, 29},
    {1026, "Static", "#218", kChild | SS_BITMAP, 10, 8, 59, 59},
    {1028, "Static",
     "Use Vantrel to securely delete a file, a folder, or the free space on a disk.", kText, 74, 28, 175, 27},
    {1029, "Static", "#128", kChild | SS_ICON, 269, 44, 20, 20},
    {1030, "Static", "There is no way to recover shredded items", kText, 74, 10, 218, 14},
    {-1, "Button", "", kFrame, 10, 1, 292, 68},
    {-1, "Button", "", kFrame, 10, 151, 292, 21},
    {1002, "Button", "Dod 5220 Clear", kCheck | WS_DISABLED, 99, 250, 65, 10},
    {1007, "Button", "NSA", kCheck, 251, 250, 31, 10},
    {1009, "Button", "Dod 5220 Sanitize", kCheck, 169, 250, 74, 10},
    {-1, "Static", "Government Standards:", kText, 15, 251, 76, 8},
    {-1, "Static", "Confirm Shredding:", kText, 17, 188, 60, 8},
    {-1, "Button", "Options", kFrame, 10, 178, 377, 100},
    {3, "Button", "Show &Options", kPush, 311, 136, 75, 14},
    {4, "Button", "&Shred File", kPush, 311, 78, 75, 14},
    {5, "Button", "&About", kPush, 311, 116, 75, 14},
    {1033, "ComboBox", "", kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 317, 29, 62, 68},
    {6, "Button", "Shred F&reespace", kPush, 317, 46, 62, 14},
    {-1, "Button", "", kFrame, 311, 1, 75, 68},
    {-1, "Static", "Choose Disk", kChild | SS_CENTER | WS_GROUP, 316, 13, 62, 11},
    {7, "Button", "Shred &Folder", kPush, 311, 97, 75, 14},
    {1037, "Static", "00.0%", kText, 269, 131, 29, 8},
    {-1, "Static", "Activity Log:", kText, 17, 219, 40, 8},
    {1012, "Edit", "", kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 84, 232, 125, 12},
    {1041, "Button", "Browse...", kPush, 232, 230, 42, 14},
    {1042, "Button", "Enabled", kCheck, 84, 218, 42, 10},
    {-1, "Static", "Log Filename:", kText, 17, 234, 45, 8},
    {1043, "Button", "Show Log", kPush, 283, 230, 42, 14},
    {1010, "Button", "DoE", kCheck, 99, 264, 30, 10},
    {1019, "ComboBox", "", kList, 195, 262, 69, 65},
    {-1, "Static", "Final DoE Pattern:", kText, 134, 265, 58, 8},
    {1044, "Button", "Include Original Filenames In Log", kCheck, 149, 218, 120, 10},
};

// About box controls in template order; ExpectItems compares by index, so reordering either side
// fails.
const ItemTemplate kAboutControls[] = {
    {197, "Static", "#197", kChild | SS_ICON, 11, 11, 20, 20},
    {1025, "Static", "Vantrel Standard Edition, version 5.4.0.0", kText | SS_NOPREFIX, 41, 15, 223, 8},
    {1, "Button", "OK", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 214, 60, 45, 18},
    {1023, "Static", "All rights reserved.", kText, 41, 44, 223, 8},
    {1024, "Static", "Copyright (C) 2003-2026, Kestov Software", kText, 41, 29, 223, 8},
};

// Compares entry by entry in order; a count mismatch stops the check before any indexing.
template <size_t N>
void ExpectItems(const DialogTemplate& dialog, const ItemTemplate (&expected)[N])
{
    ASSERT_EQ(dialog.items.size(), N);
    for (size_t i = 0; i < N; ++i) {
        const ItemTemplate& want = expected[i];
        const ItemTemplate& got = dialog.items[i];
        // Every failure names the index, id and text of the control.
        SCOPED_TRACE("item " + std::to_string(i) + " (" + std::to_string(want.id) + " \"" + want.text + "\")");
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(_stricmp(got.cls.c_str(), want.cls.c_str()), 0) << got.cls;  // class names ignore case
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.style, want.style) << std::hex << "got 0x" << got.style << ", want 0x" << want.style;
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
    }
}

TEST(MainTemplate, HeaderAndControlsAreTheLayout)
{
    // 102 is the main dialog's template id in this resource.
    DialogTemplate dialog = ReadDialogTemplate(102);
    EXPECT_TRUE(dialog.extended);
    // Visible, sizing border, no system menu: the title bar has no close button.
    EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | DS_3DLOOK | DS_SETFONT));
    EXPECT_EQ(dialog.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    // Sizes are in dialog units, as stored.
    EXPECT_EQ(dialog.cx, 400);
    EXPECT_EQ(dialog.cy, 319);
    EXPECT_EQ(dialog.caption, "Vantrel");
    EXPECT_EQ(dialog.menu, "");
    EXPECT_EQ(dialog.cls, "");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.face, "MS Sans Serif");
    ExpectItems(dialog, kMainControls);
}

TEST(AboutTemplate, HeaderAndControlsAreTheLayout)
{
    // The About box uses the standard layout, unlike the main dialog.
    DialogTemplate dialog = ReadDialogTemplate(100);
    EXPECT_FALSE(dialog.extended);
    EXPECT_EQ(dialog.style, 0x80C800C4u);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.cx, 271);
    EXPECT_EQ(dialog.cy, 91);
    EXPECT_EQ(dialog.caption, "About Vantrel");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.face, "MS Sans Serif");
    ExpectItems(dialog, kAboutControls);
}

// The dialog manager converts a control's position and its size each on its
// own, so the right edge is the converted x plus the converted width.
RECT DialogUnitsToPixels(HWND dialog, const ItemTemplate& item)
{
    // Each rectangle carries one pair in left/top, so each MapDialogRect call converts the
    // position or the size on its own.
    RECT origin = {item.x, item.y, 0, 0};
    RECT size = {item.cx, item.cy, 0, 0};
    ::MapDialogRect(dialog, &origin);
    ::MapDialogRect(dialog, &size);
    // The far edge is the converted origin plus the converted size, not a converted corner.
    return {origin.left, origin.top, origin.left + size.left, origin.top + size.top};
}

// Returns the control's rectangle in its parent's client coordinates, the same frame MapDialogRect
// results use.
RECT RectInParent(HWND control)
{
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The zeroed buffer yields an empty string if the call fails; longer names are cut at 63
// characters.
std::string ClassOf(HWND window)
{
    char name[64] = "";
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    // Same pattern as ClassOf; texts are cut at 255 characters.
    char text[256] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// The controls of the real main dialog, in creation (tab) order, stand where
// the template puts them, with its classes and style bits.
TEST(MainDialog, EveryControlStandsWhereTheTemplatePutsIt)
{
    // Makes sure the fixture's theDlg exists before its children are walked.
    EnsureMainDialog();
    // The log controls follow the activity log switch; on, they are as made.
    theDlg.check_log = 1;
    theDlg.UpdateControlStates();
    // Dialog children are walked in z-order, which follows the template's item order, so each step
    // pairs with the next table entry.
    HWND control = ::GetWindow(theDlg.m_hWnd, GW_CHILD);
    for (const ItemTemplate& want : kMainControls) {
        SCOPED_TRACE(std::to_string(want.id) + " \"" + want.text + "\"");
        ASSERT_NE(control, nullptr);
        // GetDlgCtrlID returns an int; the short cast turns 65535 into -1, matching the table.
        EXPECT_EQ(static_cast<short>(::GetDlgCtrlID(control)), want.id);
        EXPECT_EQ(ClassOf(control), want.cls);
        // Controls draw a border their own way (an edit as a 3-D edge), and a
        // combo box hands its scroll bar to its list.
        DWORD style = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE));
        // Only the table's bits must be present, and extra bits are allowed. For kList, kept is
        // WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP.
        DWORD kept = want.style & ~(WS_BORDER | (want.cls == "ComboBox" ? WS_VSCROLL : 0));
        EXPECT_EQ(style & kept, kept) << std::hex << style;
        // The subset check misses a control that is disabled when the table says enabled, so the
        // disabled bit is compared both ways.
        EXPECT_EQ((style & WS_DISABLED) != 0, (want.style & WS_DISABLED) != 0);
        RECT expected = DialogUnitsToPixels(theDlg.m_hWnd, want);
        RECT got = RectInParent(control);
        // Left and top are compared for every control, images and combo boxes included.
        EXPECT_EQ(got.left, expected.left);
        EXPECT_EQ(got.top, expected.top);
        // An image static takes the size of its image; a closed combo box is as
        // tall as its field (the template's height is that of the open list).
        bool image = want.cls == "Static" && ((want.style & SS_TYPEMASK) == SS_BITMAP
                                              || (want.style & SS_TYPEMASK) == SS_ICON);
        if (!image) {
            EXPECT_EQ(got.right, expected.right);
        }
        if (!image && want.cls != "ComboBox") {
            EXPECT_EQ(got.bottom, expected.bottom);
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    }
    // Past the last table entry the dialog must have no further child.
    EXPECT_EQ(control, nullptr) << "a control beyond the template's";
}

// The template's own picture and icon are found and shown.
TEST(MainDialog, PictureAndIconAreShown)
{
    EnsureMainDialog();
    HBITMAP picture = reinterpret_cast<HBITMAP>(theDlg.SendDlgItemMessage(IDC_PICTURE, STM_GETIMAGE, IMAGE_BITMAP));
    // Stops before GetObject would be called on a null handle.
    ASSERT_NE(picture, nullptr);
    BITMAP bits;
    // GetObjectA returns the bytes written, so exactly sizeof(BITMAP) shows the handle is a
    // bitmap.
    ASSERT_EQ(::GetObjectA(picture, sizeof bits, &bits), static_cast<int>(sizeof bits));
    // Pixel size of the loaded bitmap, not the static's size in dialog units.
    EXPECT_EQ(bits.bmWidth, 88);
    EXPECT_EQ(bits.bmHeight, 96);
    EXPECT_NE(theDlg.SendDlgItemMessage(IDC_APP_ICON, STM_GETICON), 0);
}

// A dialog of the template with nothing of the program's own initialisation:
// what the template alone shows. Its data exchange picks an item of a list,
// which only works when the lists were filled first.
class TemplateOnlyDialog : public CDialog {
public:
    // Same template as the main dialog, with plain CDialog behaviour instead of the program's
    // dialog class.
    TemplateOnlyDialog() : CDialog(IDD_MAIN_DIALOG) {}
    // Selected by DDX_CBString at creation; "Ones" is the fourth entry of the pattern list, index
    // 3.
    CString pattern = "Ones";

protected:
    // CDialog's default initialisation calls UpdateData(FALSE), which runs this. Selecting the
    // string works only if the combo already holds it.
    void DoDataExchange(CDataExchange* dx) override { DDX_CBString(dx, IDC_WRITE_PATTERN, pattern); }
};

std::vector<std::string> ItemsOf(HWND combo)
{
    std::vector<std::string> items;
    // On failure CB_GETCOUNT returns CB_ERR, which is negative, so the loop adds nothing.
    LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[64] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

TEST(MainDialog, TemplateListsAreFilledInOrderBeforeDataExchange)
{
    // Created modeless, so it is destroyed by hand at the end.
    TemplateOnlyDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN_DIALOG));
    const std::vector<std::string> patterns = {"Kestov Standard", "Random", "Zeros", "Ones",
                                               "Zeros and Ones", "Ones and Zeros"};
    const std::vector<std::string> writes = {"Kestov Standard", "1", "2", "3", "4", "5", "6", "7", "8",
                                             "9", "10", "15", "20", "25", "30", "35"};
    // Lists are compared whole, so a missing, extra or reordered item fails.
    EXPECT_EQ(ItemsOf(dialog.GetDlgItem(IDC_WRITE_PATTERN)), patterns);
    EXPECT_EQ(ItemsOf(dialog.GetDlgItem(IDC_NUM_WRITES)), writes);
    // The drive list holds exactly one empty item, because no program code runs here to add
    // drives.
    EXPECT_EQ(ItemsOf(dialog.GetDlgItem(IDC_DRIVE)), std::vector<std::string>{""});
    EXPECT_EQ(ItemsOf(dialog.GetDlgItem(IDC_FINAL_DOE_PATTERN)), patterns);
    // Index 3 is "Ones", the initial value of pattern, which shows the exchange ran after the list
    // was filled.
    EXPECT_EQ(dialog.SendDlgItemMessage(IDC_WRITE_PATTERN, CB_GETCURSEL), 3);

    // The texts the template gives, as the controls show them.
    HWND control = ::GetWindow(dialog.m_hWnd, GW_CHILD);
    for (const ItemTemplate& want : kMainControls) {
        ASSERT_NE(control, nullptr);
        // Texts starting with '#' name an image resource, not a caption. For an empty text, [0]
        // reads the terminating null, so captionless frames are still compared with "".
        if (want.cls != "ComboBox" && want.text[0] != '#') {
            EXPECT_EQ(TextOf(control), want.text) << want.id;
        }
        control = ::GetWindow(control, GW_HWNDNEXT);
    }
    dialog.DestroyWindow();
}

// The About box's icon control names an icon that the program carries: its own.
TEST(AboutTemplate, ItsIconIsTheProgramsIcon)
{
    HRSRC about = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDI_ABOUT), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    HRSRC program = ::FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME), MAKEINTRESOURCEA(14));
    ASSERT_NE(about, nullptr);
    ASSERT_NE(program, nullptr);
    // Equal sizes of the two group entries are taken as a sign that they hold the same icon.
    EXPECT_EQ(::SizeofResource(nullptr, about), ::SizeofResource(nullptr, program));
    // The About icon must also load as an HICON from the executable.
    HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_ABOUT));
    EXPECT_NE(icon, nullptr);
}

// A block of the version resource: length, value length, type, wide key, then
// its value and children, each on a 32-bit boundary.
struct VersionBlock {
    std::string key;
    // Points into the loaded resource; nothing is copied.
    const BYTE* value;
    // Raw length field: characters for text blocks, bytes for binary ones.
    WORD valueLength;
    std::vector<VersionBlock> children;
};

// Parses one block and, recursively, its children, which are read only up to length bytes from the
// block's start.
VersionBlock ReadVersionBlock(const BYTE* at)
{
    const BYTE* start = at;
    WORD length, valueLength, type;
    memcpy(&length, at, 2);
    memcpy(&valueLength, at + 2, 2);
    memcpy(&type, at + 4, 2);
    at += 6;
    VersionBlock block;
    for (WORD c; memcpy(&c, at, 2), at += 2, c != 0;)
        block.key += static_cast<char>(c);
    // Rounds up to four bytes counted from this block's start: offset 38 becomes 40, and 40 stays.
    auto align = [start](const BYTE* p) { return start + ((p - start + 3) & ~3); };
    at = align(at);
    block.value = at;
    block.valueLength = valueLength;
    at = align(at + (type == 1 ? valueLength * 2 : valueLength));  // text values count characters
    while (at < start + length) {
        VersionBlock child = ReadVersionBlock(at);
        WORD childLength;
        // The child's own length field tells where the next sibling begins.
        memcpy(&childLength, at, 2);
        block.children.push_back(child);
        at = align(at + childLength);
    }
    return block;
}

// Narrows a text value, stopping at valueLength characters or the first zero, whichever comes
// first.
std::string WideValue(const VersionBlock& block)
{
    std::string text;
    const WCHAR* c = reinterpret_cast<const WCHAR*>(block.value);
    for (WORD i = 0; i < block.valueLength && c[i] != 0; ++i)
        text += static_cast<char>(c[i]);
    return text;
}

TEST(VersionResource, FixedPartStringTableAndTranslation)
{
    HRSRC found = ::FindResourceExA(nullptr, MAKEINTRESOURCEA(16) /* RT_VERSION */, MAKEINTRESOURCEA(1),
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(found, nullptr);
    VersionBlock root = ReadVersionBlock(static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found))));
    EXPECT_EQ(root.key, "VS_VERSION_INFO");
    // A value of exactly this size shows the fixed part is present and may be copied out.
    ASSERT_EQ(root.valueLength, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, root.value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwStrucVersion, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00050004u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00050004u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed.dwFileFlags, 0u);
    EXPECT_EQ(fixed.dwFileOS, 0x4u);
    EXPECT_EQ(fixed.dwFileType, 0x1u);
    EXPECT_EQ(fixed.dwFileSubtype, 0u);
    EXPECT_EQ(fixed.dwFileDateMS, 0u);
    EXPECT_EQ(fixed.dwFileDateLS, 0u);

    // StringFileInfo must come first and VarFileInfo second.
    ASSERT_EQ(root.children.size(), 2u);
    const VersionBlock& strings = root.children[0];
    EXPECT_EQ(strings.key, "StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    // The key is the translation below written in hex: 0x0409 and 0x04B0 give "040904b0".
    EXPECT_EQ(strings.children[0].key, "040904b0");
    const std::vector<std::string> names = {"Comments", "CompanyName", "FileDescription", "FileVersion",
                                            "InternalName", "LegalCopyright", "OriginalFilename",
                                            "ProductName", "ProductVersion"};
    std::vector<std::string> got;
    for (const VersionBlock& value : strings.children[0].children) {
        got.push_back(value.key);
        EXPECT_FALSE(WideValue(value).empty()) << value.key;
        if (value.key == "FileVersion" || value.key == "ProductVersion") {
            EXPECT_EQ(WideValue(value), "5.4.0.0");
        }
        if (value.key == "OriginalFilename") {
            EXPECT_EQ(WideValue(value), "Vantrel.exe");
        }
    }
    // Key names and their order are compared whole.
    EXPECT_EQ(got, names);

    const VersionBlock& variables = root.children[1];
    EXPECT_EQ(variables.key, "VarFileInfo");
    ASSERT_EQ(variables.children.size(), 1u);
    EXPECT_EQ(variables.children[0].key, "Translation");
    // A single language and code-page pair: two WORDs, four bytes.
    ASSERT_EQ(variables.children[0].valueLength, 4);
    WORD pair[2];
    memcpy(pair, variables.children[0].value, sizeof pair);
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 0x04B0);
}

// The manifest takes effect: the dialog's buttons are those of version 6 of the
// common controls, the only ones that tell their ideal size.
TEST(Manifest, BringsVersion6OfTheCommonControls)
{
    EnsureMainDialog();
    // Zeroed, so a reply that fills nothing leaves cx at 0 and fails below.
    SIZE ideal = {};
    // IDOK is the Quit button, id 1 in the table.
    EXPECT_TRUE(theDlg.SendDlgItemMessage(IDOK, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
}

}  // namespace

#include <gtest/gtest.h>
#include <string>
#include "afxcontrols.h"
#include "afxdialog.h"
#include "resource.h"

namespace {

// A dialog of the main template that exchanges a few members and counts the
// edit's change notifications.
class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(IDD_MAIN_DIALOG) {}
    void OnChangeLogFilename() { ++changes; }

    CString list_text;   // 1018, a drop-down list
    CString combo_text;  // 1033, a combo with an edit field
    CString edit_text;   // 1012
    int changes = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_CBString(dx, IDC_NUM_WRITES, list_text);
        DDX_CBString(dx, IDC_DRIVE, combo_text);
        DDX_Text(dx, IDC_LOG_FILENAME, edit_text);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ExchangeDialog, CDialog)
    ON_EN_CHANGE(IDC_LOG_FILENAME, &ExchangeDialog::OnChangeLogFilename)
END_MESSAGE_MAP()

class DialogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dialog = new ExchangeDialog;
        ASSERT_TRUE(dialog->Create(IDD_MAIN_DIALOG));
        HWND list = dialog->GetDlgItem(IDC_NUM_WRITES);
        ::SendMessageA(list, CB_RESETCONTENT, 0, 0);  // the template's own items
        // "10" before "1", so that a search by the beginning of the text finds the wrong item.
        for (const char* item : {"Kestov Standard", "10", "1", "15"})
            ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    static void TearDownTestSuite()
    {
        delete dialog;
        dialog = nullptr;
    }
    static int ListSelection() { return static_cast<int>(dialog->SendDlgItemMessage(IDC_NUM_WRITES, CB_GETCURSEL)); }

    static ExchangeDialog* dialog;
};
ExchangeDialog* DialogTest::dialog = nullptr;

TEST_F(DialogTest, ADropDownListSelectsTheItemOfTheTextOrNone)
{
    struct Case {
        const char* text;
        int selection;
        const char* readBack;
    } cases[] = {
        {"10", 1, "10"},
        {"1", 2, "1"},  // the whole text, not the first item that begins with it
        {"Kestov Standard", 0, "Kestov Standard"},
        {"INVALID OFFSET", -1, ""},
        {"15", 3, "15"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        dialog->list_text = c.text;
        dialog->UpdateData(FALSE);
        EXPECT_EQ(ListSelection(), c.selection) << c.text;
        dialog->list_text = "something else";
        dialog->UpdateData(TRUE);
        EXPECT_EQ(std::string(dialog->list_text), c.readBack) << c.text;
    }
}

TEST_F(DialogTest, AComboWithAnEditFieldShowsTheTextItself)
{
    dialog->combo_text = "Q:";
    dialog->UpdateData(FALSE);
    char shown[16] = "";
    dialog->GetDlgItemText(IDC_DRIVE, shown, sizeof shown);
    EXPECT_STREQ(shown, "Q:");
}

TEST_F(DialogTest, TheExchangeRaisesNoChangeNotificationsOfItsOwn)
{
    dialog->changes = 0;
    dialog->edit_text = "C:\\from the member.txt";
    dialog->UpdateData(FALSE);
    EXPECT_EQ(dialog->changes, 0);
    char shown[64] = "";
    dialog->GetDlgItemText(IDC_LOG_FILENAME, shown, sizeof shown);
    EXPECT_STREQ(shown, "C:\\from the member.txt");

    // A text set from outside the exchange notifies as usual.
    dialog->SetDlgItemText(IDC_LOG_FILENAME, "C:\\typed.txt");
    EXPECT_EQ(dialog->changes, 1);
}

TEST_F(DialogTest, AnIndexOutsideTheListLeavesNoItemSelected)
{
    CComboBox list;
    ASSERT_TRUE(list.Attach(dialog->GetDlgItem(IDC_NUM_WRITES)));
    EXPECT_EQ(list.SetCurSel(2), 2);  // a valid index still selects
    EXPECT_EQ(list.SetCurSel(7), CB_ERR);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    list.SetCurSel(1);
    EXPECT_EQ(list.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(list.GetCurSel(), CB_ERR);
    list.Detach();
}

}  // namespace

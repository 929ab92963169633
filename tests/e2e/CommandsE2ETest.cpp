// The commands that the main window takes from any source, seen from outside.
#include "ProgramTest.h"

using namespace e2e;

namespace {

class CommandsTest : public ProgramTest {};

TEST_F(CommandsTest, TheOptionsCommandTogglesTheOptionsAreaAndSavesTheHeight)
{
    // The literal heights below hold only at 96 DPI, so any other screen resolution stops the test
    // here.
    ASSERT_EQ(ScreenDpi(), 96);
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    RECT first = program.WindowRect();

    const struct {
        const char* text;
        int height;
    } steps[] = {{"Show &Options", 325}, {"Hide &Options", 554}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.height);
        // Command is sent and waits for the handler, so every check after it sees the finished
        // toggle.
        program.Command(ID_CMD_OPTIONS);
        EXPECT_EQ(program.Text(IDC_SHOW_OPTIONS), step.text);
        RECT rect = program.WindowRect();
        EXPECT_EQ(Size(rect).cx, ExpectedSize(step.height).cx);
        EXPECT_EQ(Size(rect).cy, ExpectedSize(step.height).cy);
        // It grows and shrinks at its bottom edge.
        EXPECT_EQ(rect.left, first.left);
        EXPECT_EQ(rect.top, first.top);
        // Each toggle writes the new height to the settings key right away, not only when the
        // program exits.
        EXPECT_EQ(ReadValue(kSettingsKey, "Height").Dword(), static_cast<DWORD>(step.height));
    }
    // Exit is posted because its handler ends the program, and WaitForExit expects exit status 0.
    program.PostCommand(ID_CMD_EXIT);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(CommandsTest, TheAboutCommandShowsTheAboutBox)
{
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);
    // Posted rather than sent: the handler runs the modal box and does not return until the box
    // closes.
    program.PostCommand(ID_CMD_ABOUT);
    HWND about = program.WaitForDialog("About Vantrel");
    ASSERT_NE(about, nullptr);
    // Modal: the main window waits for it.
    EXPECT_FALSE(::IsWindowEnabled(program.MainWindow()));
    ::PostMessageA(about, WM_COMMAND, IDOK, 0);
    // The main window is enabled again only after the box has closed.
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(program.MainWindow()) != FALSE; }));
    program.PostCommand(ID_CMD_EXIT);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

// The Shred File request without its preparations: the file dialog, then the
// job, with the Shred buttons left enabled all along.
TEST_F(CommandsTest, TheShredFileCommandShredsTheChosenFile)
{
    std::string folder = TestFolder("e2e-shredcommand");
    std::string kept = folder + "\\kept.txt";
    std::string victim = folder + "\\victim.txt";
    WriteWholeFile(kept, "kept");
    WriteWholeFile(victim, std::string(70000, 'V'));
    Vantrel program;
    ASSERT_NE(program.MainWindow(), nullptr);

    // The first request is cancelled; once it is, no window other than the main one may remain.
    program.PostCommand(ID_CMD_SHRED_FILE);
    ASSERT_TRUE(program.CancelFileDialog("Shred File"));
    EXPECT_TRUE(WaitUntil([&] { return program.OtherWindows().empty(); }));

    program.PostCommand(ID_CMD_SHRED_FILE);
    ASSERT_TRUE(program.ChooseInFileDialog("Shred File", victim));
    ASSERT_NE(program.WaitForDialog("Confirm File Shred"), nullptr);
    // While the confirmation box is up, the four controls stay enabled.
    for (int id : {IDC_SHRED_FILE, IDC_SHRED_FOLDER, IDC_SHRED_FREESPACE, IDC_DRIVE})
        EXPECT_TRUE(program.Enabled(id)) << id;
    // AnswerBox reads the box's question first and then answers Yes.
    std::string question = program.AnswerBox("Confirm File Shred", IDYES);
    EXPECT_EQ(question, "Are you sure that you want to shred 'victim.txt' ?");
    // Shredding ends with the file gone and the working folder removed as well.
    EXPECT_TRUE(WaitUntil([&] { return !Exists(victim) && !Exists(WorkingFolder()); }));
    EXPECT_EQ(ReadWholeFile(kept), "kept");
    // Only the untouched file is left, so the job left nothing behind in the folder.
    EXPECT_THAT(FilesIn(folder), testing::ElementsAre("kept.txt"));

    program.PostCommand(ID_CMD_EXIT);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/portable/MemoryRegistry.h"
#include "app/MainControls.h"
#include "support/LockFreeBoxes.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

const char* const FirstUseText =
    "The Quorlin was unable to find any entries in the registry.\r\n\r\n"
    "In order for you to use the Quorlin on this machine, \r\n"
    "the Quorlin must create new keys in the registry.\r\n\r\n"
    "Is it ok to continue with this operation?";


class MainWindowTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;

    std::unique_ptr<frmMain> Start() {
        ExpectNoBoxUnderTheStoreLock(toolkit.Boxes());
        auto window = MakeWindow(memory);
        window->Run();
        return window;
    }
    HeadlessForm& Form(frmMain& window) { return static_cast<HeadlessForm&>(window.Form()); }
    std::vector<std::string> Lines(frmMain& window) {
        std::vector<std::string> lines;
        for (int i = 0; i < window.Form().ListCount(lbxDatabases); ++i)
            lines.push_back(window.Form().ListItem("lbxDatabases", i));
        return lines;
    }
    const std::vector<ShownMessageBox>& Boxes() { return toolkit.Boxes().Shown(); }
};

TEST_F(MainWindowTest, FirstStartRefusedEndsBeforeTheWindowShowsAndWritesNothing) {
    toolkit.Boxes().Answer(Mb::IdNo);
    auto window = Start();

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, FirstUseText);
    EXPECT_EQ(Boxes()[0].title, "No entries found");
    EXPECT_EQ(Boxes()[0].style, Mb::YesNo | Mb::Question);
    EXPECT_TRUE(Form(*window).Unloaded());
    EXPECT_FALSE(Form(*window).Visible());
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
}

// The icon is already there while the first-use question is up, but clicks on it must neither
// show the window under the question nor open the menu whose Exit would close it.
TEST_F(MainWindowTest, TheIconDoesNothingWhileTheFirstUseQuestionIsUp) {
    bool shownDuringQuestion = true;
    std::size_t iconsDuringQuestion = 0;
    toolkit.Boxes().WhileShowing([&] {
        HeadlessForm& form = *toolkit.LastForm();
        for (unsigned message : {514u, 515u, 517u}) shell.icon.Callback(message);
        shownDuringQuestion = form.Visible();
        iconsDuringQuestion = shell.icon.notifications.size();
    });
    toolkit.Boxes().Answer(Mb::IdNo);
    auto window = Start();

    EXPECT_FALSE(shownDuringQuestion);
    EXPECT_EQ(iconsDuringQuestion, 1u);
    EXPECT_TRUE(Form(*window).PopupsShown().empty());
    EXPECT_TRUE(Form(*window).Unloaded());
    ASSERT_EQ(shell.icon.notifications.size(), 2u);
    EXPECT_EQ(shell.icon.notifications[1].message, Nim::Delete);
}

TEST_F(MainWindowTest, FirstStartAcceptedCreatesTheStoreAndTheNextStartAsksNothing) {
    toolkit.Boxes().Answer(Mb::IdYes);
    auto window = Start();
    EXPECT_TRUE(Form(*window).Visible());
    EXPECT_TRUE(Lines(*window).empty());
    EXPECT_EQ(ReadText(memory, "SOFTWARE\\Torvane\\AppInfo", "mdbCount"), "0");
    EXPECT_TRUE(KeyExists(memory, "SOFTWARE\\Torvane\\FilePaths"));
    window->Form().Unload();

    toolkit.Boxes().Clear();
    auto next = Start();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Form(*next).Visible());
}

// The registry object's box for a key it cannot create comes once the store's lock is free
// (the fixture checks every box for that), then the report.
TEST_F(MainWindowTest, AFirstStartSetUpThatFailsShowsItsBoxesAfterTheLockIsReleased) {
    toolkit.Boxes().Answer(Mb::IdYes);
    memory.FailCall(RegOp::Create, 1, 1016);
    auto window = Start();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[1].text, "Unknown error");
    EXPECT_EQ(Boxes()[2].text, "Error #: (" + std::to_string(StoreError::NotSaved) +
                                   ")\r\nThe change could not be saved in the registry.");
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
}

TEST_F(MainWindowTest, ShowsOneLinePerEntryInIndexOrder) {
    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}, {"", "C:\\x.mdb"}, {"Tools", "C:\\a(1)\\t.exe /q"}});
    auto window = Start();
    EXPECT_EQ(Lines(*window), (std::vector<std::string>{
        "Orders (C:\\db\\orders.mdb)", " (C:\\x.mdb)", "Tools (C:\\a(1)\\t.exe /q)"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(window->Form().ListIndex(lbxDatabases), -1);
}

TEST_F(MainWindowTest, AStoreWithoutACountIsReportedAndTheWindowStillShows) {
    SeedStore(memory, {{"A", "a.mdb"}});
    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, "SOFTWARE\\Torvane\\AppInfo", Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.DeleteValue(key, "mdbCount"), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);

    auto window = Start();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "Name not Found in Current Key");
    EXPECT_EQ(Boxes()[0].title, "Registry Collection");
    EXPECT_EQ(Boxes()[1].text, "Error #: (13)\r\nType mismatch");
    EXPECT_EQ(Boxes()[1].title, "Quorlin");
    EXPECT_EQ(Boxes()[1].style, Mb::OkOnly | Mb::Critical);
    EXPECT_TRUE(Form(*window).Visible());
    EXPECT_TRUE(Lines(*window).empty());
}

TEST_F(MainWindowTest, TheScrollRangeFollowsTheWidestLineAndNeverShrinks) {
    SeedStore(memory, {{"A", "a"}});
    auto window = Start();
    auto extent = [&] { return window->Form().SendToControl("lbxDatabases", Lb::GetHorizontalExtent, 0, 0); };
    // Each character is 90 twips wide in the headless toolkit: 6 pixels at 15 twips a pixel.
    EXPECT_EQ(extent(), 5 * 6);  // "A (a)"

    window->List().AddListLine(std::string(20, 'x'));
    EXPECT_EQ(extent(), 120);
    window->List().AddListLine(std::string(10, 'x'));
    EXPECT_EQ(extent(), 120);

    window->Form().SendToControl("lbxDatabases", Lb::SetHorizontalExtent, 0, 0);
    window->LoadDatabaseList();  // only the narrow line again
    window->List().AddListLine(std::string(15, 'x'));
    EXPECT_EQ(extent(), 0) << "narrower than the widest line of the run: the range is left alone";
    EXPECT_EQ(Lines(*window).back(), std::string(15, 'x'));
}

TEST_F(MainWindowTest, LineWidthsAreConvertedAtTheScreensTwipsPerPixel) {
    HeadlessToolkit large(12);
    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}});
    const auto window = MakeWindow(large, memory);
    window->Run();
    // 25 characters, 2250 twips: 187.5 pixels at 12 twips a pixel, a half going to the even 188.
    EXPECT_EQ(window->Form().SendToControl("lbxDatabases", Lb::GetHorizontalExtent, 0, 0), 188);
}

// On a monitor of another density the range is the widest line of the run in that monitor's
// pixels, down as well as up; a line that has left the list still counts, and lines added
// there are converted at the window's own density, not the screen's at start.
TEST_F(MainWindowTest, AtAnotherDensityTheScrollRangeIsTheWidestLineInItsPixels) {
    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}});  // 25 characters, 2250 twips
    auto window = Start();
    auto extent = [&] { return window->Form().SendToControl(lbxDatabases, Lb::GetHorizontalExtent, 0, 0); };
    window->List().AddListLine(std::string(40, 'x'));  // 3600 twips
    window->LoadDatabaseList();                        // only the Orders line again
    ASSERT_EQ(extent(), 240);

    const struct {
        int dpi;
        long extent;
    } densities[] = {{192, 480}, {144, 360}, {96, 240}, {120, 300}};
    for (const auto& d : densities) {
        Form(*window).MoveToDensity(1440.0 / d.dpi);
        EXPECT_EQ(extent(), d.extent) << d.dpi << " dpi";
    }

    window->List().AddListLine(std::string(50, 'x'));  // 4500 twips: 375 pixels at 120 dpi
    EXPECT_EQ(extent(), 375);
    Form(*window).MoveToDensity(15);
    EXPECT_EQ(extent(), 300) << "the widest line is the new one";
}

TEST_F(MainWindowTest, ExitTheTrayMenusExitAndTheCloseBoxAllUnload) {
    for (const char* how : {cmdExit, mnuExit, "close box"}) {
        SeedStore(memory, {});
        auto window = Start();
        if (std::string(how) == "close box")
            window->Form().Unload();
        else
            Form(*window).Events().Click(how);
        EXPECT_TRUE(Form(*window).Unloaded()) << how;
        EXPECT_EQ(Form(*window).QueryUnloadCount(), 1) << how;
    }
}

TEST_F(MainWindowTest, TheLayoutStartsWithTheGivenStatesAndFocus) {
    SeedStore(memory, {});
    auto window = Start();
    IForm& form = window->Form();
    for (const char* off : {cmdModify, cmdAdd, "cmdSave", cmdDelete}) EXPECT_FALSE(form.Enabled(off)) << off;
    for (const char* on : {cmdExit, cmdAbout, cmdRun, cmdUninstall, "cmdBrowse", lbxDatabases})
        EXPECT_TRUE(form.Enabled(on)) << on;
    EXPECT_EQ(Form(*window).FocusedControl(), lbxDatabases);
    EXPECT_EQ(Form(*window).Layout().style,
              FormStyle::FixedSingle | FormStyle::MinButton | FormStyle::CentreScreen | FormStyle::KeyPreview);
    EXPECT_EQ(Form(*window).Layout().caption, "Quorlin");
    EXPECT_EQ(Form(*window).Layout().clientWidth, 4860);
    EXPECT_EQ(Form(*window).Layout().clientHeight, 3750);
    EXPECT_EQ(form.Caption(cmdModify), "&Modify >>");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/portable/MemoryRegistry.h"
#include "app/MainControls.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;


class TrayAndRunTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;
    std::unique_ptr<frmMain> window;

    void Start(const std::vector<std::pair<std::string, std::string>>& entries) {
        SeedStore(memory, entries);
        window = MakeWindow(memory);
        window->Run();
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    void Notify(unsigned message) { shell.icon.Callback(message); }
    void Minimise() { Form().SetWindowState(1); }
    const std::vector<ShownMessageBox>& Boxes() { return toolkit.Boxes().Shown(); }
    void RunLine(int index) {
        Form().SetListIndex("lbxDatabases", index);
        Form().Events().Click(cmdRun);
    }
};

TEST_F(TrayAndRunTest, TheIconRecordIsAddedAtLoadAndDeletedUnchangedAtUnload) {
    Start({});
    ASSERT_EQ(shell.icon.notifications.size(), 1u);
    const auto added = shell.icon.notifications[0];
    EXPECT_EQ(added.message, Nim::Add);
    EXPECT_EQ(added.data.cbSize, 88u);
    EXPECT_EQ(added.data.hWnd, Form().Handle());
    EXPECT_EQ(added.data.uID, 1u);
    EXPECT_EQ(added.data.uFlags, 7u);
    EXPECT_EQ(added.data.uCallbackMessage, 512u);
    EXPECT_EQ(added.data.hIcon, Form().IconHandle());
    EXPECT_EQ(std::string(added.data.szTip, 64), std::string("Quorlin\0", 8) + std::string(56, ' '));

    // The notification area came back (Explorer restarted): the same icon is added again.
    shell.icon.Rebuild();
    ASSERT_EQ(shell.icon.notifications.size(), 2u);
    EXPECT_EQ(std::memcmp(&shell.icon.notifications[1].data, &added.data, 88), 0);

    window->Form().Unload();
    ASSERT_EQ(shell.icon.notifications.size(), 3u);
    EXPECT_EQ(shell.icon.notifications[2].message, Nim::Delete);
    EXPECT_EQ(std::memcmp(&shell.icon.notifications[2].data, &added.data, 88), 0);
}

TEST_F(TrayAndRunTest, MinimisingHidesAndTheIconsMessagesRestoreOrShowTheMenu) {
    Start({});
    struct Case { unsigned message; bool restores; bool menu; } cases[] = {
        {512, false, false}, {513, false, false}, {514, true, false}, {515, true, false},
        {516, false, false}, {517, false, true}, {519, false, false}, {520, false, false}};
    for (const auto& c : cases) {
        Minimise();
        ASSERT_FALSE(Form().Visible()) << "a minimised window hides";
        const auto menus = Form().PopupsShown().size();
        Notify(c.message);
        EXPECT_EQ(Form().Visible(), c.restores) << c.message;
        EXPECT_EQ(Form().WindowState(), c.restores ? 0 : 1) << c.message;
        EXPECT_EQ(Form().PopupsShown().size() - menus, c.menu ? 1u : 0u) << c.message;
        if (c.menu) {
            EXPECT_EQ(Form().PopupsShown().back(), mnuSysTray);
        }
        Form().SetWindowState(0);
        Form().Show();
    }
}

// With the keyboard on the icon the shell sends NIN_KEYSELECT (0x401) or NIN_SELECT (0x400) for
// Enter and Space and WM_CONTEXTMENU (0x7B) for Shift+F10 and the menu key; after a click's
// release it sends the select or context-menu message of that click as well.
TEST_F(TrayAndRunTest, TheKeyboardOnTheIconDoesWhatTheClicksDoAndAClickStillActsOnce) {
    Start({});
    struct Case {
        std::vector<unsigned> messages;
        bool restores;
        std::size_t menus;
    } cases[] = {
        {{0x401}, true, 0},
        {{0x400}, true, 0},
        {{0x7B}, false, 1},
        {{0x204, 0x205, 0x7B}, false, 1},  // a right click opens one menu
        {{0x7B, 0x7B}, false, 2},          // the menu key pressed twice
        {{0x205, 0x200, 0x7B}, false, 2},  // a right click, then the menu key
        {{0x201, 0x202, 0x400}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.messages));
        Minimise();
        const auto menus = Form().PopupsShown().size();
        for (unsigned m : c.messages) Notify(m);
        EXPECT_EQ(Form().Visible(), c.restores);
        EXPECT_EQ(Form().WindowState(), c.restores ? 0 : 1);
        EXPECT_EQ(Form().PopupsShown().size() - menus, c.menus);
        Form().SetWindowState(0);
        Form().Show();
    }
}

TEST_F(TrayAndRunTest, AMenuOpenedByKeyboardAndClosedWithoutAChoiceGivesTheFocusBackToTheIcon) {
    Start({});
    Minimise();
    const NotifyIconData added = shell.icon.notifications[0].data;
    Notify(0x7B);
    ASSERT_EQ(shell.icon.notifications.size(), 2u);
    EXPECT_EQ(shell.icon.notifications[1].message, Nim::SetFocus);
    EXPECT_EQ(std::memcmp(&shell.icon.notifications[1].data, &added, 88), 0);

    // A command chosen in it acts, and the window it brings back keeps the keyboard.
    Form().ChooseInNextMenu(mnuRestore);
    Notify(0x7B);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(shell.icon.notifications.size(), 2u);

    // The mouse's menu is left as it always was.
    Minimise();
    Notify(0x205);
    EXPECT_EQ(Form().PopupsShown().size(), 3u);
    EXPECT_EQ(shell.icon.notifications.size(), 2u);
}

TEST_F(TrayAndRunTest, TheTrayMenuRestoresAndExits) {
    Start({});
    Minimise();
    Form().Events().Click(mnuRestore);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().WindowState(), 0);
    Form().Events().Click(mnuExit);
    EXPECT_TRUE(Form().Unloaded());
}

TEST_F(TrayAndRunTest, RunOpensThePathThroughTheShellAndMinimises) {
    Start({{"Orders", "C:\\db\\orders (2).mdb"}, {"Notes", "C:\\n.txt"}});
    RunLine(0);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\db\\orders (2).mdb");
    EXPECT_EQ(shell.opens[0].owner, Form().Handle());
    EXPECT_EQ(shell.opens[0].showCmd, 1);
    EXPECT_TRUE(shell.starts.empty());
    EXPECT_EQ(Form().WindowState(), 1);
    EXPECT_FALSE(Form().Visible());
    EXPECT_TRUE(Boxes().empty());

    // A double click on a line runs it too.
    Notify(514);
    Form().SetListIndex("lbxDatabases", 1);
    Form().Events().DblClick(lbxDatabases);
    EXPECT_EQ(shell.opens.back().file, "C:\\n.txt");
    EXPECT_EQ(Form().WindowState(), 1);
}

TEST_F(TrayAndRunTest, AccessWithAWorkgroupFileStartsAsACommandLine) {
    const std::string command = "\"C:\\Office\\MSACCESS.EXE\" C:\\db\\a.mdb /wrkgrp C:\\db\\SYSTEM.MDW";
    Start({{"Access", command}});
    RunLine(0);
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].commandLine, command);
    EXPECT_EQ(shell.starts[0].applicationName, "C:\\Office\\MSACCESS.EXE");
    EXPECT_EQ(shell.starts[0].showCmd, 1);
    EXPECT_TRUE(shell.opens.empty());
    EXPECT_EQ(Form().WindowState(), 1);
}

TEST_F(TrayAndRunTest, NothingSelectedRunsNothing) {
    Start({{"A", "a.mdb"}});
    Form().Events().Click(cmdRun);
    EXPECT_TRUE(shell.opens.empty());
    EXPECT_TRUE(shell.starts.empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Form().Visible());
}

TEST_F(TrayAndRunTest, AFailedOpenIsShownAndTheWindowStays) {
    struct Case { int result; const char* text; } cases[] = {
        {2, "Error: File not found.  Couldn't Execute!"},
        {3, "Error: Path not found. Couldn't Execute!"},
        {5, "The file could not be opened (error 5)."},
    };
    Start({{"A", "C:\\missing.mdb"}});
    for (const auto& c : cases) {
        toolkit.Boxes().Clear();
        shell.shellResult = c.result;
        RunLine(0);
        ASSERT_EQ(Boxes().size(), 1u) << c.result;
        EXPECT_EQ(Boxes()[0].text, c.text);
        EXPECT_EQ(Boxes()[0].style, Mb::OkOnly | Mb::Critical);
        EXPECT_EQ(Boxes()[0].title, "Quorlin");
        EXPECT_TRUE(Form().Visible());
        EXPECT_EQ(Form().WindowState(), 0);
    }
}

TEST_F(TrayAndRunTest, AProcessThatCannotStartIsReportedInTheRunCommandsOwnWords) {
    Start({{"Access", "C:\\none\\msaccess.exe x.mdw"}});
    shell.startFailure = AppError(2, "Quorlin", "The system cannot find the file specified.");
    RunLine(0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Error 2\r\nThe system cannot find the file specified.");
    EXPECT_EQ(Boxes()[0].style, 16u);
    EXPECT_EQ(Boxes()[0].title, "Quorlin");
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 0);
}

TEST_F(TrayAndRunTest, AFileTypeWithoutAProgramStartsOpenWithFromTheSystemDirectory) {
    Start({{"Odd", "C:\\data\\file.xyz"}});
    shell.shellResult = 31;
    RunLine(0);
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].applicationName, "C:\\windows\\system32\\rundll32.exe");
    EXPECT_EQ(shell.starts[0].commandLine, "rundll32.exe shell32.dll,OpenAs_RunDLL C:\\data\\file.xyz");
    EXPECT_EQ(Form().WindowState(), 1);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// Another copy of the program asks this one to come forward, or to end.
TEST_F(TrayAndRunTest, AnotherCopysRequestToComeForwardRestoresTheWindow) {
    Start({});
    Minimise();
    ASSERT_FALSE(Form().Visible());
    window->ComeForwardRequested();
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().WindowState(), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TrayAndRunTest, WhileABoxIsUpARequestToComeForwardLeavesTheWindowAlone) {
    // The first-use question is up: the window has not been shown yet and must stay so.
    bool shownUnderTheQuestion = true;
    window = MakeWindow(memory);
    toolkit.Boxes().WhileShowing([&] {
        window->ComeForwardRequested();
        shownUnderTheQuestion = Form().Visible();
    });
    toolkit.Boxes().Answer(Mb::IdYes);
    window->Run();
    EXPECT_FALSE(shownUnderTheQuestion);
    EXPECT_TRUE(Form().Visible());
}

TEST_F(TrayAndRunTest, AnotherCopysRequestToEndEndsAsExitDoes) {
    for (bool minimised : {false, true}) {
        Start({});
        if (minimised) Minimise();
        shell.icon.notifications.clear();
        window->ExitRequested();
        EXPECT_TRUE(Form().Unloaded()) << minimised;
        EXPECT_EQ(Form().QueryUnloadCount(), 1) << minimised;
        ASSERT_EQ(shell.icon.notifications.size(), 1u) << minimised;
        EXPECT_EQ(shell.icon.notifications[0].message, Nim::Delete);
    }
}

}  // namespace

// The first read of the list runs away from the window's thread and the window fills as its
// parts come: here the reader's steps and the window's taking of each part are run by hand, so
// that a test can act between them as a user would while the list fills (a reader slower than
// the window's short wait for its first part at start).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "app/MainControls.h"
#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;
using Entries = std::vector<std::pair<std::string, std::string>>;

const std::string Store = "SOFTWARE\\Torvane";
const char* const StillReadingText = "The list is still being read. Try again in a moment.";
// The reader's parts: a window's worth first, then larger ones.
constexpr int FirstPart = 64;
constexpr int LaterPart = 512;

// "E0 (p0.mdb)" ... : 600 entries come in three parts.
Entries Numbered(int count) {
    Entries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"E" + std::to_string(i), "p" + std::to_string(i) + ".mdb"});
    return entries;
}

class ListFillTest : public testing::Test, protected FollowingWindowRig {
protected:
    void Start(const Entries& entries) {
        if (!entries.empty()) SeedStore(memory, entries);
        toolkit.RunTasksByHand(true);
        StartWindow();
    }
    int Lines() { return Form().ListCount(lbxDatabases); }
    // The reader reads its next part and the window shows it.
    void NextPart() {
        ASSERT_TRUE(toolkit.RunTaskStep());
        ASSERT_TRUE(toolkit.RunHandedWork());
    }
    const std::vector<ShownMessageBox>& Boxes() { return toolkit.Boxes().Shown(); }
};

TEST_F(ListFillTest, TheWindowIsUpAtOnceAndEachPartIsShownInOneUpdate) {
    Entries entries = Numbered(600);
    entries[100].first = std::string(60, 'W');  // in the second part, the widest line
    Start(entries);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Lines(), 0);
    EXPECT_TRUE(window->List().Filling());
    const auto extent = [&] {
        return Form().SendToControl(lbxDatabases, Lb::GetHorizontalExtent, 0, 0);
    };

    const int draws = Form().ListDraws(lbxDatabases);
    NextPart();
    EXPECT_EQ(Lines(), FirstPart);
    EXPECT_EQ(Form().ListDraws(lbxDatabases), draws + 1);
    EXPECT_EQ(extent(), 6 * 13) << "E10 (p10.mdb), 6 pixels a character";
    EXPECT_EQ(Form().TextsMeasuredOutsideScope(), 0);

    NextPart();
    EXPECT_EQ(Lines(), FirstPart + LaterPart);
    EXPECT_EQ(Form().ListDraws(lbxDatabases), draws + 2);
    EXPECT_EQ(extent(), 6 * (60 + 11)) << "the range grows with the widest line so far";

    NextPart();
    EXPECT_EQ(Lines(), 600);
    EXPECT_EQ(Form().ListItem(lbxDatabases, 599), "E599 (p599.mdb)");
    EXPECT_FALSE(window->List().Filling());
    EXPECT_EQ(toolkit.TasksAlive(), 0u) << "the reader ends with its last part";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ListFillTest, TheLinesAlreadyShownRunAndAreFoundAndTheSelectionStays) {
    Start(Numbered(600));
    NextPart();

    OnMainWindow::Select(Form(), 12);
    Form().Events().DblClick(lbxDatabases);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "p12.mdb");
    Form().SetWindowState(0);

    Form().SetFocus(lbxDatabases);
    EXPECT_TRUE(Form().Events().KeyPress(lbxDatabases, "E", 1000));
    EXPECT_TRUE(Form().Events().KeyPress(lbxDatabases, "4", 1100));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 4) << "E4, the first line starting with it";
    Form().Events().KeyDown(VirtualKey::Return, 0);
    ASSERT_EQ(shell.opens.size(), 2u);
    EXPECT_EQ(shell.opens[1].file, "p4.mdb");

    NextPart();
    NextPart();
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 4) << "the lines that came kept the selection";
}

TEST_F(ListFillTest, AddSaveAndDeleteSayTheListIsStillBeingReadAndWriteNothing) {
    Start(Numbered(600));
    NextPart();
    OnMainWindow::ShowPanel(Form());
    const std::string before = Dump(memory);
    for (const char* command : {cmdAdd, cmdSave, cmdDelete}) {
        OnMainWindow::Select(Form(), 3);
        Form().SetText(txtFilePath, "new.mdb");
        toolkit.Boxes().Clear();
        Form().Events().Click(command);
        ASSERT_EQ(Boxes().size(), 1u) << command;
        EXPECT_EQ(Boxes()[0].text, StillReadingText) << command;
        EXPECT_EQ(Boxes()[0].style, Mb::OkOnly | Mb::Information) << command;
        EXPECT_EQ(toolkit.Boxes().TitleSeen(Boxes()[0]), "Quorlin") << command;
    }
    EXPECT_EQ(Dump(memory), before);

    toolkit.FinishTasks();
    OnMainWindow::Select(Form(), 3);
    Form().SetText(txtFilePath, "new.mdb");
    toolkit.Boxes().Answer(Mb::IdYes);
    Form().Events().Click(cmdSave);
    EXPECT_EQ(ReadText(memory, Store + "\\FilePaths\\mdb3", "Name"), "new.mdb")
        << "once the list is whole";
}

// An Exit while the list fills, with the first read under way or not begun (a store not there
// yet, whose question would come with the read), ends the reader and writes nothing.
TEST_F(ListFillTest, AnExitDuringTheFillEndsTheReaderAndWritesNothing) {
    struct Case {
        const char* what;
        Entries entries;
        int partsBeforeExit;
    };
    const Case cases[] = {
        {"half read", Numbered(600), 1},
        {"a store not there yet", {}, 0},
    };
    for (const Case& c : cases) {
        window.reset();
        Start(c.entries);
        for (int i = 0; i < c.partsBeforeExit; ++i) NextPart();
        ASSERT_TRUE(toolkit.RunTaskStep()) << c.what << ": a part read, not taken";
        const std::string before = Dump(memory);

        Form().Events().Click(cmdExit);
        EXPECT_TRUE(Form().Unloaded()) << c.what;
        EXPECT_EQ(toolkit.TasksAlive(), 0u) << c.what;
        EXPECT_FALSE(toolkit.RunHandedWork()) << c.what << ": what was read is not shown";
        EXPECT_TRUE(Boxes().empty()) << c.what;
        EXPECT_EQ(Dump(memory), before) << c.what;
    }
}

// The boxes come from the window's thread, in the read's order: a missing value's after the
// lines of its part, the first-use question and a failure's report once the read has ended;
// over the window that is already up, when the read outlasts the start's short wait for it.
TEST_F(ListFillTest, TheReadsBoxesComeOverTheFillingWindowAfterTheLinesOfTheirPart) {
    struct Seen {
        std::string text;
        int lines;
    };
    struct Case {
        const char* what;
        std::function<void(IRegistry&)> seed;
        std::vector<Seen> boxes;
    };
    const Case cases[] = {
        {"an entry of the second part without its Desc",
         [](IRegistry& reg) {
             SeedStore(reg, Numbered(600));
             RemoveValue(reg, Store + "\\FilePaths\\mdb100", "Desc");
         },
         {{"Name not Found in Current Key", FirstPart + LaterPart}}},
        {"a store without its count",
         [](IRegistry& reg) {
             SeedStore(reg, Numbered(3));
             RemoveValue(reg, Store + "\\AppInfo", "mdbCount");
         },
         {{"Name not Found in Current Key", 0}, {"Error #: (13)\r\nType mismatch", 0}}},
        {"a store not there yet", [](IRegistry&) {},
         {{"The Quorlin was unable to find any entries in the registry.\r\n\r\n"
           "In order for you to use the Quorlin on this machine, \r\n"
           "the Quorlin must create new keys in the registry.\r\n\r\n"
           "Is it ok to continue with this operation?",
           0}}},
    };
    for (const Case& c : cases) {
        window.reset();
        MemoryRegistry fresh;
        c.seed(fresh);
        toolkit.Boxes().Clear();
        toolkit.RunTasksByHand(true);
        std::vector<Seen> seen;
        bool allOverTheWindow = true;
        window = MakeWindow(fresh);
        toolkit.Boxes().CheckEveryBox([&](const ShownMessageBox& box) {
            seen.push_back({box.text, Form().ListCount(lbxDatabases)});
            allOverTheWindow = allOverTheWindow && Form().Visible();
        });
        toolkit.Boxes().Answer(Mb::IdNo);  // the question, where it comes: nothing is set up
        window->Run();
        EXPECT_TRUE(Boxes().empty()) << c.what << ": no box before the read";
        toolkit.FinishTasks();
        toolkit.Boxes().CheckEveryBox(nullptr);
        ASSERT_EQ(seen.size(), c.boxes.size()) << c.what;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.boxes[i].text) << c.what;
            EXPECT_EQ(seen[i].lines, c.boxes[i].lines) << c.what << ", box " << i;
        }
        EXPECT_TRUE(allOverTheWindow) << c.what;
        toolkit.Boxes().Clear();
    }
}

TEST_F(ListFillTest, AChangeElsewhereDuringTheFillIsShownOnceTheFillHasEnded) {
    Start(Numbered(600));
    NextPart();
    PutText(memory, Store + "\\FilePaths\\mdb2", "Desc", "Changed");  // a line shown already
    PutText(memory, Store + "\\FilePaths\\mdb300", "Desc", "Later");  // one not read yet
    ASSERT_TRUE(watch.TakeSignal());
    ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
    ASSERT_TRUE(toolkit.CallDue());  // settled: the refresh waits for the fill

    toolkit.FinishTasks();
    EXPECT_EQ(Form().ListItem(lbxDatabases, 2), "Changed (p2.mdb)");
    EXPECT_EQ(Form().ListItem(lbxDatabases, 300), "Later (p300.mdb)");
    EXPECT_EQ(Lines(), 600);
}

TEST_F(ListFillTest, ARefreshShowsTheOldLinesUntilItsReadHasCome) {
    Start(Numbered(600));
    toolkit.FinishTasks();
    PutText(memory, Store + "\\FilePaths\\mdb7", "Desc", "Changed");
    ASSERT_TRUE(watch.TakeSignal());
    ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
    ASSERT_TRUE(toolkit.CallDue());

    EXPECT_EQ(toolkit.TasksAlive(), 1u) << "read away from the window's thread";
    ASSERT_TRUE(toolkit.RunTaskStep());
    EXPECT_EQ(Form().ListItem(lbxDatabases, 7), "E7 (p7.mdb)") << "read, not taken yet";
    ASSERT_TRUE(toolkit.RunHandedWork());
    EXPECT_EQ(Form().ListItem(lbxDatabases, 7), "Changed (p7.mdb)");
    EXPECT_EQ(toolkit.TasksAlive(), 0u);
}

// A system that gives the program no thread: the lists are read on the window's thread.
TEST_F(ListFillTest, WithoutAThreadTheListIsReadAndFollowedOnTheWindowsThread) {
    struct NoThreads : HeadlessToolkit {
        std::unique_ptr<IBackgroundTask> StartTask(std::function<TaskStep()>) override {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    } noThreads;
    SeedStore(memory, Numbered(600));
    RemoveValue(memory, Store + "\\FilePaths\\mdb100", "Desc");
    window = MakeWindow(noThreads, memory);
    window->FollowChanges(watch);
    window->Run();
    EXPECT_EQ(Lines(), 600);
    EXPECT_FALSE(window->List().Filling());
    ASSERT_EQ(noThreads.Boxes().Shown().size(), 1u);
    EXPECT_EQ(noThreads.Boxes().Shown()[0].text, "Name not Found in Current Key");

    PutText(memory, Store + "\\FilePaths\\mdb7", "Desc", "Changed");
    ASSERT_TRUE(watch.TakeSignal());
    ASSERT_TRUE(noThreads.Signal(MemoryKeyWatch::EventHandle));
    ASSERT_TRUE(noThreads.CallDue());
    EXPECT_EQ(Form().ListItem(lbxDatabases, 7), "Changed (p7.mdb)");
}

}  // namespace

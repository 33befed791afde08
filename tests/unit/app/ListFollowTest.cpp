// The list follows changes that other programs make to the store while the window is up: once
// the writes settle, never under a box or under the administrator's typing, keeping the
// selected entry selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/MainControls.h"
#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;
using Entries = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

const std::string Store = "SOFTWARE\\Torvane";

class ListFollowTest : public testing::Test, protected FollowingWindowRig {
protected:
    void Start(const Entries& entries) {
        window.reset();
        SeedStore(memory, entries);
        StartWindow();
    }
    // Another program rewrites the whole list, as an import or a pushed policy does.
    void Rewrite(const Entries& entries) {
        RemoveStore();
        SeedStore(memory, entries);
    }
    void RemoveStore() {
        for (const std::string& sub : SubKeyNames(memory, Store + "\\FilePaths"))
            Delete(Store + "\\FilePaths", sub);
        Delete(Store, "FilePaths");
        Delete(Store, "AppInfo");
        Delete("SOFTWARE", "Torvane");
    }
    void Delete(const std::string& parent, const std::string& sub) {
        RegKey key = 0;
        ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, parent, Reg::KeyAllAccess, key), 0);
        ASSERT_EQ(memory.DeleteKey(key, sub), 0) << parent << "\\" << sub;
        ASSERT_EQ(memory.CloseKey(key), 0);
    }
    // The watch's event, signalled by the writes so far, as the message loop raises it.
    void Signal() {
        ASSERT_TRUE(watch.TakeSignal()) << "the change went unheard";
        ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
    }
    // The settling time has passed.
    void Settled() { ASSERT_TRUE(toolkit.CallDue()); }
    Lines Shown() { return OnMainWindow::Lines(Form()); }
    void Select(int index) { OnMainWindow::Select(Form(), index); }
    void ShowPanel() { OnMainWindow::ShowPanel(Form()); }
};

TEST_F(ListFollowTest, ABurstOfWritesIsShownOnceTheyHaveSettled) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    EXPECT_TRUE(watch.WatchingKey()) << "watched from the start";

    Rewrite({{"Orders", "C:\\db\\orders.mdb"}, {"Stock", "C:\\db\\stock.mdb"}});
    Signal();
    PutText(memory, Store + "\\FilePaths\\mdb1", "Desc", "Stock 2026");
    Signal();  // heard only if the watch was armed again after the first signal
    EXPECT_EQ(Shown(), Lines{"Orders (C:\\db\\orders.mdb)"}) << "read again before it settled";
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), 300);

    Settled();
    EXPECT_EQ(Shown(), (Lines{"Orders (C:\\db\\orders.mdb)", "Stock 2026 (C:\\db\\stock.mdb)"}));
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), -1);
    EXPECT_TRUE(toolkit.Boxes().Shown().empty());

    // The paths the Run command uses come from the new list too.
    Select(1);
    Form().Events().Click(cmdRun);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\db\\stock.mdb");
}

// A tool that rewrites one entry every 200 ms never lets the writes settle: a change to another
// entry still shows within the longest wait of 2 s, the tool's own writes are shown as often,
// and its last write the settling time after it stops.
TEST_F(ListFollowTest, WritesThatNeverPauseHoldAChangeBackNoLongerThanTheLongestWait) {
    Start({{"A", "a.mdb"}, {"B", "b.mdb"}});
    const std::string mdb0 = Store + "\\FilePaths\\mdb0";
    std::uint64_t changedAt = 0, shownAt = 0, lastWrite = 0, longestLag = 0;
    // 9 s of writes: the last comes 0.8 s into a wait (the reads come at 2.2, 4.2, ... 8.2 s), so
    // the settling time after it ends before the longest wait does.
    for (int tick = 1; tick <= 45; ++tick) {
        toolkit.AdvanceClock(200);
        const std::string shown = Shown().at(0);
        // The tool's write that the first line shows: "A <tick>", made at 200 ms a tick.
        if (shown != "A (a.mdb)") {
            const std::uint64_t tickShown = std::stoull(shown.substr(2, shown.find(' ', 2) - 2));
            longestLag = std::max(longestLag, toolkit.Milliseconds() - tickShown * 200);
        }
        if (!shownAt && Shown().at(1) == "B, changed (b.mdb)") shownAt = toolkit.Milliseconds();

        lastWrite = toolkit.Milliseconds();
        PutText(memory, mdb0, "Desc", "A " + std::to_string(tick));
        if (tick == 3) {
            PutText(memory, Store + "\\FilePaths\\mdb1", "Desc", "B, changed");
            changedAt = toolkit.Milliseconds();
        }
        Signal();
    }
    ASSERT_NE(shownAt, 0u) << "the change waited for the writes to stop";
    EXPECT_LE(shownAt - changedAt, 2000u);
    // Looked at once a tick, just before the tool's next write.
    EXPECT_LE(longestLag, 2000u + 200u) << "the tool's own writes are shown as often";

    toolkit.AdvanceClock(299);
    EXPECT_NE(Shown().at(0), "A 45 (a.mdb)") << "shown before the writes settled";
    toolkit.AdvanceClock(1);
    EXPECT_EQ(toolkit.Milliseconds() - lastWrite, 300u);
    EXPECT_EQ(Shown().at(0), "A 45 (a.mdb)");
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), -1);
}

// Another tool stores the same path as an expandable value: the lines stay as they are, and Run
// expands it from then on.
TEST_F(ListFollowTest, APathThatBecameExpandableElsewhereIsExpandedByTheNextRun) {
    environment = FixedEnvironment(FixedEnvironment::Variables{{"SystemRoot", "C:\\Windows"}});
    Start({{"Notes", "%SystemRoot%\\notes.txt"}});
    PutValue(memory, Store + "\\FilePaths\\mdb0", "Name", Reg::ExpandSz,
             std::string("%SystemRoot%\\notes.txt") + '\0');
    Signal();
    Settled();
    EXPECT_EQ(Shown(), Lines{"Notes (%SystemRoot%\\notes.txt)"});
    Select(0);
    Form().Events().Click(cmdRun);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\Windows\\notes.txt");
}

TEST_F(ListFollowTest, TheSelectedEntryStaysSelectedWhereverItMoves) {
    const Entries abc = {{"A", "a.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}};
    struct Case {
        const char* what;
        int selected;
        Entries after;
        int expected;
    } cases[] = {
        {"moved down by an entry put before it", 1, {{"X", "x.mdb"}, {"A", "a.mdb"}, {"B", "b.mdb"}}, 2},
        {"moved up", 2, {{"C", "c.mdb"}}, 0},
        {"another entry changed", 0, {{"A", "a.mdb"}, {"B2", "b.mdb"}, {"C", "c.mdb"}}, 0},
        {"its description changed", 1, {{"A", "a.mdb"}, {"B2", "b.mdb"}, {"C", "c.mdb"}}, -1},
        {"its path changed", 1, {{"A", "a.mdb"}, {"B", "b2.mdb"}, {"C", "c.mdb"}}, -1},
        {"twice in the list: the one at its place", 1, {{"B", "b.mdb"}, {"B", "b.mdb"}}, 1},
        {"twice in the list, moved: the first", 1, {{"B", "b.mdb"}, {"X", "x.mdb"}, {"B", "b.mdb"}}, 0},
        {"nothing selected", -1, {{"X", "x.mdb"}, {"A", "a.mdb"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored = MemoryRegistry();
        Start(abc);
        Select(c.selected);
        Rewrite(c.after);
        Signal();
        Settled();
        ASSERT_EQ(Form().ListCount(lbxDatabases), static_cast<int>(c.after.size()));
        EXPECT_EQ(Form().ListIndex(lbxDatabases), c.expected);
    }
}

TEST_F(ListFollowTest, NothingMovesWhileABoxIsUpAndTheChangeFollowsAfterIt) {
    Start({{"A", "a.mdb"}});
    Lines shownUnderTheBox;
    toolkit.Boxes().WhileShowing([&] {
        Rewrite({{"B", "b.mdb"}});
        Signal();
        Settled();
        shownUnderTheBox = Shown();
    });
    toolkit.Boxes().Answer(Mb::IdOk);
    toolkit.MsgBox("A report", Mb::OkOnly, "Quorlin");

    EXPECT_EQ(shownUnderTheBox, Lines{"A (a.mdb)"});
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), 300) << "looks again after the box";
    Settled();
    EXPECT_EQ(Shown(), Lines{"B (b.mdb)"});
}

TEST_F(ListFollowTest, ThePanelKeepsTheAdministratorsWorkAndHidingItShowsTheChange) {
    Start({{"A", "a.mdb"}, {"B", "b.mdb"}});
    ShowPanel();
    Select(1);
    Form().SetText(txtDescription, "B, typed");

    Rewrite({{"A", "a.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}});
    Signal();
    Settled();
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "B (b.mdb)"}));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);
    EXPECT_EQ(Form().Text(txtDescription), "B, typed");
    EXPECT_EQ(Form().Text(txtFilePath), "b.mdb");

    Form().Events().Click(cmdModify);  // hides the panel
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "B (b.mdb)", "C (c.mdb)"}));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);
}

// Not reloaded under the panel, the list still shows the old entry; Save finds that it was
// changed and overwrites nothing.
TEST_F(ListFollowTest, SaveUnderThePanelStillFindsAnEntryChangedElsewhere) {
    Start({{"A", "a.mdb"}, {"B", "b.mdb"}});
    ShowPanel();
    Select(1);
    Form().SetText(txtDescription, "B, typed");
    Rewrite({{"A", "a.mdb"}, {"Pushed", "p.mdb"}});
    Signal();
    Settled();

    toolkit.Boxes().Answer(Mb::IdYes);
    toolkit.Boxes().Answer(Mb::IdOk);
    Form().Events().Click(cmdSave);
    ASSERT_EQ(toolkit.Boxes().Shown().size(), 2u);
    EXPECT_EQ(toolkit.Boxes().Shown()[1].text,
              "The list was changed elsewhere and has been reloaded.");
    EXPECT_EQ(ReadText(memory, Store + "\\FilePaths\\mdb1", "Desc"), "Pushed");
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "Pushed (p.mdb)"}));
}

TEST_F(ListFollowTest, ARemovedStoreEmptiesTheListWithoutAQuestionAndItsReturnIsFollowed) {
    Start({{"A", "a.mdb"}});
    Select(0);
    RemoveStore();
    Signal();
    Settled();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(toolkit.Boxes().Shown().empty());
    EXPECT_FALSE(KeyExists(memory, Store)) << "the first-use set-up must not undo the removal";

    // While the key is missing, other keys coming below SOFTWARE are heard of and ignored.
    MakeKey(memory, "SOFTWARE\\Another");
    Signal();
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), -1);

    SeedStore(memory, {{"A", "a.mdb"}, {"B", "b.mdb"}});
    Signal();
    Settled();
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "B (b.mdb)"}));
}

// A read between two writes of a push may find the list broken: nothing is said and the list
// stays as it was; the push's next write reads it again.
TEST_F(ListFollowTest, AListCaughtHalfWrittenIsNotReportedAndTheNextWriteShowsIt) {
    Start({{"A", "a.mdb"}});
    for (const char* count : {"", "two"}) {
        SCOPED_TRACE(count);
        PutText(memory, Store + "\\AppInfo", "mdbCount", count);
        Signal();
        Settled();
        EXPECT_EQ(Shown(), Lines{"A (a.mdb)"});
    }
    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, Store + "\\AppInfo", Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.DeleteValue(key, "mdbCount"), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);
    Signal();
    Settled();
    EXPECT_EQ(Shown(), Lines{"A (a.mdb)"});
    EXPECT_TRUE(toolkit.Boxes().Shown().empty());

    Rewrite({{"A", "a.mdb"}, {"B", "b.mdb"}});
    Signal();
    Settled();
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "B (b.mdb)"}));
}

TEST_F(ListFollowTest, ClosingTheWindowEndsTheWatchAndAWaitingReload) {
    Start({{"A", "a.mdb"}});
    Rewrite({{"B", "b.mdb"}});
    Signal();
    Form().Events().Click(cmdExit);
    EXPECT_TRUE(Form().Unloaded());
    EXPECT_FALSE(toolkit.Signal(MemoryKeyWatch::EventHandle));
    EXPECT_EQ(toolkit.PendingCallMilliseconds(), -1);
}

}  // namespace

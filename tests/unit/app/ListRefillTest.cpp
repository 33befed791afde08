// A refill of the list on the screen, after an edit or after a change made elsewhere, is one
// update: the list is drawn once, all its lines are measured in one scope, and no box comes up
// while its drawing is held.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainControls.h"
#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;
using Lines = std::vector<std::string>;

const std::string FilePaths = "SOFTWARE\\Torvane\\FilePaths";

class ListRefill : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry stored;
    NotifyingRegistry memory{stored};
    MemoryKeyWatch watch{memory, Reg::LocalMachine, "SOFTWARE\\Torvane"};
    std::unique_ptr<frmMain> window;

    void Start() {
        stored = MemoryRegistry();
        SeedStore(memory, {{"A", "a.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}});
        window = MakeWindow(memory);
        window->FollowChanges(watch);
        window->Run();
        static_cast<void>(watch.TakeSignal());
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    Lines Shown() { return OnMainWindow::Lines(Form()); }
    void Select(int index) { OnMainWindow::Select(Form(), index); }
    void ShowPanel() { OnMainWindow::ShowPanel(Form()); }
    // Another program changes one entry; the watch hears it and the writes settle.
    void Pushed(const std::string& entry, const std::string& description) {
        PutText(memory, FilePaths + "\\" + entry, "Desc", description);
        ASSERT_TRUE(watch.TakeSignal());
        ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
        ASSERT_TRUE(toolkit.CallDue());
    }
};

TEST_F(ListRefill, EveryRefillOfTheShownListDrawsItOnceWithAllLinesMeasuredInOneScope) {
    struct Case {
        const char* command;  // nullptr: the entry's description is changed elsewhere
        int select;
        Lines after;
        int selected;
    } cases[] = {
        {cmdDelete, 0, {"B (b.mdb)", "C (c.mdb)"}, -1},
        {cmdAdd, -1, {"A (a.mdb)", "B (b.mdb)", "C (c.mdb)", "D (d.mdb)"}, -1},
        {cmdSave, 1, {"A (a.mdb)", "D (d.mdb)", "C (c.mdb)"}, -1},
        {nullptr, 2, {"A2 (a.mdb)", "B (b.mdb)", "C (c.mdb)"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? c.command : "changed elsewhere");
        Start();
        if (c.command) ShowPanel();
        if (c.select >= 0) Select(c.select);
        Form().SetText(txtFilePath, "d.mdb");
        Form().SetText(txtDescription, "D");
        ASSERT_TRUE(Form().Visible());
        const int drawsBefore = Form().ListDraws(lbxDatabases);
        const int outsideBefore = Form().TextsMeasuredOutsideScope();

        if (c.command) {
            toolkit.Boxes().Answer(Mb::IdYes);
            Form().Events().Click(c.command);
        } else {
            Pushed("mdb0", "A2");
        }

        EXPECT_EQ(Shown(), c.after);
        EXPECT_EQ(Form().ListIndex(lbxDatabases), c.selected);
        EXPECT_EQ(Form().ListDraws(lbxDatabases) - drawsBefore, 1);
        EXPECT_EQ(Form().TextsMeasuredOutsideScope(), outsideBefore);
        EXPECT_FALSE(Form().ListDrawingHeld(lbxDatabases));
    }
}

// An entry without its description makes the read show a box: the list under it is drawn as
// it was, and the new lines come once the box has gone.
TEST_F(ListRefill, ABoxOfTheReadComesUpOverTheListAsItWas) {
    Start();
    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, FilePaths + "\\mdb1", Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.DeleteValue(key, "Desc"), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);
    bool heldUnderBox = true;
    Lines underBox;
    toolkit.Boxes().WhileShowing([&] {
        heldUnderBox = Form().ListDrawingHeld(lbxDatabases);
        underBox = Shown();
    });

    window->LoadDatabaseList();
    ASSERT_EQ(toolkit.Boxes().Shown().size(), 1u);
    EXPECT_FALSE(heldUnderBox);
    EXPECT_EQ(underBox, (Lines{"A (a.mdb)", "B (b.mdb)", "C (c.mdb)"}));
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", " (b.mdb)", "C (c.mdb)"}));
}

// On a long list, an edit or a change elsewhere replaces only the lines that changed and reads
// only the entries written since the list was read.
TEST_F(ListRefill, AnEditOrAChangeOnALongListCostsWhatChanged) {
    constexpr int Count = 300;
    constexpr std::uint64_t Seconds = 10'000'000;
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < Count; ++i) entries.emplace_back("E" + std::to_string(i), std::to_string(i) + ".mdb");
    struct Case {
        const char* command;  // nullptr: line 5's description is changed elsewhere
        int select;
        int takenOut, putIn;
    } cases[] = {
        {cmdDelete, 0, 1, 0},
        {cmdDelete, 150, 1, 0},
        {cmdAdd, -1, 0, 1},
        {cmdSave, 5, 1, 1},
        {nullptr, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command ? c.command : "changed elsewhere");
        stored = MemoryRegistry();
        SeedStore(memory, entries);
        stored.AdvanceClock(5 * Seconds);  // the entries' times now tell any later write
        window = MakeWindow(memory);
        window->FollowChanges(watch);
        window->Run();
        static_cast<void>(watch.TakeSignal());
        stored.AdvanceClock(5 * Seconds);
        if (c.command) ShowPanel();
        if (c.select >= 0) Select(c.select);
        Form().SetText(txtFilePath, "d.mdb");
        Form().SetText(txtDescription, "D");
        const int outBefore = Form().ListLinesTakenOut(lbxDatabases);
        const int inBefore = Form().ListLinesPutIn(lbxDatabases);

        if (c.command) {
            toolkit.Boxes().Answer(Mb::IdYes);
            Form().Events().Click(c.command);
        } else {
            Pushed("mdb5", "Changed");
        }

        EXPECT_EQ(Form().ListLinesTakenOut(lbxDatabases) - outBefore, c.takenOut);
        EXPECT_EQ(Form().ListLinesPutIn(lbxDatabases) - inBefore, c.putIn);
        Lines full;
        for (const auto& [description, path] : StoredEntries(memory)) full.push_back(description + " (" + path + ")");
        EXPECT_EQ(Shown(), full);
    }
}

}  // namespace

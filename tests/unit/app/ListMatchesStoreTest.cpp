// Whatever happens to the store, the window shows what a full read of it shows: a seeded random
// walk of the administrator's edits, of changes made elsewhere (other copies of the program
// under the store's lock, tools that write the keys around it, the Group Policy client) and of
// the watch's signals and their settling; and again with the reads away from the window's thread
// run by hand, a part of the first read or a refresh read, or taken by the window, at random
// among the rest. After every step at which the window must show the
// truth, its lines, the entries behind them and the selection are compared with a read of the
// whole store by a new registry object. A failure names its seed and step, to be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/ListLine.h"
#include "app/MainControls.h"
#include "platform/AppError.h"
#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "store/PolicyList.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;
using Rng = std::mt19937;

const std::string Store = "SOFTWARE\\Torvane";
const std::string AppInfoKey = Store + "\\AppInfo";
const std::string FilePaths = Store + "\\FilePaths";

int Pick(Rng& rng, int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
template <typename T>
const T& PickOf(Rng& rng, const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Pick(rng, static_cast<int>(from.size())))];
}
// Few descriptions and paths, so that entries repeat and a selection has two places to go.
std::string SomeDescription(Rng& rng) {
    return std::string(1, static_cast<char>('A' + Pick(rng, 4)));
}
std::string SomePath(Rng& rng) {
    return std::string(1, static_cast<char>('a' + Pick(rng, 4))) + ".mdb";
}
std::string EntryKey(int index) { return FilePaths + "\\mdb" + std::to_string(index); }

// The time between two steps on the registry's clock (100 ns units), sometimes none at all, so
// that two writes can land on one key with one last-write time: none, less than a tick, just
// under and just over the span in which a time tells nothing, or long.
void LetTimePass(MemoryRegistry& registry, Rng& rng) {
    const std::uint64_t spans[] = {0, 0, 5'000, 1'999'999, 2'000'001, 30'000'000};
    registry.AdvanceClock(spans[std::uniform_int_distribution<std::size_t>(0, std::size(spans) - 1)(rng)]);
}

// One line of the window: its text and the entry the list holds behind it.
struct Line {
    std::string text;
    bool policy = false;
    int storedIndex = -1;
    std::string description;
    std::string path;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text << "\" " << (line.policy ? "policy" : "stored #")
               << (line.policy ? "" : std::to_string(line.storedIndex)) << " {" << line.description
               << ", " << line.path << '}';
}

struct View {
    std::vector<Line> lines;
    int selected = -1;
};

// The lines the entries make, policy entries first.
std::vector<Line> LinesOf(const std::vector<EntryTexts>& policy,
                          const std::vector<EntryTexts>& stored) {
    std::vector<Line> lines;
    for (const EntryTexts& e : policy)
        lines.push_back({MakeListLine(e.description, e.path), true, -1, e.description, e.path});
    for (std::size_t i = 0; i < stored.size(); ++i)
        lines.push_back({MakeListLine(stored[i].description, stored[i].path), false,
                         static_cast<int>(i), stored[i].description, stored[i].path});
    return lines;
}

// Where the line selected before a refresh is after it: the same entry, in the same group, at
// its old place there if it is still there, else at its first place; none when it is gone.
int PlaceAfterRefresh(const View& before, const std::vector<Line>& after) {
    if (before.selected < 0) return -1;
    const Line& was = before.lines[static_cast<std::size_t>(before.selected)];
    const auto same = [&](const Line& l) {
        return l.policy == was.policy && l.description == was.description && l.path == was.path;
    };
    std::optional<int> first;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!same(after[i])) continue;
        const bool atOldPlace = was.policy ? static_cast<int>(i) == before.selected
                                           : after[i].storedIndex == was.storedIndex;
        if (atOldPlace) return static_cast<int>(i);
        if (!first) first = static_cast<int>(i);
    }
    return first.value_or(-1);
}

class ListMatchesStoreTest : public testing::TestWithParam<std::uint32_t>, protected MainWindowRig {
protected:
    // What the window must show after a step.
    enum class Then {
        Anything,      // changes not heard of yet, or an edit under way
        EditShown,     // an edit that ended shows the list it leaves, without a selection
        FollowedShown  // with the panel hidden and every change heard of, the list shows it
    };
    struct StepKind {
        const char* name;
        int weight;
        void (ListMatchesStoreTest::*run)();
        Then then;
    };
    struct Push {
        const char* name;
        void (ListMatchesStoreTest::*run)();
    };

    // Whether the reads away from the window's thread run step by step, at the walk's pace.
    bool readsByHand = false;
    MemoryRegistry stored;
    NotifyingRegistry memory{stored};
    MemoryKeyWatch watch{memory, Reg::LocalMachine,
                         std::vector<std::string>{Store, PolicyWatchPath}};
    // Another copy of the program, changing the store through its own registry object.
    ScriptedMessageBox otherBoxes;
    EntryStore other{memory, otherBoxes, environment};
    std::unique_ptr<frmMain> window;
    Rng rng;
    bool panelShown = false;
    // The watch's event stays signalled until the message loop takes it.
    bool signalWaiting = false;
    // The pushes of the step, for a failure's message.
    std::string pushed;
    // Whether the step pressed a command, and how many boxes had been shown before.
    bool pressed = false;
    bool filledInStep = false;
    std::size_t boxesBeforePress = 0;

    const std::vector<StepKind>& Steps() const {
        static const std::vector<StepKind> steps = {
            {"add", 2, &ListMatchesStoreTest::Add, Then::EditShown},
            {"save a line", 2, &ListMatchesStoreTest::SaveLine, Then::EditShown},
            {"delete a line", 2, &ListMatchesStoreTest::DeleteLine, Then::EditShown},
            {"uninstall and start again", 1, &ListMatchesStoreTest::UninstallAndRestart,
             Then::EditShown},
            {"click a line", 4, &ListMatchesStoreTest::ClickLine, Then::Anything},
            {"show the panel", 2, &ListMatchesStoreTest::ShowPanel, Then::Anything},
            {"hide the panel", 5, &ListMatchesStoreTest::HidePanel, Then::FollowedShown},
            {"a change elsewhere", 10, &ListMatchesStoreTest::PushOne, Then::Anything},
            {"a burst of changes elsewhere", 3, &ListMatchesStoreTest::PushBurst, Then::Anything},
            {"the watch signals", 8, &ListMatchesStoreTest::Signal, Then::Anything},
            {"the writes have settled", 8, &ListMatchesStoreTest::Settle, Then::FollowedShown},
        };
        static const std::vector<StepKind> withReadsByHand = [] {
            std::vector<StepKind> all = steps;
            all.insert(all.end(), {
                {"the reader reads a part", 8, &ListMatchesStoreTest::ReaderStep, Then::Anything},
                {"the window takes what was read", 8, &ListMatchesStoreTest::WindowTakes,
                 Then::Anything},
                {"the reads catch up", 4, &ListMatchesStoreTest::CatchUp, Then::FollowedShown},
                {"exit and start again", 1, &ListMatchesStoreTest::ExitAndRestart,
                 Then::Anything},
            });
            return all;
        }();
        return readsByHand ? withReadsByHand : steps;
    }
    static const std::vector<Push>& Pushes() {
        static const std::vector<Push> pushes = {
            {"another copy adds", &ListMatchesStoreTest::OtherAdds},
            {"another copy changes", &ListMatchesStoreTest::OtherChanges},
            {"another copy deletes", &ListMatchesStoreTest::OtherDeletes},
            {"a tool writes Desc or Name", &ListMatchesStoreTest::ToolWritesValue},
            {"a tool sets the count", &ListMatchesStoreTest::ToolSetsCount},
            {"a tool creates an entry key", &ListMatchesStoreTest::ToolCreatesKey},
            {"a tool deletes an entry key", &ListMatchesStoreTest::ToolDeletesKey},
            {"a tool writes a number", &ListMatchesStoreTest::ToolWritesNumber},
            {"a tool deletes a Desc", &ListMatchesStoreTest::ToolDeletesDesc},
            {"the policy sets an entry", &ListMatchesStoreTest::PolicySets},
            {"the policy removes an entry", &ListMatchesStoreTest::PolicyRemoves},
        };
        return pushes;
    }

    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    int LineCount() { return Form().ListCount(lbxDatabases); }

    void StartWindow() {
        window.reset();
        panelShown = false;
        window = MakeWindow(memory);
        window->FollowChanges(watch);
        // The first-use question comes for a missing store where no policy entry is shown, and
        // Yes sets it up; where one is, the first Add does.
        const bool asked = !KeyExists(memory, Store) && ReadPolicyEntries(memory).empty();
        if (asked) toolkit.Boxes().Answer(Mb::IdYes);
        window->Run();
        // The question's answer is not left for a box of a later step.
        if (asked) toolkit.FinishTasks();
    }

    // --- The administrator, on the edit panel

    void EnsurePanel() {
        if (!panelShown) ShowPanel();
    }
    // A line, or none when the list is empty; now and then a policy line.
    int SomeLine() { return LineCount() == 0 ? -1 : Pick(rng, LineCount()); }
    // Presses a command whose question is answered Yes. Every command with a path to act on asks
    // (or says why it cannot), so the answer is never left for a later box.
    void Press(const char* command) {
        pressed = true;
        boxesBeforePress = toolkit.Boxes().Shown().size();
        toolkit.Boxes().Answer(Mb::IdYes);
        Form().Events().Click(command);
    }
    void Add() {
        EnsurePanel();
        Form().SetText(txtFilePath, SomePath(rng));
        Form().SetText(txtDescription, SomeDescription(rng));
        Press(cmdAdd);
    }
    void SaveLine() {
        EnsurePanel();
        if (LineCount() == 0) return;
        OnMainWindow::Select(Form(), SomeLine());
        if (Pick(rng, 2)) Form().SetText(txtDescription, SomeDescription(rng));
        Form().SetText(txtFilePath, SomePath(rng));
        Press(cmdSave);
    }
    void DeleteLine() {
        EnsurePanel();
        if (LineCount() == 0) return;
        OnMainWindow::Select(Form(), SomeLine());
        // An entry without a path gives nothing to delete: the command ends without a question.
        if (Form().Text(txtFilePath).find_first_not_of(' ') == std::string::npos) return;
        Press(cmdDelete);
    }
    void UninstallAndRestart() {
        EnsurePanel();
        Press(cmdUninstall);
        ASSERT_TRUE(Form().Unloaded());
        StartWindow();
    }
    void ClickLine() {
        OnMainWindow::Select(Form(), LineCount() == 0 ? -1 : Pick(rng, LineCount() + 1) - 1);
    }
    void ShowPanel() {
        if (panelShown) return;
        OnMainWindow::ShowPanel(Form());
        panelShown = true;
    }
    // Shown first when it is hidden, as a user opens and closes it again.
    void HidePanel() {
        EnsurePanel();
        Form().Events().Click(cmdModify);
        panelShown = false;
    }

    // --- The message loop

    bool Unheard() {
        signalWaiting = watch.TakeSignal() || signalWaiting;
        return signalWaiting;
    }
    void Signal() {
        if (!Unheard()) return;
        signalWaiting = false;
        ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
    }
    void Settle() { static_cast<void>(toolkit.CallDue()); }

    // --- The reads away from the window's thread, by hand

    void ReaderStep() { static_cast<void>(toolkit.RunTaskStep()); }
    void WindowTakes() { static_cast<void>(toolkit.RunHandedWork()); }
    // Every read ends and is shown, and every change heard of is followed.
    void CatchUp() {
        do toolkit.FinishTasks();
        while (toolkit.CallDue());
    }
    // An Exit while the list may still be filling ends every read.
    void ExitAndRestart() {
        Form().Events().Click(cmdExit);
        ASSERT_TRUE(Form().Unloaded());
        ASSERT_EQ(toolkit.TasksAlive(), 0u) << "a read outlived the window";
        StartWindow();
    }

    // --- Changes made elsewhere

    void PushOne() {
        const Push& push = PickOf(rng, Pushes());
        pushed += std::string(pushed.empty() ? "" : ", ") + push.name;
        (this->*push.run)();
    }
    // One write after another, with no time between them.
    void PushBurst() {
        for (int n = 2 + Pick(rng, 3); n > 0; --n) PushOne();
    }
    // How many entry keys there are from mdb0 on without a gap.
    int DenseKeys() {
        int n = 0;
        while (KeyExists(memory, EntryKey(n))) ++n;
        return n;
    }
    int SomeKeyIndex() { return Pick(rng, DenseKeys() + 2); }
    // A change the store refuses (the list is broken, the entry is not there) is the other
    // copy's to report.
    template <typename Change>
    void ByOtherCopy(Change change) {
        try {
            change();
        } catch (const AppError&) {}
    }
    void OtherAdds() {
        ByOtherCopy([&] { other.AddEntry(SomePath(rng), SomeDescription(rng)); });
    }
    void OtherChanges() {
        ByOtherCopy(
            [&] { other.ChangeEntry(SomeKeyIndex(), SomePath(rng), SomeDescription(rng)); });
    }
    void OtherDeletes() {
        ByOtherCopy([&] { other.DeleteEntry(SomeKeyIndex()); });
    }
    void ToolWritesValue() {
        const int index = Pick(rng, DenseKeys() + 1);
        if (!KeyExists(memory, EntryKey(index))) return;
        if (Pick(rng, 2))
            PutText(memory, EntryKey(index), "Desc", SomeDescription(rng));
        else
            PutText(memory, EntryKey(index), "Name", SomePath(rng));
    }
    // Within the keys there are, or beyond them; now and then text that is no number, as an
    // import stopped half-way leaves it.
    void ToolSetsCount() {
        const std::string count = Pick(rng, 5) ? std::to_string(Pick(rng, DenseKeys() + 3)) : "x";
        PutText(memory, AppInfoKey, "mdbCount", count);
    }
    void ToolCreatesKey() {
        const std::string key = EntryKey(DenseKeys() + Pick(rng, 2));
        PutText(memory, key, "Name", SomePath(rng));
        PutText(memory, key, "Desc", SomeDescription(rng));
    }
    void ToolDeletesKey() {
        const int keys = DenseKeys();
        if (keys == 0) return;
        RegKey key = 0;
        ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, FilePaths, Reg::KeyAllAccess, key), 0);
        ASSERT_EQ(memory.DeleteKey(key, "mdb" + std::to_string(Pick(rng, keys))), 0);
        ASSERT_EQ(memory.CloseKey(key), 0);
    }
    void ToolWritesNumber() {
        const int keys = DenseKeys();
        switch (Pick(rng, 3)) {
        case 0:
            PutDword(memory, AppInfoKey, "mdbCount",
                     static_cast<std::uint32_t>(Pick(rng, keys + 2)));
            break;
        case 1:
            if (keys) PutDword(memory, EntryKey(Pick(rng, keys)), "Desc", 7);
            break;
        default:
            if (keys) PutDword(memory, EntryKey(Pick(rng, keys)), "Name", 8);
            break;
        }
    }
    void ToolDeletesDesc() {
        const int keys = DenseKeys();
        if (keys == 0) return;
        const std::string entry = EntryKey(Pick(rng, keys));
        RegKey key = 0;
        ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, entry, Reg::KeyAllAccess, key), 0);
        static_cast<void>(memory.DeleteValue(key, "Desc"));  // it may be gone already
        ASSERT_EQ(memory.CloseKey(key), 0);
    }
    // An entry the policy sets, new or with another path.
    void PolicySets() { PutText(memory, PolicyKeyPath, "P" + SomeDescription(rng), SomePath(rng)); }
    void PolicyRemoves() {
        const std::vector<std::string> names = ValueNamesOf(memory, PolicyKeyPath);
        if (names.empty()) return;
        RegKey key = 0;
        ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, PolicyKeyPath, Reg::KeyAllAccess, key), 0);
        ASSERT_EQ(memory.DeleteValue(key, PickOf(rng, names)), 0);
        ASSERT_EQ(memory.CloseKey(key), 0);
    }

    // --- What the window shows and what a full read shows

    View Shown() {
        View view{{}, Form().ListIndex(lbxDatabases)};
        const EntryList& list = window->List();
        for (int i = 0; i < LineCount(); ++i) {
            const EntryTexts* entry = list.EntryAt(i);
            view.lines.push_back({Form().ListItem(lbxDatabases, i), list.IsPolicyLine(i),
                                  list.StoredIndex(i), entry ? entry->description : "<none>",
                                  entry ? entry->path : "<none>"});
        }
        return view;
    }
    // The lines a new registry object reads now, none when the read fails.
    std::optional<std::vector<Line>> ReadInFull() {
        ScriptedMessageBox quiet;
        EntryStore reader(memory, quiet, environment);
        const StoredList list = reader.ReadStoredListQuietly();
        if (list.failure) return std::nullopt;
        return LinesOf(ReadPolicyEntries(memory), list.entries);
    }

    void ExpectShows(const std::vector<Line>& lines, int selected, const char* what) {
        const View now = Shown();
        EXPECT_EQ(now.lines, lines) << what << "; pushed: " << pushed;
        EXPECT_EQ(now.selected, selected) << what << "; pushed: " << pushed;
    }

    // Whether the command pressed ended with its change made (which empties the fields) or
    // found the list changed elsewhere; one refused, or on a policy line, shows no new list.
    bool EditEnded() {
        if (!pressed) return false;
        if (Form().Text(txtFilePath).empty()) return true;
        const auto& boxes = toolkit.Boxes().Shown();
        return std::any_of(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBeforePress),
                           boxes.end(), [](const ShownMessageBox& box) {
                               return box.text ==
                                      "The list was changed elsewhere and has been reloaded.";
                           });
    }

    void Check(Then then, const View& before) {
        ASSERT_FALSE(Form().Unloaded());
        if (then == Then::EditShown) {
            if (!EditEnded()) return;
            const auto truth = ReadInFull();
            ASSERT_TRUE(truth) << "an edit that ended left a list that cannot be read";
            ExpectShows(*truth, -1, "after an edit");
        } else if (then == Then::FollowedShown) {
            // A read still under way shows its list when it ends.
            if (!toolkit.TasksIdle()) return;
            if (panelShown && !filledInStep) {
                const View now = Shown();
                EXPECT_EQ(now.lines, before.lines) << "moved under the panel; pushed: " << pushed;
                EXPECT_EQ(now.selected, before.selected) << "moved under the panel";
            } else if (!Unheard()) {
                // A list that cannot be read in full stays as it was.
                const std::vector<Line> truth = ReadInFull().value_or(before.lines);
                ExpectShows(truth, PlaceAfterRefresh(before, truth), "after following the changes");
            }
        }
    }

    void Walk(std::uint32_t seed, int steps) {
        rng.seed(seed);
        toolkit.RunTasksByHand(readsByHand);
        // By hand, enough entries for the first read to come in more than one part.
        std::vector<std::pair<std::string, std::string>> entries;
        for (int n = readsByHand ? 70 : 2; n > 0; --n)
            entries.push_back({SomeDescription(rng), SomePath(rng)});
        SeedStore(memory, entries);
        PolicySets();
        StartWindow();
        int totalWeight = 0;
        for (const StepKind& kind : Steps()) totalWeight += kind.weight;
        for (int step = 1; step <= steps && !HasFailure(); ++step) {
            int draw = Pick(rng, totalWeight);
            std::size_t k = 0;
            while (draw >= Steps()[k].weight) draw -= Steps()[k++].weight;
            const StepKind& kind = Steps()[k];
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " +
                         kind.name);
            pushed.clear();
            const View before = Shown();
            pressed = false;
            // The lines a first read adds may come under the panel.
            filledInStep = window->List().Filling();
            (this->*kind.run)();
            if (HasFatalFailure()) return;
            Check(kind.then, before);
            LetTimePass(stored, rng);
        }
    }
};

TEST_P(ListMatchesStoreTest, TheWindowShowsWhatAFullReadShows) { Walk(GetParam(), 400); }

TEST_P(ListMatchesStoreTest, WithTheReadsInterleavedTheWindowShowsWhatAFullReadShows) {
    readsByHand = true;
    Walk(GetParam(), 400);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ListMatchesStoreTest, testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace

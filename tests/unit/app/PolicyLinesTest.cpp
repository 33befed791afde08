// Entries set by Group Policy: shown above the machine's own, run like any line, left alone by
// the edit panel, and followed live as the policy comes and goes; the lines below them still
// change exactly the stored entry they show.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainControls.h"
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
using Entries = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// The parent of the program's policy key. SetUp makes it without anything below it, so a policy
// can come and go beneath a parent that stays.
const std::string Policies = "SOFTWARE\\Policies";
const char* const PolicyBoxText = "This entry is set by Group Policy and can only be changed there.";

// Writes go through memory, which the watch listens to, and land in stored, which a test can swap
// for a fresh registry. The member order matters: memory is built on stored and watch on memory,
// and window comes last so that it is destroyed before the registry and the watch it uses.
class PolicyLinesTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry stored;
    NotifyingRegistry memory{stored};
    // Both the machine's own key and the policy key are watched, so a change in either gives the
    // same signal.
    MemoryKeyWatch watch{memory, Reg::LocalMachine,
                         std::vector<std::string>{"SOFTWARE\\Torvane", PolicyWatchPath}};
    std::unique_ptr<frmMain> window;

    void SetUp() override { MakeKey(memory, Policies); }
    // Both lists are in the registry before the window is built, so its first load reads them
    // together. Calling this twice in one test replaces the window but leaves the registry's
    // content and the recorded boxes for the test to reset.
    void Start(const Entries& policy, const Entries& local) {
        SetPolicy(policy);
        SeedStore(memory, local);
        window = MakeWindow(memory);
        window->FollowChanges(watch);
        window->Run();
    }
    // Each entry is one value of the policy key, with the description as its name and the path as
    // its data. Nothing is removed first, so a second call adds to the policy already there, and
    // an empty list writes nothing.
    void SetPolicy(const Entries& policy) {
        for (const auto& [description, path] : policy) PutText(memory, PolicyKeyPath, description, path);
    }
    // As the Group Policy client withdraws it: the program's key below Policies goes.
    void WithdrawPolicy() {
        const std::string program = PolicyWatchPath;
        // The deepest key goes first, because Windows does not delete a key that still has
        // subkeys: Entries, then Quorlin, then Torvane. Policies itself stays.
        for (const auto& [parent, sub] : {std::pair{program + "\\Quorlin", "Entries"},
                                          std::pair{program, "Quorlin"},
                                          std::pair{Policies, "Torvane"}}) {
            RegKey key = 0;
            ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, parent, Reg::KeyAllAccess, key), 0);
            ASSERT_EQ(memory.DeleteKey(key, sub), 0);
            ASSERT_EQ(memory.CloseKey(key), 0);
        }
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    Lines Shown() { return OnMainWindow::Lines(Form()); }
    void Select(int line) { OnMainWindow::Select(Form(), line); }
    void ShowPanel() { OnMainWindow::ShowPanel(Form()); }
    void HidePanel() { Form().Events().Click(cmdModify); }
    // Carries a registry change to the list in the order a running window sees it: the watch hears
    // the write, the toolkit signals the watch's event, and the call that was put off falls due.
    // Several writes made before it are followed by one pass. A failed ASSERT leaves this helper,
    // not the test that called it.
    void Followed() {
        ASSERT_TRUE(watch.TakeSignal()) << "the change went unheard";
        ASSERT_TRUE(toolkit.Signal(MemoryKeyWatch::EventHandle));
        ASSERT_TRUE(toolkit.CallDue());
    }
    const std::vector<ShownMessageBox>& Boxes() { return toolkit.Boxes().Shown(); }
};

TEST_F(PolicyLinesTest, PolicyLinesComeFirstAndRunLikeAnyLine) {
    Start({{"Payroll", "C:\\apps\\payroll.exe"}, {"Intranet", "https://intranet"}},
          {{"Orders", "C:\\db\\orders.mdb"}});
    EXPECT_EQ(Shown(), (Lines{"Payroll (C:\\apps\\payroll.exe)", "Intranet (https://intranet)",
                              "Orders (C:\\db\\orders.mdb)"}));
    EXPECT_TRUE(Boxes().empty());

    for (const auto& [line, file] : {std::pair{1, "https://intranet"}, std::pair{2, "C:\\db\\orders.mdb"}}) {
        // A run leaves the window minimised. Without this reset the state 1 expected below would
        // already hold from the round before.
        Form().SetWindowState(0);
        Select(line);
        Form().Events().Click(cmdRun);
        ASSERT_FALSE(shell.opens.empty());
        EXPECT_EQ(shell.opens.back().file, file);
        EXPECT_EQ(Form().WindowState(), 1);
    }
}

// Typing on the list finds policy lines and the local lines below them at their own lines.
TEST_F(PolicyLinesTest, TypeToFindFindsPolicyAndLocalLinesWhereTheyAreShown) {
    Start({{"Payroll", "C:\\apps\\payroll.exe"}, {"Intranet", "https://intranet"}},
          {{"Orders", "C:\\db\\orders.mdb"}, {"Invoices", "C:\\db\\invoices.mdb"}});
    const struct {
        const char* typed;
        int line;
    } cases[] = {{"in", 1}, {"o", 2}, {"inv", 3}, {"p", 0}};
    std::uint32_t time = 1000;
    for (const auto& c : cases) {
        Form().TypeText(lbxDatabases, c.typed, time);
        EXPECT_EQ(Form().ListIndex(lbxDatabases), c.line) << c.typed;
        time += 5000;  // a pause: the next text starts anew
    }
}

// A machine whose list the policy alone sets has no store of its own: it starts showing the
// policy's lines, asks nothing and writes nothing, at every start. Without a policy entry to
// show, the first-use question comes as on any new machine.
TEST_F(PolicyLinesTest, APolicyOnlyMachineStartsWithoutTheQuestionAndWritesNothing) {
    const struct {
        const char* what;
        std::function<void()> policy;
        bool asked;
    } cases[] = {
        {"policy entries", [&] { SetPolicy({{"Payroll", "C:\\apps\\payroll.exe"}}); }, false},
        {"a policy key with nothing to show", [&] { PutDword(memory, PolicyKeyPath, "Number", 5); }, true},
        {"no policy", [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stored = MemoryRegistry();
        toolkit.Boxes().Clear();
        c.policy();
        for (int start = 0; start < 2; ++start) {
            window = MakeWindow(memory);
            window->FollowChanges(watch);
            toolkit.Boxes().Answer(Mb::IdNo);
            window->Run();
            EXPECT_EQ(Form().Unloaded(), c.asked);
            EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
            if (!c.asked) {
                EXPECT_EQ(Shown(), Lines{"Payroll (C:\\apps\\payroll.exe)"});
                Form().Events().Click(cmdExit);
                EXPECT_TRUE(Form().Unloaded());
                EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
            }
            window.reset();
            toolkit.Boxes().Clear();
        }
        if (c.asked) continue;
        EXPECT_TRUE(toolkit.Boxes().Shown().empty());
    }
}

// An administrator's first Add there sets the store up as at first use and adds the entry; a
// user without the rights is told so and nothing is stored.
TEST_F(PolicyLinesTest, TheFirstAddOnAPolicyOnlyMachineSetsTheStoreUp) {
    SetPolicy({{"Payroll", "C:\\apps\\payroll.exe"}});
    window = MakeWindow(memory);
    window->Run();
    ShowPanel();
    Form().SetText(txtFilePath, "C:\\db\\orders.mdb");
    Form().SetText(txtDescription, "Orders");

    // An ordinary user: nothing can be made below SOFTWARE.
    stored.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE");
    toolkit.Boxes().Answer(Mb::IdYes);
    Form().Events().Click(cmdAdd);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("Changing the list needs administrator rights"), std::string::npos)
        << Boxes().back().text;
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
    EXPECT_EQ(Form().Text(txtFilePath), "C:\\db\\orders.mdb") << "the fields stay for another try";
    toolkit.Boxes().Clear();

    // An administrator, on the same machine.
    stored = MemoryRegistry();
    MakeKey(memory, Policies);
    SetPolicy({{"Payroll", "C:\\apps\\payroll.exe"}});

    toolkit.Boxes().Answer(Mb::IdYes);
    Form().Events().Click(cmdAdd);
    ASSERT_EQ(Boxes().size(), 1u) << "only the confirmation";
    EXPECT_EQ(ReadText(memory, "SOFTWARE\\Torvane\\AppInfo", "AppName"), "Quorlin Utility");
    EXPECT_EQ(StoredEntries(memory), (Entries{{"Orders", "C:\\db\\orders.mdb"}}));
    EXPECT_EQ(Shown(), (Lines{"Payroll (C:\\apps\\payroll.exe)", "Orders (C:\\db\\orders.mdb)"}));
    EXPECT_EQ(ReadText(memory, PolicyKeyPath, "Payroll"), "C:\\apps\\payroll.exe");
}

// Without a store of its own the list still follows the policy and the store coming. When the
// policy goes and no store is there, the list is empty and nobody is asked anything while the
// program runs (an Add would set the store up); the next start asks the first-use question.
TEST_F(PolicyLinesTest, APolicyOnlyMachineFollowsItsStoreComingAndItsPolicyGoing) {
    SetPolicy({{"Payroll", "C:\\apps\\payroll.exe"}});
    window = MakeWindow(memory);
    window->FollowChanges(watch);
    window->Run();
    ASSERT_TRUE(Boxes().empty());

    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}});  // an import
    Followed();
    EXPECT_EQ(Shown(), (Lines{"Payroll (C:\\apps\\payroll.exe)", "Orders (C:\\db\\orders.mdb)"}));

    {
        ScriptedMessageBox quiet;
        EntryStore otherCopy(memory, quiet, environment);
        otherCopy.UninstallStore();
    }
    Followed();
    EXPECT_EQ(Shown(), Lines{"Payroll (C:\\apps\\payroll.exe)"});

    WithdrawPolicy();
    Followed();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Form().Unloaded());
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));

    window = MakeWindow(memory);
    toolkit.Boxes().Answer(Mb::IdNo);
    window->Run();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "No entries found");
    EXPECT_TRUE(Form().Unloaded());
}

TEST_F(PolicyLinesTest, SaveAndDeleteOnAPolicyLineRefuseAndWriteNothing) {
    const Entries local = {{"Orders", "C:\\db\\orders.mdb"}};
    Start({{"Payroll", "C:\\apps\\payroll.exe"}}, local);
    ShowPanel();
    Select(0);
    EXPECT_EQ(Form().Text(txtFilePath), "C:\\apps\\payroll.exe") << "filled, to be copied";
    EXPECT_EQ(Form().Text(txtDescription), "Payroll");

    // The field now differs from the policy's value, so a save that got through would show in one
    // of the two registry checks below.
    Form().SetText(txtDescription, "Payroll, changed");
    // No answer is queued for these commands: a refusal asks nothing, and the single box is the
    // notice itself.
    for (const char* command : {cmdSave, cmdDelete}) {
        SCOPED_TRACE(command);
        toolkit.Boxes().Clear();
        Form().Events().Click(command);
        ASSERT_EQ(Boxes().size(), 1u) << "one box, and no question before it";
        EXPECT_EQ(Boxes()[0].text, PolicyBoxText);
        EXPECT_EQ(Boxes()[0].style, Mb::OkOnly | Mb::Information);
        EXPECT_EQ(Boxes()[0].title, "Quorlin");
        EXPECT_EQ(StoredEntries(memory), local);
        EXPECT_EQ(ReadText(memory, PolicyKeyPath, "Payroll"), "C:\\apps\\payroll.exe");
    }

    // Add takes the fields into the machine's own list.
    toolkit.Boxes().Clear();
    // The fields still hold the changed description and the policy's path after both refusals, and
    // Add stores exactly these. The new entry goes to the end of the local list, while the policy
    // line keeps its old text.
    toolkit.Boxes().Answer(Mb::IdYes);
    Form().Events().Click(cmdAdd);
    EXPECT_EQ(StoredEntries(memory), (Entries{local[0], {"Payroll, changed", "C:\\apps\\payroll.exe"}}));
    EXPECT_EQ(Shown(), (Lines{"Payroll (C:\\apps\\payroll.exe)", "Orders (C:\\db\\orders.mdb)",
                              "Payroll, changed (C:\\apps\\payroll.exe)"}));
}

// The administrator's guide copies a policy entry into the machine's own list this way, with
// the buttons as a user can press them: a click on the policy line alone leaves Add disabled; a
// file chosen with Browse enables it, and it stays enabled when the policy line then fills the
// fields.
TEST_F(PolicyLinesTest, APolicyEntryIsCopiedWithAddAsTheGuideSays) {
    const Entries local = {{"Orders", "C:\\db\\orders.mdb"}};
    Start({{"Payroll", "C:\\apps\\payroll.exe"}}, local);
    ShowPanel();
    Select(0);
    Form().ClickControl(cmdAdd);
    EXPECT_TRUE(Boxes().empty()) << "Add was enabled by the click";
    EXPECT_EQ(StoredEntries(memory), local);

    dialogs.ScriptChoice("C:\\any\\file.txt", "file.txt");
    Form().ClickControl(cmdBrowse);
    ASSERT_TRUE(Form().Enabled(cmdAdd));
    Select(0);
    EXPECT_EQ(Form().Text(txtFilePath), "C:\\apps\\payroll.exe");
    EXPECT_EQ(Form().Text(txtDescription), "Payroll");
    toolkit.Boxes().Answer(Mb::IdYes);
    Form().ClickControl(cmdAdd);
    ASSERT_EQ(Boxes().size(), 1u) << "only the confirmation";
    EXPECT_EQ(StoredEntries(memory), (Entries{local[0], {"Payroll", "C:\\apps\\payroll.exe"}}));
    EXPECT_EQ(Shown(), (Lines{"Payroll (C:\\apps\\payroll.exe)", "Orders (C:\\db\\orders.mdb)",
                              "Payroll (C:\\apps\\payroll.exe)"}));
}

// Line i below the policy's lines is stored entry i - (number of policy lines).
TEST_F(PolicyLinesTest, SaveAndDeleteOnALocalLineChangeExactlyTheEntryItShows) {
    const Entries policy = {{"P1", "p1.exe"}, {"P2", "p2.exe"}};
    const Entries abc = {{"A", "a.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}};
    const struct {
        const char* command;
        int line;
        Entries after;
    } cases[] = {
        {cmdSave, 2, {{"New", "new.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}}},
        {cmdSave, 4, {{"A", "a.mdb"}, {"B", "b.mdb"}, {"New", "new.mdb"}}},
        {cmdDelete, 3, {{"A", "a.mdb"}, {"C", "c.mdb"}}},
        {cmdDelete, 4, {{"A", "a.mdb"}, {"B", "b.mdb"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on line " + std::to_string(c.line));
        // The earlier round changed the entries, so each case starts from a fresh registry. That
        // also drops the Policies key made by SetUp, which is why it is made again.
        stored = MemoryRegistry();
        MakeKey(memory, Policies);
        Start(policy, abc);
        ShowPanel();
        Select(c.line);
        Form().SetText(txtFilePath, "new.mdb");
        Form().SetText(txtDescription, "New");
        toolkit.Boxes().Answer(Mb::IdYes);
        Form().Events().Click(c.command);
        EXPECT_EQ(StoredEntries(memory), c.after);
        ASSERT_EQ(Boxes().size(), 1u) << "only the confirmation";
        // Boxes are recorded across rounds, and the count of one above holds only if each round
        // starts with none.
        toolkit.Boxes().Clear();
    }
}

TEST_F(PolicyLinesTest, APolicySetOrWithdrawnIsFollowedLiveKeepingTheSelection) {
    // With an empty policy nothing is written below Policies, so the first change followed here is
    // the policy's appearance, not an edit of one already there.
    Start({}, {{"A", "a.mdb"}, {"B", "b.mdb"}});
    Select(1);
    SetPolicy({{"P1", "p1.exe"}, {"P2", "p2.exe"}});
    Followed();
    EXPECT_EQ(Shown(), (Lines{"P1 (p1.exe)", "P2 (p2.exe)", "A (a.mdb)", "B (b.mdb)"}));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 3) << "B, two lines lower";

    // A selected policy line stays selected while the policy grows.
    Select(1);
    SetPolicy({{"P3", "p3.exe"}});
    Followed();
    EXPECT_EQ(Shown(), (Lines{"P1 (p1.exe)", "P2 (p2.exe)", "P3 (p3.exe)", "A (a.mdb)", "B (b.mdb)"}));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);

    Select(4);
    WithdrawPolicy();
    Followed();
    EXPECT_EQ(Shown(), (Lines{"A (a.mdb)", "B (b.mdb)"}));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);
    EXPECT_TRUE(Boxes().empty());

    // The local line keeps its stored index for the panel after the policy went.
    ShowPanel();
    Select(1);
    toolkit.Boxes().Answer(Mb::IdYes);
    Form().Events().Click(cmdDelete);
    EXPECT_EQ(StoredEntries(memory), (Entries{{"A", "a.mdb"}}));
}

// A registry whose policy key breaks in the given way: its open throws, or enumerating its
// values fails after the first value.
class BrokenPolicy : public MemoryRegistry {
public:
    bool throwAtOpen = false;
    long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t access, RegKey& result) override {
        // The real open runs first, so in the case that does not throw the caller gets a true
        // status and a working key.
        const long status = MemoryRegistry::OpenKeyEx(key, subKey, access, result);
        if (subKey == PolicyKeyPath) {
            if (throwAtOpen) throw std::runtime_error("broken policy key");
            // Remembered so that EnumValue can tell the policy key from the others, which keep
            // working.
            policyKey = result;
        }
        return status;
    }
    long EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataLen) override {
        // Index 0 is still answered, so one entry has been read when the failure comes. The status
        // is an error, not the usual end of the values.
        if (key == policyKey && index > 0) return Reg::BadKey;
        return MemoryRegistry::EnumValue(key, index, name, nameLen, type, data, dataLen);
    }

private:
    // Zero until the policy key has been opened through this class.
    RegKey policyKey = 0;
};

TEST_F(PolicyLinesTest, ABrokenPolicyKeyNeverStopsTheLocalList) {
    for (const bool throwAtOpen : {true, false}) {
        SCOPED_TRACE(throwAtOpen ? "the open throws" : "the values fail after the first");
        BrokenPolicy broken;
        broken.throwAtOpen = throwAtOpen;
        PutText(broken, PolicyKeyPath, "P1", "p1.exe");
        PutText(broken, PolicyKeyPath, "P2", "p2.exe");
        SeedStore(broken, {{"A", "a.mdb"}});
        toolkit.Boxes().Clear();
        window = MakeWindow(broken);
        window->Run();
        // A throwing open yields no policy lines at all. A failure after the first value keeps P1,
        // which was already read, and loses P2. The local line is shown in both cases, and no box
        // reports the trouble.
        EXPECT_EQ(Shown(), throwAtOpen ? Lines{"A (a.mdb)"} : (Lines{"P1 (p1.exe)", "A (a.mdb)"}));
        EXPECT_TRUE(Boxes().empty());
        // The window is a fixture member and would outlive this round's registry, so it has to go
        // before broken does.
        window.reset();
    }
}

}  // namespace

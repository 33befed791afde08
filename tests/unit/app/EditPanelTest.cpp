#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>

#include "app/EditPanel.h"
#include "app/KeySequence.h"
#include "app/MainControls.h"
#include "store/EntryStore.h"
#include "support/LockFreeBoxes.h"
#include "support/MainWindowRig.h"
#include "support/RecordingRegistry.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;
using namespace std::string_literals;
using Entries = std::vector<std::pair<std::string, std::string>>;

const std::string AppInfoKey = "SOFTWARE\\Torvane\\AppInfo";
const std::string FilePathsKey = "SOFTWARE\\Torvane\\FilePaths";
const std::string EntryKey1 = FilePathsKey + "\\mdb1";
constexpr int CtrlShift = Shift::CtrlMask | Shift::ShiftMask;
constexpr unsigned Confirmation = Mb::YesNo;
const std::string AdminRightsReport =
    "Error #: (" + std::to_string(StoreError::NotSaved) + ")\r\n"
    "The change could not be saved in the registry. Changing the list needs administrator rights"
    " on this computer.";

class EditPanelTest : public testing::Test, protected MainWindowRig {
protected:
    RecordingRegistry memory;
    std::unique_ptr<frmMain> window;

    // A fresh registry holding the entries, and the window started on it.
    void Start(const Entries& entries) {
        window.reset();
        memory = RecordingRegistry();
        toolkit.Boxes().Clear();
        ExpectNoBoxUnderTheStoreLock(toolkit.Boxes());
        SeedStore(memory, entries);
        window = MakeWindow(memory);
        window->Run();
    }
    // Started, the key sequence typed and the panel shown.
    void StartExpanded(const Entries& entries) {
        Start(entries);
        Unlock();
        Click(cmdModify);
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    void Unlock() { OnMainWindow::TypeKeySequence(Form()); }
    void Click(const char* control) { Form().Events().Click(control); }
    void Select(int index) { OnMainWindow::Select(Form(), index); }
    void Fields(const std::string& path, const std::string& description) {
        Form().SetText(txtFilePath, path);
        Form().SetText(txtDescription, description);
    }
    std::pair<std::string, std::string> FieldTexts() {
        return {Form().Text(txtFilePath), Form().Text(txtDescription)};
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < Form().ListCount(lbxDatabases); ++i) lines.push_back(Form().ListItem(lbxDatabases, i));
        return lines;
    }
    // The entries as another tool sees them in the registry, following mdbCount.
    Entries Stored() { return StoredEntries(memory); }
    std::vector<ShownMessageBox> Boxes() { return toolkit.Boxes().Shown(); }
    void Answer(int button) { toolkit.Boxes().Answer(button); }
};

TEST_F(EditPanelTest, TheKeySequenceEnablesModifyAndExpandsNothing) {
    Start({});
    const int height = Form().Height();
    Form().SetFocus(txtFilePath);  // the window previews the keys whatever has the focus
    Form().Events().KeyDown(VirtualKey::J, CtrlShift | Shift::AltMask);
    Form().Events().KeyDown(VirtualKey::Four, 0);
    EXPECT_FALSE(Form().Enabled(cmdModify));
    Unlock();
    EXPECT_TRUE(Form().Enabled(cmdModify));
    EXPECT_EQ(Form().Height(), height);
    EXPECT_FALSE(Form().Enabled(cmdAdd));
    EXPECT_FALSE(Form().Enabled(cmdSave));
    EXPECT_FALSE(Form().Enabled(cmdDelete));
}

TEST_F(EditPanelTest, ModifyExpandsToTheBottomLineAndCollapsesToTheSavedHeight) {
    Start({});
    for (int before : {Form().Height(), 4321}) {
        Form().SetHeight(before);
        Unlock();
        Click(cmdModify);
        EXPECT_EQ(Form().Height(), 6300);
        EXPECT_EQ(Form().Caption(cmdModify), "<< &Modify");
        EXPECT_TRUE(Form().Enabled(cmdModify));

        Click(cmdModify);
        EXPECT_EQ(Form().Height(), before);
        EXPECT_EQ(Form().Caption(cmdModify), "&Modify >>");
        EXPECT_FALSE(Form().Enabled(cmdModify)) << "expanding again needs the sequence again";
    }
    EXPECT_TRUE(Boxes().empty());
}

// The frame does not scale with the density as the client area does (the stand-in's frame
// keeps its pixels, as Wine's does): collapsed after a change of density, the window is the
// one collapsed at that density, with the client area it had, however it changes after.
TEST_F(EditPanelTest, CollapsedAfterADensityChangeTheWindowIsAsCollapsedAtTheNewDensity) {
    const struct {
        std::vector<int> dpis;  // the densities the window goes to while the panel is shown
    } cases[] = {{{144}}, {{192}}, {{144, 96}}, {{120, 192, 144}}};
    for (const auto& c : cases) {
        Start({});
        const int clientAtStart = Form().ClientHeight();
        Unlock();
        Click(cmdModify);
        for (int dpi : c.dpis) Form().MoveToDensity(1440.0 / dpi);
        Click(cmdModify);
        const int dpi = c.dpis.back();
        SCOPED_TRACE("collapsed at " + std::to_string(dpi) + " dpi");
        EXPECT_EQ(Form().ClientHeight(), clientAtStart);
        EXPECT_EQ(Form().Height(), clientAtStart + HeadlessForm::FramePixels * 1440 / dpi);
        Form().MoveToDensity(15);
        EXPECT_EQ(Form().Height(), clientAtStart + HeadlessForm::FramePixels * 15) << "back at 96 dpi";
    }
}

// Collapsing disables Modify: the focus it had goes to the list, so that Tab goes on from there.
TEST_F(EditPanelTest, CollapsingMovesModifysFocusToTheList) {
    const struct {
        const char* focusedAtCollapse;
        const char* focusAfter;
    } cases[] = {{cmdModify, lbxDatabases}, {cmdRun, cmdRun}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focusedAtCollapse);
        StartExpanded({{"A", "a.mdb"}});
        Form().SetFocus(c.focusedAtCollapse);
        Click(cmdModify);
        EXPECT_FALSE(Form().Enabled(cmdModify));
        EXPECT_EQ(Form().FocusedControl(), c.focusAfter);
    }
}

TEST_F(EditPanelTest, AListClickFillsTheFieldsFromTheStoredEntryOnlyWhileExpanded) {
    Start({{"A", "a.mdb"}, {"Orders (old)", "C:\\db\\x.mdb"}});
    Fields("kept", "kept too");
    Select(1);
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);
    EXPECT_EQ(FieldTexts(), std::make_pair(std::string("kept"), std::string("kept too")));
    EXPECT_FALSE(Form().Enabled(cmdSave));

    Unlock();
    Click(cmdModify);
    Select(1);
    // The stored texts, not the line's split at the description's "(".
    EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\db\\x.mdb"), std::string("Orders (old)")));
    EXPECT_TRUE(Form().Enabled(cmdSave));
    EXPECT_TRUE(Form().Enabled(cmdDelete));
    EXPECT_FALSE(Form().Enabled(cmdAdd));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EditPanelTest, RunStartsTheStoredPathOfADescriptionWithAParenthesis) {
    Start({{"Orders (old)", "C:\\db\\x.mdb"}});
    Form().SetListIndex(lbxDatabases, 0);
    Click(cmdRun);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\db\\x.mdb");
}

// Each command: its question, and what Yes writes.
struct CommandCase {
    const char* button;
    int select;  // the line selected, -1 for none
    const char* text;
    unsigned icon;
    Entries after;
};

const Entries ThreeEntries = {{"A", "a.mdb"}, {"Orders (old)", "C:\\db\\x.mdb"}, {"C", "c.mdb"}};

const CommandCase CommandCases[] = {
    {cmdAdd, -1, "Are you sure you want to add the file\r\n'  C:\\new.mdb'\r\nto the Quorlin?", Mb::Question,
     {{"A", "a.mdb"}, {"Orders (old)", "C:\\db\\x.mdb"}, {"C", "c.mdb"}, {"New", "  C:\\new.mdb"}}},
    {"cmdSave", 1, "Are you sure you want to change the information for the file\r\n'  C:\\new.mdb' ?", Mb::Question,
     {{"A", "a.mdb"}, {"New", "  C:\\new.mdb"}, {"C", "c.mdb"}}},
    {"cmdDelete", 1, "Are you sure you want to delete the file\r\n'  C:\\new.mdb'\r\nfrom the Quorlin?", Mb::Exclamation,
     {{"A", "a.mdb"}, {"C", "c.mdb"}}},
};

TEST_F(EditPanelTest, AddSaveAndDeleteAskThenWriteReloadAndEmptyTheFields) {
    for (const auto& c : CommandCases) {
        StartExpanded(ThreeEntries);
        if (c.select >= 0) Select(c.select);
        // The path field is quoted and stored as typed, blanks and all.
        Fields("  C:\\new.mdb", "New");
        const bool saveWas = Form().Enabled(cmdSave), deleteWas = Form().Enabled(cmdDelete);
        toolkit.Boxes().Clear();

        Answer(Mb::IdYes);
        Click(c.button);
        ASSERT_EQ(Boxes().size(), 1u) << c.button;
        EXPECT_EQ(Boxes()[0].text, c.text) << c.button;
        EXPECT_EQ(Boxes()[0].title, "Please confirm") << c.button;
        EXPECT_EQ(Boxes()[0].style, Confirmation | c.icon) << c.button;
        EXPECT_EQ(Stored(), c.after) << c.button;
        ASSERT_EQ(Lines().size(), c.after.size()) << c.button;
        EXPECT_EQ(Lines().back(), c.after.back().first + " (" + c.after.back().second + ")") << c.button;
        EXPECT_EQ(Form().ListIndex(lbxDatabases), -1) << c.button;
        EXPECT_EQ(FieldTexts(), std::make_pair(std::string(), std::string())) << c.button;
        // A change leaves the buttons as they were, and the panel shown.
        EXPECT_EQ(Form().Enabled(cmdSave), saveWas) << c.button;
        EXPECT_EQ(Form().Enabled(cmdDelete), deleteWas) << c.button;
        EXPECT_EQ(Form().Height(), 6300) << c.button;
    }
}

TEST_F(EditPanelTest, NoOrABlankPathAbandonsTheCommandWithoutAWord) {
    for (const auto& c : CommandCases) {
        for (bool blank : {false, true}) {
            StartExpanded(ThreeEntries);
            if (c.select >= 0) Select(c.select);
            const std::string path = blank ? "   " : "C:\\new.mdb";
            Fields(path, "New");
            toolkit.Boxes().Clear();
            Answer(Mb::IdNo);
            Click(c.button);
            EXPECT_EQ(Boxes().size(), blank ? 0u : 1u) << c.button << " blank " << blank;
            EXPECT_EQ(Stored(), ThreeEntries) << c.button;
            EXPECT_EQ(FieldTexts(), std::make_pair(path, std::string("New"))) << c.button;
            EXPECT_EQ(Form().ListIndex(lbxDatabases), c.select) << c.button;
            toolkit.Boxes().Clear();
        }
    }
}

TEST_F(EditPanelTest, SaveOfAnEntryWhoseDescriptionHoldsAParenthesisKeepsItWhole) {
    StartExpanded(ThreeEntries);
    Select(1);
    Form().SetText(txtFilePath, "C:\\db\\y.mdb");
    Answer(Mb::IdYes);
    Click(cmdSave);
    EXPECT_EQ(Stored()[1], std::make_pair(std::string("Orders (old)"), std::string("C:\\db\\y.mdb")));
    EXPECT_EQ(Stored()[0], ThreeEntries[0]);
}

// Another administrator or a script changed the list after this window read it.
TEST_F(EditPanelTest, SaveAndDeleteOfAnEntryChangedElsewhereWriteNothingAndReload) {
    struct Change { const char* what; std::function<void(MemoryRegistry&)> apply; } changes[] = {
        {"path changed", [](MemoryRegistry& r) { PutText(r, EntryKey1, "Name", "C:\\other.mdb"); }},
        {"description changed", [](MemoryRegistry& r) { PutText(r, EntryKey1, "Desc", "Other"); }},
        {"entry gone", [](MemoryRegistry& r) { PutText(r, AppInfoKey, "mdbCount", "1"); }},
    };
    for (const char* button : {"cmdSave", cmdDelete}) {
        for (const auto& change : changes) {
            StartExpanded(ThreeEntries);
            Select(1);
            Fields("C:\\new.mdb", "New");
            change.apply(memory);
            const Entries elsewhere = Stored();
            toolkit.Boxes().Clear();

            Answer(Mb::IdYes);
            Click(button);
            const std::string what = std::string(button) + ", " + change.what;
            EXPECT_EQ(Stored(), elsewhere) << what;
            ASSERT_EQ(Boxes().size(), 2u) << what;
            EXPECT_EQ(Boxes()[1].text, "The list was changed elsewhere and has been reloaded.") << what;
            EXPECT_EQ(Boxes()[1].style, Mb::OkOnly | Mb::Information) << what;
            EXPECT_EQ(Boxes()[1].title, "Quorlin") << what;
            ASSERT_EQ(Lines().size(), elsewhere.size()) << what;
            EXPECT_EQ(Lines()[0], "A (a.mdb)") << what;
            EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\new.mdb"), std::string("New"))) << what;
        }
    }
}

// A change elsewhere, or a fault, that the registry object would show a box for: one box says
// what happened, after the question, and none comes up while the store's lock is held (the
// fixture checks every box for that).
TEST_F(EditPanelTest, EachChangeEndsInTheOneBoxThatSaysWhatHappened) {
    const std::string entry2 = FilePathsKey + "\\mdb2";
    const struct Case {
        const char* what;
        const char* button;
        int select;
        std::function<void(RecordingRegistry&)> before;
        std::vector<std::string> boxes;  // after the question
        std::optional<Entries> stored;   // the entries then stored; none: all as it was
    } cases[] = {
        {"Save, the description removed elsewhere", "cmdSave", 1,
         [](RecordingRegistry& r) { RemoveValue(r, EntryKey1, "Desc"); },
         {"The list was changed elsewhere and has been reloaded."}, std::nullopt},
        {"Delete, the description removed elsewhere", cmdDelete, 1,
         [](RecordingRegistry& r) { RemoveValue(r, EntryKey1, "Desc"); },
         {"The list was changed elsewhere and has been reloaded."}, std::nullopt},
        // The entries below the deleted one are read before anything is written.
        {"Delete, a later description a number", cmdDelete, 0,
         [&](RecordingRegistry& r) { PutDword(r, entry2, "Desc", 7); },
         {"Error #: (" + std::to_string(StoreError::NotRead) +
          ")\r\nThe list could not be read from the registry, so it was not changed."},
         std::nullopt},
        {"Delete stopped at its second move", cmdDelete, 0,
         [](RecordingRegistry& r) { r.FailCall(RegOp::SetValue, 3, 1016); },
         {"Error #: (" + std::to_string(StoreError::DeletedInPart) +
          ")\r\nThe entry was deleted, but the list could not be saved in full: one entry now "
          "shows twice. Deleting one of the two finishes the change."},
         Entries{ThreeEntries[1], ThreeEntries[1], ThreeEntries[2]}},
        // The registry object's own box for a count that is not there, then the error.
        {"Add, the count removed elsewhere", cmdAdd, -1,
         [](RecordingRegistry& r) { RemoveValue(r, AppInfoKey, "mdbCount"); },
         {"Name not Found in Current Key", "Error #: (13)\r\nType mismatch"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartExpanded(ThreeEntries);
        if (c.select >= 0) Select(c.select);
        Fields("C:\\new.mdb", "New");
        c.before(memory);
        const std::string before = Dump(memory);
        toolkit.Boxes().Clear();

        Answer(Mb::IdYes);
        Click(c.button);
        std::vector<std::string> shown;
        for (std::size_t i = 1; i < Boxes().size(); ++i) shown.push_back(Boxes()[i].text);
        EXPECT_EQ(shown, c.boxes);
        if (c.stored)
            EXPECT_EQ(Stored(), *c.stored);
        else
            EXPECT_EQ(Dump(memory), before);
    }
}

TEST_F(EditPanelTest, AddNeedsNoCheckAgainstChangesElsewhere) {
    StartExpanded(ThreeEntries);
    PutText(memory, EntryKey1, "Name", "C:\\other.mdb");
    Fields("d.mdb", "D");
    Answer(Mb::IdYes);
    Click(cmdAdd);
    ASSERT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored()[3], std::make_pair(std::string("D"), std::string("d.mdb")));
    EXPECT_EQ(Lines()[1], "Orders (old) (C:\\other.mdb)");
}

TEST_F(EditPanelTest, SaveWithNoLineSelectedReportsTheMissingEntryKey) {
    StartExpanded(ThreeEntries);
    Fields("C:\\new.mdb", "New");
    Answer(Mb::IdYes);
    Click(cmdSave);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Error #: (-2147220991)\r\nUnable to open Key");
    EXPECT_EQ(Boxes()[1].style, Mb::OkOnly | Mb::Critical);
    EXPECT_EQ(Boxes()[1].title, "Quorlin");
    EXPECT_EQ(Stored(), ThreeEntries);
    EXPECT_FALSE(KeyExists(memory, FilePathsKey + "\\mdb-1"));
    EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\new.mdb"), std::string("New")));
}

TEST_F(EditPanelTest, DeleteWithNoLineSelectedSaysToSelectOneAndChangesNothing) {
    StartExpanded(ThreeEntries);
    Fields("C:\\new.mdb", "New");
    Click(cmdDelete);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Select the entry to delete in the list first.");
    EXPECT_EQ(Boxes()[0].style, Mb::OkOnly | Mb::Exclamation);
    EXPECT_EQ(Boxes()[0].title, "Quorlin");
    EXPECT_EQ(Stored(), ThreeEntries);
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\new.mdb"), std::string("New")));
}

// A user without write access to the machine's list.
TEST_F(EditPanelTest, AChangeTheSystemRefusesIsReportedAsNeedingAdministratorRights) {
    for (const auto& c : CommandCases) {
        StartExpanded(ThreeEntries);
        if (c.select >= 0) Select(c.select);
        Fields("C:\\new.mdb", "New");
        memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE\\Torvane");
        toolkit.Boxes().Clear();
        Answer(Mb::IdYes);
        Click(c.button);
        ASSERT_GE(Boxes().size(), 2u) << c.button;
        EXPECT_EQ(Boxes().back().text, AdminRightsReport) << c.button;
        EXPECT_EQ(Boxes().back().style, Mb::OkOnly | Mb::Critical) << c.button;
        EXPECT_EQ(Stored(), ThreeEntries) << c.button;
        EXPECT_EQ(SubKeyNames(memory, FilePathsKey).size(), 3u) << c.button;
        EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\new.mdb"), std::string("New"))) << c.button;
        EXPECT_EQ(Form().ListIndex(lbxDatabases), c.select) << c.button;
    }
}

TEST_F(EditPanelTest, UninstallAsksThenRemovesEverythingAndEnds) {
    StartExpanded(ThreeEntries);
    Answer(Mb::IdNo);
    Click(cmdUninstall);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "Are you sure you want to uninstall the application?\r\n\r\n"
              "The Quorlin will automatically delete all entries in the registry and quit.");
    EXPECT_EQ(Boxes()[0].title, "Please confirm");
    EXPECT_EQ(Boxes()[0].style, Mb::YesNo | Mb::Exclamation);
    EXPECT_TRUE(KeyExists(memory, "SOFTWARE\\Torvane"));
    EXPECT_FALSE(Form().Unloaded());

    // No fields and no selection needed.
    Answer(Mb::IdYes);
    Click(cmdUninstall);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
    EXPECT_TRUE(Form().Unloaded());
    EXPECT_EQ(shell.icon.notifications.back().message, Nim::Delete);
}

TEST_F(EditPanelTest, ARefusedUninstallIsReportedAndTheWindowStays) {
    StartExpanded(ThreeEntries);
    memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE\\Torvane");
    Answer(Mb::IdYes);
    Click(cmdUninstall);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, AdminRightsReport);
    EXPECT_TRUE(KeyExists(memory, "SOFTWARE\\Torvane\\FilePaths\\mdb2"));
    EXPECT_FALSE(Form().Unloaded());
    EXPECT_TRUE(Form().Visible());
}

TEST_F(EditPanelTest, AnExceptionThatIsNotOursIsReportedByTheCommand) {
    StartExpanded(ThreeEntries);
    Fields("C:\\new.mdb", "New");
    memory.Before(RegOp::Open, [] { throw std::bad_alloc(); });
    Answer(Mb::IdYes);
    Click(cmdAdd);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Error #: (7)\r\nOut of memory");
    EXPECT_EQ(Boxes()[1].style, Mb::OkOnly | Mb::Critical);
    EXPECT_EQ(FieldTexts(), std::make_pair(std::string("C:\\new.mdb"), std::string("New")));
    EXPECT_FALSE(Form().Unloaded());
}

TEST_F(EditPanelTest, EnterOnASelectedLineRunsItAndOnAButtonDoesNot) {
    struct Case { const char* focus; int select; bool runs; } cases[] = {
        {"lbxDatabases", 1, true}, {lbxDatabases, -1, false}, {"cmdAdd", 1, false},
        {"cmdExit", 1, false}, {"txtFilePath", 1, false},
    };
    for (const auto& c : cases) {
        Start(ThreeEntries);
        Form().SetListIndex(lbxDatabases, c.select);
        Form().SetFocus(c.focus);
        shell.opens.clear();
        Form().Events().KeyDown(VirtualKey::Return, 0);
        EXPECT_EQ(shell.opens.size(), c.runs ? 1u : 0u) << c.focus << " " << c.select;
        if (c.runs) {
            EXPECT_EQ(shell.opens[0].file, "C:\\db\\x.mdb");
            EXPECT_EQ(Form().WindowState(), 1);
        }
        EXPECT_FALSE(Form().Unloaded()) << c.focus;
    }
}

// What Browse hands the open dialog, whatever the dialog then answers.
TEST_F(EditPanelTest, BrowseShowsTheOpenDialogForDatabasesFromTheCurrentDirectory) {
    StartExpanded(ThreeEntries);
    files.ChangeDirectory("D:\\work\\here");
    dialogs.ScriptCancel();
    Click(cmdBrowse);
    files.ChangeDirectory("E:\\elsewhere");
    dialogs.ScriptChoice("C:\\db\\Orders.mdb", "Orders.mdb");
    Click(cmdBrowse);
    dialogs.ScriptCancel();
    Click(cmdBrowse);

    ASSERT_EQ(dialogs.shown.size(), 3u);
    const std::string filter = "Access Databases (*.MDE, *.MDB, *.MDA)\0*.MDE;*.MDB;*.MDA\0"
                               "All Files (*.*)\0*.*\0\0"s;
    for (std::size_t i = 0; i < dialogs.shown.size(); ++i) {
        const auto& [kind, request] = dialogs.shown[i];
        EXPECT_EQ(kind, ScriptedCommonDialog::Kind::Open) << i;
        EXPECT_EQ(request.owner, Form().Handle()) << i;
        EXPECT_EQ(request.filter, filter) << i;
        EXPECT_EQ(request.title, "Please select a new file to include in the Quorlin") << i;
        EXPECT_EQ(request.flags, Ofn::FileMustExist | Ofn::PathMustExist | Ofn::HideReadOnly) << i;
        // A new dialog each time: the previous choice is not offered again.
        EXPECT_EQ(request.fileBuffer, std::string(250, '\0')) << i;
    }
    // The directory the process stands in at each click.
    EXPECT_EQ(dialogs.shown[0].request.initialDir, "D:\\work\\here");
    EXPECT_EQ(dialogs.shown[1].request.initialDir, "E:\\elsewhere");
    EXPECT_TRUE(Boxes().empty());
}

struct BrowseCase {
    const char* name;
    std::function<void(ScriptedCommonDialog&)> answer;
    // The fields and whether Add is enabled after it; {} when nothing may change.
    std::optional<std::pair<std::string, std::string>> fields;
};

TEST_F(EditPanelTest, BrowseFillsTheFieldsFromTheChosenFileAndCancelOrAnErrorChangesNothing) {
    const BrowseCase cases[] = {
        // The description is the name as the directory spells it, not as it was typed.
        {"chosen", [](auto& d) { d.ScriptChoice("C:\\db\\orders.mdb", "orders.mdb"); },
         std::make_pair("C:\\db\\orders.mdb", "Orders.MDB")},
        // The directory search passes over a hidden file, and finds nothing for a missing one.
        {"hidden file", [](auto& d) { d.ScriptChoice("C:\\db\\secret.mdb", "secret.mdb"); },
         std::make_pair("C:\\db\\secret.mdb", "")},
        {"missing file", [](auto& d) { d.ScriptChoice("C:\\db\\gone.mdb", "gone.mdb"); },
         std::make_pair("C:\\db\\gone.mdb", "")},
        {"cancel", [](auto& d) { d.ScriptCancel(); }, std::nullopt},
        // A path too long for the dialog's buffer fails the dialog, which counts as a cancel.
        {"path too long", [](auto& d) { d.ScriptChoice("C:\\" + std::string(250, 'x'), "x"); },
         std::nullopt},
        // The dialog's file name not in its path: the dialog object raises, Browse is silent.
        {"name not in path", [](auto& d) { d.ScriptChoice("C:\\db\\x.mdb", "y.mdb"); },
         std::nullopt},
    };
    files.AddFile("C:\\DB\\Orders.MDB");
    files.AddFile("C:\\db\\secret.mdb", FileAttribute::Hidden);
    for (const auto& c : cases) {
        StartExpanded(ThreeEntries);
        Select(1);  // enables Save and Delete
        Fields("typed.mdb", "Typed");
        c.answer(dialogs);
        Click(cmdBrowse);
        if (c.fields) {
            EXPECT_EQ(FieldTexts(), *c.fields) << c.name;
            EXPECT_TRUE(Form().Enabled(cmdAdd)) << c.name;
            EXPECT_FALSE(Form().Enabled(cmdSave)) << c.name;
            EXPECT_FALSE(Form().Enabled(cmdDelete)) << c.name;
        } else {
            EXPECT_EQ(FieldTexts(), std::make_pair(std::string("typed.mdb"), std::string("Typed")))
                << c.name;
            EXPECT_FALSE(Form().Enabled(cmdAdd)) << c.name;
            EXPECT_TRUE(Form().Enabled(cmdSave)) << c.name;
            EXPECT_TRUE(Form().Enabled(cmdDelete)) << c.name;
        }
        EXPECT_EQ(Form().ListIndex(lbxDatabases), 1) << c.name;
        EXPECT_TRUE(Boxes().empty()) << c.name;
        EXPECT_EQ(Stored(), ThreeEntries) << c.name;
    }
}

}  // namespace

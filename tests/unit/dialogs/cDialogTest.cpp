// cDialog on the scripted dialog: the record it builds, the defaults, the result and what
// stays in the object between two Action calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/cDialog.h"
#include "platform/AppError.h"
#include "platform/portable/ScriptedCommonDialog.h"

namespace {

using namespace std::string_literals;
using Kind = ScriptedCommonDialog::Kind;

// Padding for the expected buffers: they are compared over their full length, so the NULs behind
// the text count as well.
std::string Nuls(std::size_t n) { return std::string(n, '\0'); }

TEST(cDialog, ANewObjectShowsTheSaveDialogWithTheDefaults) {
    ScriptedCommonDialog dialogs;
    // Each Action call uses up one scripted answer, so answers are queued before the calls that
    // need them.
    dialogs.ScriptCancel();
    cDialog dialog(dialogs);

    EXPECT_EQ(dialog.Action(), "");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Save);
    const FileDialogRequest& r = dialogs.shown[0].request;
    EXPECT_EQ(r.owner, 0u);
    // The s suffix keeps the NULs inside the literal; a plain literal would be cut at the first
    // one.
    EXPECT_EQ(r.filter, "All Files\0*.*\0\0"s);
    EXPECT_EQ(r.filterIndex, 1u);
    // With no file name set, the buffer is handed over at its full 250 characters, all NUL.
    EXPECT_EQ(r.fileBuffer, Nuls(250));
    EXPECT_EQ(r.titleBuffer, Nuls(255));
    EXPECT_EQ(r.initialDir, "C:\\");
    EXPECT_EQ(r.title, std::nullopt);
    // The save flags 0x806 and the open flags 0x1804 share 0x804. Saving adds 0x2 and opening adds
    // 0x1000, so the mode has to be known before the record is built.
    EXPECT_EQ(r.flags, 0x806u);
    EXPECT_EQ(r.defaultExtension, std::nullopt);
}

TEST(cDialog, TheOpenRecordCarriesEverySetting) {
    ScriptedCommonDialog dialogs;
    dialogs.ScriptChoice("D:\\data\\orders.mdb", "orders.mdb");
    cDialog dialog(dialogs);
    dialog.SetHwnd(0x1234);
    dialog.SetModeOpen(true);
    dialog.SetTitle("Pick one");
    dialog.SetFileName("orders.mdb");
    dialog.SetFilter("Access Databases (*.MDE, *.MDB, *.MDA)|*.MDE;*.MDB;*.MDA|All Files (*.*)|*.*");
    dialog.SetStartDir("D:\\data");
    dialog.SetDefaultExtension("mdb");

    EXPECT_EQ(dialog.Action(), "D:\\data\\orders.mdb");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Open);
    const FileDialogRequest& r = dialogs.shown[0].request;
    EXPECT_EQ(r.owner, 0x1234u);
    EXPECT_EQ(r.filter,
              "Access Databases (*.MDE, *.MDB, *.MDA)\0*.MDE;*.MDB;*.MDA\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(r.filterIndex, 1u);
    // The name takes 10 characters and 240 NULs fill the buffer up to 250.
    EXPECT_EQ(r.fileBuffer, "orders.mdb" + Nuls(240));
    EXPECT_EQ(r.titleBuffer, Nuls(255));
    EXPECT_EQ(r.initialDir, "D:\\data");
    EXPECT_EQ(r.title, "Pick one");
    EXPECT_EQ(r.flags, 0x1804u);
    EXPECT_EQ(r.defaultExtension, "mdb");
}

// An empty setting must arrive as no value rather than as an empty string, so that the request
// looks the same as if the setter had never been called.
TEST(cDialog, EmptyTitleAndExtensionAreHandedOverAsNone) {
    ScriptedCommonDialog dialogs;
    dialogs.ScriptCancel();
    cDialog dialog(dialogs);
    dialog.SetTitle("");
    dialog.SetDefaultExtension("");
    dialog.Action();
    EXPECT_EQ(dialogs.shown.at(0).request.title, std::nullopt);
    EXPECT_EQ(dialogs.shown.at(0).request.defaultExtension, std::nullopt);
}

TEST(cDialog, TheFilterListBecomesNulSeparated) {
    struct Case { std::string list; std::string handedOver; };
    // Every bar becomes one NUL and two more are added at the end. A list that itself ends in a
    // bar therefore ends in three: "A|*.a|" gives one from the bar and two from the ending. A
    // single bar is a list too and gives three NULs, while an empty list is replaced by the
    // default filter.
    const std::vector<Case> cases = {
        {"A|*.a|", "A\0*.a\0\0\0"s},
        {"All Files|*.*", "All Files\0*.*\0\0"s},
        {"Text|*.txt;*.log|Any|*", "Text\0*.txt;*.log\0Any\0*\0\0"s},
        {"|", "\0\0\0"s},
        {"", "All Files\0*.*\0\0"s},
    };
    for (const Case& c : cases) {
        ScriptedCommonDialog dialogs;
        dialogs.ScriptCancel();
        cDialog dialog(dialogs);
        dialog.SetFilter(c.list);
        dialog.Action();
        EXPECT_EQ(dialogs.shown.at(0).request.filter, c.handedOver) << c.list;
    }
}

TEST(cDialog, TheChoiceGivesPathTitleAndFolder) {
    struct Case { std::string path; std::string title; std::string folder; };
    // The folder is the part of the path before the place where the title is first found. In
    // "C:\a\a" the title "a" is first found at index 3, which leaves "C:\". In "x.mdb" it is found
    // at index 0, which leaves nothing.
    const std::vector<Case> cases = {
        {"C:\\db\\orders.mdb", "orders.mdb", "C:\\db\\"},
        // The folder ends in front of the first occurrence of the name.
        {"C:\\orders.mdb\\orders.mdb", "orders.mdb", "C:\\"},
        {"C:\\a\\a", "a", "C:\\"},
        {"x.mdb", "x.mdb", ""},
    };
    for (const Case& c : cases) {
        ScriptedCommonDialog dialogs;
        dialogs.ScriptChoice(c.path, c.title);
        cDialog dialog(dialogs);
        dialog.SetModeOpen(true);
        EXPECT_EQ(dialog.Action(), c.path);
        EXPECT_EQ(dialog.FileName(), c.path);
        EXPECT_EQ(dialog.FileTitle(), c.title) << c.path;
        EXPECT_EQ(dialog.FileDir(), c.folder) << c.path;
    }
}

// The object feeds each result into the next call. The chosen path is shown again by the second
// call; cancelling that one clears the name, so the third call starts with an empty buffer. Title
// and folder are written only after a choice and so survive both cancels.
TEST(cDialog, ASecondActionShowsThePreviousResultAndACancelKeepsTitleAndFolder) {
    ScriptedCommonDialog dialogs;
    dialogs.ScriptChoice("C:\\db\\orders.mdb", "orders.mdb");
    dialogs.ScriptCancel();
    dialogs.ScriptCancel();
    cDialog dialog(dialogs);
    dialog.SetModeOpen(true);
    dialog.SetTitle("Pick one");

    dialog.Action();
    EXPECT_EQ(dialog.Action(), "");
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "orders.mdb");
    EXPECT_EQ(dialog.FileDir(), "C:\\db\\");
    dialog.Action();

    ASSERT_EQ(dialogs.shown.size(), 3u);
    // The path has 16 characters, so 234 NULs follow it.
    EXPECT_EQ(dialogs.shown[1].request.fileBuffer, "C:\\db\\orders.mdb" + Nuls(250 - 16));
    EXPECT_EQ(dialogs.shown[2].request.fileBuffer, Nuls(250));
    for (const auto& shown : dialogs.shown) {
        // Settings and the defaults filled in by the first call stay.
        EXPECT_EQ(shown.kind, Kind::Open);
        EXPECT_EQ(shown.request.title, "Pick one");
        EXPECT_EQ(shown.request.filter, "All Files\0*.*\0\0"s);
        EXPECT_EQ(shown.request.initialDir, "C:\\");
        EXPECT_EQ(shown.request.filterIndex, 1u);
    }
}

TEST(cDialog, AFileNameLongerThanTheBufferFailsBeforeAnyDialog) {
    ScriptedCommonDialog dialogs;
    cDialog dialog(dialogs);
    // One character more than the buffer holds. No answer is scripted, because the length is
    // checked before a dialog is shown.
    dialog.SetFileName(std::string(251, 'x'));
    try {
        dialog.Action();
        FAIL() << "a 251-character file name was accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_TRUE(dialogs.shown.empty());

    // 250 characters fill the buffer exactly.
    dialogs.ScriptCancel();
    // The failed call leaves the object usable: a new name replaces the long one, and the first
    // dialog on record is this one. No terminating NUL is left in the buffer.
    dialog.SetFileName(std::string(250, 'x'));
    EXPECT_EQ(dialog.Action(), "");
    EXPECT_EQ(dialogs.shown.at(0).request.fileBuffer, std::string(250, 'x'));
}

TEST(cDialog, ANameMissingFromThePathFailsAfterSettingNameAndTitle) {
    ScriptedCommonDialog dialogs;
    dialogs.ScriptChoice("C:\\old\\x.mdb", "x.mdb");
    // The title does not occur in the path, so there is no place at which to cut the folder off.
    dialogs.ScriptChoice("C:\\db\\a.mdb", "b.mdb");
    cDialog dialog(dialogs);
    dialog.Action();
    try {
        dialog.Action();
        FAIL() << "a name that is not in the path was accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    // Name and title are stored before the folder is worked out. When that step fails they already
    // belong to the second choice, while the folder is still the one from the first.
    EXPECT_EQ(dialog.FileName(), "C:\\db\\a.mdb");
    EXPECT_EQ(dialog.FileTitle(), "b.mdb");
    EXPECT_EQ(dialog.FileDir(), "C:\\old\\");
}

TEST(cDialog, AFailedDialogCountsAsACancel) {
    // The stand-in fails, as the real dialog does, when the path does not fit the buffer.
    ScriptedCommonDialog dialogs;
    // The path is 3 + 250 = 253 characters long, three more than the buffer takes.
    dialogs.ScriptChoice("C:\\" + std::string(250, 'x'), std::string(250, 'x'));
    cDialog dialog(dialogs);
    dialog.SetFileName("orders.mdb");
    EXPECT_EQ(dialog.Action(), "");
    // The name set beforehand is cleared, just as after a cancel.
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "");
}

}  // namespace

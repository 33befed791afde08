// Bad input through the real program: odd texts typed into the edit panel, stores broken by
// other tools, and a full list. Each case checks the message shown, the registry through
// reg.exe (nothing lost, nothing written where the program must not write), and that the
// program still works afterwards.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditPanelDriver.h"
#include "ExpectedBox.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "UnicodeText.h"
#include "WindowDriver.h"
#include "support/TestTime.h"

namespace {

constexpr int kMaxEntries = 32767;

std::string Line(const Entry& e) { return e.description + " (" + e.path + ")"; }
std::string EntryKey(int i) { return "FilePaths\\mdb" + std::to_string(i); }

// A path of exactly that many characters.
std::string PathOfLength(size_t length) {
    std::string path = "C:\\long\\";
    while (path.size() < length) path += "abcdefghi\\";
    path.resize(length - 4);
    return path + ".mdb";
}

ExpectedBox ErrorReport(const std::string& numberAndDescription) {
    return {"Quorlin", "Error #: (" + numberAndDescription, {IDOK}, BoxIcon::Stop};
}

class BadInputTest : public RunningTest {
protected:
    // Starts the program on the store as it is; a box shown while the list loads is read into
    // *box and answered, and then the window must come.
    void Launch(MessageBoxView* box = nullptr, DWORD timeoutMs = WindowDriver::kTimeoutMs) {
        quorlin.emplace();
        HWND shown = nullptr;
        WindowDriver::WaitUntil(
            [&] {
                shown = quorlin->VisibleWindow("#32770");
                return shown || quorlin->VisibleWindow("QuorlinMain");
            },
            timeoutMs);
        if (shown) {
            if (box) *box = UnicodeText::ReadMessageBox(shown);
            ASSERT_TRUE(quorlin->Answer(shown, IDOK));
        }
        mainWindow = quorlin->WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr) << quorlin->DescribeWindows();
        ASSERT_TRUE(NotificationArea::WaitForIcons(1));
    }

    std::vector<std::string> Lines() const {
        return UnicodeText::ListLines(MainWindow::List(mainWindow));
    }

    // Adds through the edit panel; the box it ended with instead of a reload, if any.
    HWND Add(const Entry& e, DWORD timeoutMs = WindowDriver::kTimeoutMs) {
        EditPanel::Fill(mainWindow, e.path, e.description);
        const MessageBoxView asked = EditPanel::Confirm(*quorlin, mainWindow, "&Add");
        EXPECT_EQ(asked.text,
                  "Are you sure you want to add the file\r\n'" + e.path + "'\r\nto the Quorlin?");
        HWND box = nullptr;
        EditPanel::Finished(*quorlin, mainWindow, &box, timeoutMs);
        return box;
    }

    HWND Delete(int line) {
        MainWindow::SelectLine(mainWindow, line);
        EditPanel::Confirm(*quorlin, mainWindow, "&Delete");
        HWND box = nullptr;
        EditPanel::Finished(*quorlin, mainWindow, &box);
        return box;
    }
};

// Texts typed into the edit panel that must be stored, shown and moved exactly as typed.
struct TypedEntry {
    const char* name;
    Entry entry;
    const char* type;  // as reg.exe shows the stored path
};

TEST_F(BadInputTest, OddTextsAreStoredShownAndMovedExactlyAsTyped) {
    const std::vector<TypedEntry> cases = {
        {"empty description", {"", "C:\\x.mdb"}, "REG_SZ"},
        {"parentheses in the description", {"Orders (old)", "C:\\db\\orders.mdb"}, "REG_SZ"},
        {"percent in the path", {"Temp", "%TEMP%\\orders.mdb"}, "REG_EXPAND_SZ"},
        {"path of 250 characters", {"250", PathOfLength(250)}, "REG_SZ"},
        {"path of 260 characters", {"260", PathOfLength(260)}, "REG_SZ"},
        {"path of 1,000 characters", {"1000", PathOfLength(1000)}, "REG_SZ"},
        {"path of 32,000 characters", {"32000", PathOfLength(32000)}, "REG_SZ"},
        {"outside the ANSI code page", {"Отчёт – 日本", "C:\\Данные\\Ωmega.mdb"}, "REG_SZ"},
    };
    Start({});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EditPanel::Open(mainWindow));
    auto stored = [](const TypedEntry& c) {
        return std::map<std::string, RegValue>{{"Name", {c.type, c.entry.path}},
                                               {"Desc", {"REG_SZ", c.entry.description}}};
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        HWND box = Add(cases[i].entry);
        ASSERT_EQ(box, nullptr) << UnicodeText::ReadMessageBox(box).text;
        RegTree tree = UnicodeReg::Query(kStore);
        EXPECT_EQ(tree.keys[EntryKey(int(i))], stored(cases[i]));
        EXPECT_EQ(tree.keys["AppInfo"]["mdbCount"], (RegValue{"REG_SZ", std::to_string(i + 1)}));
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), i + 1);
        EXPECT_EQ(lines[i], Line(cases[i].entry));
    }
    // The "%" path comes back unexpanded into the field.
    MainWindow::SelectLine(mainWindow, 2);
    EXPECT_EQ(UnicodeText::Text(EditPanel::PathField(mainWindow)), "%TEMP%\\orders.mdb");

    // Deleting the first entry moves every other one down whole, "(" in a description too.
    ASSERT_EQ(Delete(0), nullptr);
    RegTree tree = UnicodeReg::Query(kStore);
    for (size_t i = 1; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(tree.keys[EntryKey(int(i - 1))], stored(cases[i]));
    }
    EXPECT_EQ(tree.keys.count(EntryKey(int(cases.size() - 1))), 0u);
    EXPECT_EQ(tree.keys["AppInfo"]["mdbCount"], (RegValue{"REG_SZ", std::to_string(cases.size() - 1)}));
}

enum class Change { AddNew, DeleteFirst, RepairLast };

// A store that another tool left broken: what the start shows, and what a change then does.
struct BrokenStore {
    const char* name;
    std::function<void()> write;            // after two good entries A and B
    std::string startBox;                   // "" when the start shows none
    std::vector<std::string> lines;         // the list after the start
    Change change;                          // the change tried next
    std::string actBox;                     // "" when the change goes through
    std::vector<std::string> linesAfter = {};  // the list after a change that went through
};

void PrintTo(const BrokenStore& c, std::ostream* os) { *os << c.name; }

const Entry kA{"A", "C:\\a.mdb"};
const Entry kB{"B", "C:\\b.mdb"};
const Entry kC{"C", "C:\\c.mdb"};
const Entry kD{"D", "C:\\d.mdb"};
const Entry kNew{"New", "C:\\new.mdb"};

void Count(const std::string& type, const std::string& data) {
    UnicodeReg::Add(kAppInfo, "mdbCount", type, data);
}

class BrokenStoreTest : public BadInputTest, public testing::WithParamInterface<BrokenStore> {
protected:
    HWND Try(Change change) {
        switch (change) {
        case Change::AddNew: return Add(kNew);
        case Change::DeleteFirst: return Delete(0);
        case Change::RepairLast: {
            // The line's empty path goes into the field; the user types the right one.
            MainWindow::SelectLine(mainWindow, int(Lines().size()) - 1);
            UnicodeText::SetText(EditPanel::PathField(mainWindow), kB.path);
            EditPanel::Confirm(*quorlin, mainWindow, "&Save");
            HWND box = nullptr;
            EditPanel::Finished(*quorlin, mainWindow, &box);
            return box;
        }
        }
        return nullptr;
    }
};

TEST_P(BrokenStoreTest, ShowsWhatIsWrongLosesNothingAndStaysUsable) {
    const BrokenStore& c = GetParam();
    WriteEntries({kA, kB});
    c.write();
    const RegTree before = UnicodeReg::Query(kStore);

    MessageBoxView atStart;
    Launch(&atStart);
    if (HasFatalFailure()) return;
    EXPECT_EQ(atStart.text, c.startBox);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(UnicodeReg::Query(kStore), before) << "a start writes nothing";

    ASSERT_TRUE(EditPanel::Open(mainWindow));
    HWND box = Try(c.change);
    if (c.actBox.empty()) {
        ASSERT_EQ(box, nullptr) << UnicodeText::ReadMessageBox(box).text;
    } else {
        ASSERT_NE(box, nullptr) << "no message";
        ExpectMessageBox(box, ErrorReport(c.actBox));
        ASSERT_TRUE(quorlin->Answer(box, IDOK));
    }
    EXPECT_EQ(Lines(), c.actBox.empty() ? c.linesAfter : c.lines);
    RegTree after = UnicodeReg::Query(kStore);
    if (!c.actBox.empty()) {
        EXPECT_EQ(after, before) << "nothing written";
    }
    EXPECT_EQ(after.keys[EntryKey(0)],
              (std::map<std::string, RegValue>{{"Name", {"REG_SZ", kA.path}},
                                               {"Desc", {"REG_SZ", kA.description}}}));

    // Still usable: the window answers and ends as a user ends it.
    MainWindow::ClickButton(mainWindow, "E&xit");
    ExpectEndsNormally(*quorlin);
}

const std::string kTypeMismatch = "13)\r\nType mismatch";
const std::string kOverflow = "6)\r\nOverflow";
const std::string kNotRead =
    "-2147220733)\r\nThe list could not be read from the registry, so it was not changed.";

INSTANTIATE_TEST_SUITE_P(
    Stores, BrokenStoreTest,
    testing::Values(
        BrokenStore{"CountNotANumber", [] { Count("REG_SZ", "abc"); }, "Error #: (" + kTypeMismatch,
                    {}, Change::AddNew, kTypeMismatch},
        BrokenStore{"CountEmpty", [] { Count("REG_SZ", ""); }, "Error #: (" + kTypeMismatch, {},
                    Change::AddNew, kTypeMismatch},
        BrokenStore{"CountTooLarge", [] { Count("REG_SZ", "99999"); }, "Error #: (" + kOverflow, {},
                    Change::AddNew, kOverflow},
        BrokenStore{"CountNegative", [] { Count("REG_SZ", "-1"); }, "", {},
                    Change::AddNew, kNotRead},
        BrokenStore{"CountAsNumberValue", [] { Count("REG_DWORD", "2"); }, "",
                    {Line(kA), Line(kB)}, Change::AddNew, "",
                    {Line(kA), Line(kB), Line(kNew)}},
        // The list shows the entry before a missing one again, as it reads them; a Delete that
        // would move entries down over the gap is refused.
        BrokenStore{"EntryKeyMissingInTheMiddle",
                    [] {
                        WriteEntries({kA, {"Gone", "C:\\gone.mdb"}, kB});
                        RegTool::Delete(kFilePaths + "\\mdb1");
                    },
                    "", {Line(kA), Line(kA), Line(kB)}, Change::DeleteFirst, kNotRead},
        // An entry further down that cannot be moved as it is stored: the Delete reads every
        // entry it moves before it writes, so it changes nothing, and says so.
        BrokenStore{"DescriptionANumberFurtherDown",
                    [] {
                        WriteEntries({kA, kB, kC, kD});
                        UnicodeReg::Add(kFilePaths + "\\mdb2", "Desc", "REG_DWORD", "7");
                    },
                    "", {Line(kA), Line(kB), "7 (" + kC.path + ")", Line(kD)}, Change::DeleteFirst,
                    kNotRead},
        BrokenStore{"EntryKeyMissingFurtherDown",
                    [] {
                        WriteEntries({kA, kB, kC, kD});
                        RegTool::Delete(kFilePaths + "\\mdb2");
                    },
                    "", {Line(kA), Line(kB), Line(kB), Line(kD)}, Change::DeleteFirst, kNotRead},
        BrokenStore{"NameOfTheWrongType",
                    [] { UnicodeReg::Add(kFilePaths + "\\mdb1", "Name", "REG_BINARY", "0102"); },
                    "", {Line(kA), "B ()"}, Change::RepairLast, "", {Line(kA), Line(kB)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The biggest list the store can hold: it loads, and an Add is refused without a write.
TEST_F(BadInputTest, AFullListLoadsAndRefusesAnAddWithoutWriting) {
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
    for (int i = 0; i < kMaxEntries; ++i) {
        reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\FilePaths\\mdb" + std::to_string(i) +
               "]\r\n\"Name\"=\"C:\\\\db\\\\" + std::to_string(i) + ".mdb\"\r\n\"Desc\"=\"Entry " +
               std::to_string(i) + "\"\r\n\r\n";
    }
    reg += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\AppInfo]\r\n\"mdbCount\"=\"32767\"\r\n";
    ASSERT_TRUE(UnicodeReg::Import(reg));

    // Loading the list and the refused Add take time in proportion to its entries.
    const DWORD kLongMs = TestTime::ForItems(kMaxEntries, WindowDriver::kTimeoutMs, 3);
    MessageBoxView atStart;
    Launch(&atStart, kLongMs);
    if (HasFatalFailure()) return;
    EXPECT_EQ(atStart.text, "");
    HWND list = MainWindow::List(mainWindow);
    // The window may show while the list is still being filled.
    EXPECT_TRUE(WindowDriver::WaitUntil(
        [&] { return WindowDriver::Send(list, LB_GETCOUNT, 0, 0) == kMaxEntries; }, kLongMs));
    ASSERT_TRUE(EditPanel::Open(mainWindow));

    HWND box = Add(kNew, kLongMs);
    ASSERT_NE(box, nullptr) << "no message";
    ExpectMessageBox(box,
                     ErrorReport("-2147220734)\r\nThe list is full: it cannot hold more than 32767 entries."));
    ASSERT_TRUE(quorlin->Answer(box, IDOK));
    RegTree tree = UnicodeReg::Query(kAppInfo);
    EXPECT_EQ(tree.keys[""]["mdbCount"], (RegValue{"REG_SZ", "32767"}));
    EXPECT_EQ(UnicodeReg::Run({"query", kFilePaths + "\\mdb32767"}), 1) << "no entry written";

    // Still usable: the last line fills the fields.
    MainWindow::SelectLine(mainWindow, kMaxEntries - 1);
    EXPECT_EQ(UnicodeText::Text(EditPanel::PathField(mainWindow)), "C:\\db\\32766.mdb");
    EXPECT_EQ(UnicodeText::Text(EditPanel::DescriptionField(mainWindow)), "Entry 32766");
}

}  // namespace

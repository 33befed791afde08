// Text beyond the machine's ANSI code page: entries in several scripts shown, run and changed
// through the real program, with the registry read back through reg.exe.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditPanelDriver.h"
#include "Keyboard.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "TestFolder.h"
#include "UnicodeText.h"
#include "WindowDriver.h"
#include "XMouse.h"

namespace {

const std::string kFolder = "C:\\quorlin-text";
const std::string kRuns = kFolder + "\\runs.log";
const std::string kOpener = kFolder + "\\opener.exe";
// Cyrillic, Greek, CJK and an en dash: none of them is in the machine's ANSI code page.
const std::string kDocument = kFolder + "\\Журнал Ωμέγα 日本語 – 1.qtxt";
const std::string kDescription = "Отчёт Ωmega 日本語 – draft";
const std::string kDocumentClass = "HKCR\\.qtxt";
const std::string kDocumentType = "HKCR\\QuorlinText.Document";

std::string Line(const Entry& e) { return e.description + " (" + e.path + ")"; }

RegValue Sz(const std::string& text) { return {"REG_SZ", text}; }

// The values of one entry key, as reg.exe shows them.
std::map<std::string, RegValue> Stored(const Entry& e) {
    return {{"Name", Sz(e.path)}, {"Desc", Sz(e.description)}};
}

class TextTest : public RunningTest {
public:
    static void SetUpTestSuite() {
        const std::string recorder = DriverOption("--recorder=");
        ASSERT_FALSE(recorder.empty()) << "no --recorder=PATH given";
        CreateDirectoryA(kFolder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(recorder.c_str(), kOpener.c_str(), FALSE));
        ASSERT_TRUE(UnicodeText::CreateTextFile(kDocument, "document"));
        UnicodeReg::Add(kDocumentClass, "", "REG_SZ", "QuorlinText.Document");
        UnicodeReg::Add(kDocumentType + "\\shell\\open\\command", "", "REG_SZ",
                        "\"" + kOpener + "\" \"%1\"");
        SetEnvironmentVariableA("QUORLIN_E2E_RUNS", kRuns.c_str());
    }

    static void TearDownTestSuite() {
        UnicodeReg::Run({"delete", kDocumentClass, "/f"});
        UnicodeReg::Run({"delete", kDocumentType, "/f"});
        DeleteTree(UnicodeText::Wide(kFolder));
    }

protected:
    void SetUp() override {
        RunningTest::SetUp();
        DeleteFileA(kRuns.c_str());
    }

    // As RunningTest::Start, with the entries written in UTF-16 by reg.exe.
    void StartWith(const std::vector<Entry>& entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string key = kFilePaths + "\\mdb" + std::to_string(i);
            UnicodeReg::Add(key, "Name", "REG_SZ", entries[i].path);
            UnicodeReg::Add(key, "Desc", "REG_SZ", entries[i].description);
        }
        UnicodeReg::Add(kAppInfo, "mdbCount", "REG_SZ", std::to_string(entries.size()));
        quorlin.emplace();
        mainWindow = quorlin->WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr) << quorlin->DescribeWindows();
        ASSERT_TRUE(NotificationArea::WaitForIcons(1));
    }

    std::vector<std::string> Lines() const { return UnicodeText::ListLines(MainWindow::List(mainWindow)); }

    // The entry keys below FilePaths and the count, as reg.exe shows them.
    RegTree StoredEntries() const { return UnicodeReg::Query(kStore); }

    // A click into the field, then the text typed there as an input method types it.
    void TypeInto(HWND field, const std::string& text) {
        RECT r{};
        GetClientRect(field, &r);
        POINT at{4, r.bottom / 2};  // before any text it holds
        ClientToScreen(field, &at);
        ASSERT_TRUE(XMouse::Click(field, at, XMouse::Left));
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == field; }))
            << "the field did not take the focus";
        const std::string before = UnicodeText::Text(field);
        ASSERT_TRUE(Keyboard::TypeText(field, UnicodeText::Wide(text)));
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return UnicodeText::Text(field) == text + before; }))
            << "the field holds \"" << UnicodeText::Text(field) << '"';
    }
};

TEST_F(TextTest, AnEntryInSeveralScriptsShowsAsWrittenAndRuns) {
    const Entry entry{kDescription, kDocument};
    // In UTF-8 this description takes more bytes than the longest value of its key takes in
    // UTF-16, the size the registry reports for it.
    const Entry wide{"日本語の報告書類一覧表です", "C:\\x.mdb"};
    StartWith({entry, wide, {"Plain", "C:\\plain.mdb"}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line(entry), Line(wide), "Plain (C:\\plain.mdb)"}));

    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");
    ASSERT_TRUE(WindowDriver::WaitUntil([&] {
        return !IsWindowVisible(mainWindow) || quorlin->VisibleWindow("#32770");
    }));
    ASSERT_EQ(quorlin->VisibleWindow("#32770"), nullptr)
        << UnicodeText::ReadMessageBox(quorlin->VisibleWindow("#32770")).text;
    // The shell found the file by its name and gave it, whole, to the program registered for it.
    WindowDriver::WaitUntil([&] { return !UnicodeText::ReadLines(kRuns).empty(); });
    EXPECT_EQ(UnicodeText::ReadLines(kRuns),
              std::vector<std::string>{"1 \"" + kOpener + "\" \"" + kDocument + "\""});
}

TEST_F(TextTest, AddSaveAndDeleteStoreTheCharactersUnchanged) {
    const Entry plain{"Plain", "C:\\plain.mdb"};
    StartWith({plain});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EditPanel::Open(mainWindow));

    // The browse button's dots are Wingdings' code 158, not text of the code page.
    HWND browse = WindowDriver::FindChild(mainWindow, "Button", nullptr);
    for (HWND b : WindowDriver::Children(mainWindow, "Button"))
        if (UnicodeText::Text(b) == "\uF09E\uF09E\uF09E") browse = b;
    EXPECT_EQ(UnicodeText::Text(browse), "\uF09E\uF09E\uF09E");
    if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS"))
        WindowDriver::SaveScreenshot(mainWindow, std::string(artifacts) + "\\edit-panel-text.bmp");

    const Entry added{"Διάλογος – 報告", "C:\\Данные\\Ωmega – 日本.mdb"};
    EditPanel::Fill(mainWindow, added.path, added.description);
    const MessageBoxView asked = EditPanel::Confirm(*quorlin, mainWindow, "&Add");
    EXPECT_EQ(asked.text,
              "Are you sure you want to add the file\r\n'" + added.path + "'\r\nto the Quorlin?");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line(plain), Line(added)}));
    RegTree tree = StoredEntries();
    EXPECT_EQ(tree.keys["FilePaths\\mdb1"], Stored(added));
    EXPECT_EQ(tree.keys["AppInfo"]["mdbCount"], Sz("2"));

    // The line splits back into the same characters.
    MainWindow::SelectLine(mainWindow, 1);
    EXPECT_EQ(UnicodeText::Text(EditPanel::PathField(mainWindow)), added.path);
    EXPECT_EQ(UnicodeText::Text(EditPanel::DescriptionField(mainWindow)), added.description);

    const Entry saved{"Ελληνικά – Русский", "C:\\Папка\\日本語のファイル – final.mdb"};
    EditPanel::Fill(mainWindow, saved.path, saved.description);
    EditPanel::Confirm(*quorlin, mainWindow, "&Save");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    tree = StoredEntries();
    EXPECT_EQ(tree.keys["FilePaths\\mdb1"], Stored(saved));
    EXPECT_EQ(tree.keys["FilePaths\\mdb0"], Stored(plain));

    // Deleting the first entry moves the other one down unchanged.
    MainWindow::SelectLine(mainWindow, 0);
    EditPanel::Confirm(*quorlin, mainWindow, "&Delete");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    tree = StoredEntries();
    EXPECT_EQ(tree.keys["FilePaths\\mdb0"], Stored(saved));
    EXPECT_EQ(tree.keys.count("FilePaths\\mdb1"), 0u);
    EXPECT_EQ(tree.keys["AppInfo"]["mdbCount"], Sz("1"));
    EXPECT_EQ(Lines(), std::vector<std::string>{Line(saved)});
}

// Typed with real Unicode key input: Cyrillic, CJK, Arabic, an emoji (two key presses, its two
// surrogates) and letters with combining accents, through Add and Save, into the store and back
// into the line.
TEST_F(TextTest, TextTypedInAnyScriptIsStoredWholeThroughAddAndSave) {
    const Entry plain{"Plain", "C:\\plain.mdb"};
    StartWith({plain});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EditPanel::Open(mainWindow));

    const Entry added{"Отчёт 東京 تقرير 😀 Zoe\u0308", "C:\\Данные\\報告 😀.mdb"};
    TypeInto(EditPanel::PathField(mainWindow), added.path);
    TypeInto(EditPanel::DescriptionField(mainWindow), added.description);
    if (HasFatalFailure()) return;
    const MessageBoxView asked = EditPanel::Confirm(*quorlin, mainWindow, "&Add");
    EXPECT_EQ(asked.text,
              "Are you sure you want to add the file\r\n'" + added.path + "'\r\nto the Quorlin?");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line(plain), Line(added)}));
    EXPECT_EQ(StoredEntries().keys["FilePaths\\mdb1"], Stored(added));

    MainWindow::SelectLine(mainWindow, 1);
    HWND description = EditPanel::DescriptionField(mainWindow);
    EXPECT_EQ(UnicodeText::Text(description), added.description);
    UnicodeText::SetText(description, "");
    const Entry saved{"Ελληνικά 한국어 🎉 cafe\u0301", added.path};
    TypeInto(description, saved.description);
    if (HasFatalFailure()) return;
    EditPanel::Confirm(*quorlin, mainWindow, "&Save");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    EXPECT_EQ(Lines(), (std::vector<std::string>{Line(plain), Line(saved)}));
    const RegTree tree = StoredEntries();
    EXPECT_EQ(tree.keys.at("FilePaths\\mdb1"), Stored(saved));
    EXPECT_EQ(tree.keys.at("FilePaths\\mdb0"), Stored(plain));
}

// Type to find with real Unicode key input: a letter of any script, in either case, selects
// the first line whose description starts with it; an emoji comes as two key presses.
TEST_F(TextTest, TypingOnTheListFindsADescriptionInAnyScript) {
    StartWith({{"Ärger im Büro", "C:\\a.mdb"},
               {"Émile Zola", "C:\\e.mdb"},
               {"Борис Годунов", "C:\\b.mdb"},
               {"東京 office", "C:\\t.mdb"},
               {"😀 smile", "C:\\s.mdb"}});
    if (HasFatalFailure()) return;
    MainWindow::ClickLine(mainWindow, 0);  // the list has the focus
    if (HasFatalFailure()) return;
    const struct {
        const char* typed;
        int line;
    } batches[] = {{"Б", 2}, {"é", 1}, {"東", 3}, {"😀", 4}, {"ä", 0}, {"борис г", 2}, {"ÉM", 1}};
    for (const auto& batch : batches) {
        Sleep(1200);  // past the second in which typed letters join
        ASSERT_TRUE(Keyboard::TypeText(mainWindow, UnicodeText::Wide(batch.typed)));
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return MainWindow::SelectedLine(mainWindow) == batch.line; }))
            << batch.typed << ": line " << MainWindow::SelectedLine(mainWindow) << " is selected";
    }
}

}  // namespace

// The administrator's edit panel of the real program, worked as an administrator works it:
// the hidden key sequence typed on the keyboard, Modify, clicks on the list, the system's
// file-open dialog, and the changes, each checked in the registry with reg.exe.
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedBox.h"
#include "FileOpenDialog.h"
#include "Keyboard.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "ScreenDensity.h"
#include "TestFolder.h"
#include "WindowDriver.h"
#include "support/TestTime.h"

namespace {

using Keyboard::Stroke;
using WindowDriver::FindChild;

const std::string kFolder = "C:\\quorlin-panel-e2e";
const std::string kDatabase = kFolder + "\\Orders.mdb";
const std::string kTool = kFolder + "\\tool.exe";  // a copy of the recorder

const std::vector<Entry> kThree = {
    {"A", "C:\\db\\a.mdb"}, {"B", "C:\\db\\b.mdb"}, {"C", "C:\\db\\c.mdb"}};

const std::vector<Stroke> kSequence = {{'J', {VK_CONTROL, VK_SHIFT}}, {'4'}};

const char* const kBrowseTitle = "Please select a new file to include in the Quorlin";

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The store as reg.exe lists it when it holds these entries.
RegTree StoreOf(const std::vector<Entry>& entries) {
    RegTree tree;
    tree.found = true;
    tree.keys[""] = {};
    tree.keys["AppInfo"] = {{"mdbCount", {"REG_SZ", std::to_string(entries.size())}}};
    tree.keys["FilePaths"] = {};
    for (size_t i = 0; i < entries.size(); ++i)
        tree.keys["FilePaths\\mdb" + std::to_string(i)] = {
            {"Name", {"REG_SZ", entries[i].path}}, {"Desc", {"REG_SZ", entries[i].description}}};
    return tree;
}

std::vector<std::string> LinesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> lines;
    for (const Entry& e : entries) lines.push_back(e.description + " (" + e.path + ")");
    return lines;
}

// A text box's text, asked for in UTF-16 as the list's lines are.
std::string EditText(HWND edit) {
    wchar_t wide[1024] = L"";
    DWORD_PTR length = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                        TestTime::Scaled(WindowDriver::kTimeoutMs), &length);
    char text[3072] = "";
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, int(length), text, sizeof text - 1, nullptr,
                                      nullptr);
    return std::string(text, size_t(n > 0 ? n : 0));
}

void SetEditText(HWND edit, const std::string& text) {
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                        SMTO_ABORTIFHUNG, TestTime::Scaled(WindowDriver::kTimeoutMs), nullptr);
}

using Fields = std::pair<std::string, std::string>;  // path, description

class EditPanelTest : public RunningTest {
public:
    static void SetUpTestSuite() {
        CreateDirectoryA(kFolder.c_str(), nullptr);
        HANDLE file = CreateFileA(kDatabase.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << kDatabase;
        CloseHandle(file);
        const std::string recorder = DriverOption("--recorder=");
        ASSERT_TRUE(CopyFileA(recorder.c_str(), kTool.c_str(), FALSE)) << kTool;
    }
    static void TearDownTestSuite() {
        DeleteTree(kFolder);
    }

protected:
    void Start(const std::vector<Entry>& entries, const std::string& currentDirectory = "") {
        RunningTest::Start(entries, currentDirectory);
        if (HasFatalFailure()) return;
        FindControls();
    }
    void FindControls() {
        modify = Button("&Modify >>");
        ASSERT_NE(modify, nullptr);
        std::vector<HWND> edits = WindowDriver::Children(mainWindow, "Edit");
        ASSERT_EQ(edits.size(), 2u);
        // The path's box is the upper one.
        RECT a, b;
        GetWindowRect(edits[0], &a);
        GetWindowRect(edits[1], &b);
        if (a.top > b.top) std::swap(edits[0], edits[1]);
        filePath = edits[0];
        description = edits[1];
    }
    void StartExpanded(const std::vector<Entry>& entries, const std::string& currentDirectory = "") {
        Start(entries, currentDirectory);
        if (HasFatalFailure()) return;
        Expand();
    }
    void Expand() {
        Unlock();
        ClickModify();
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return OuterHeight() == ExpandedHeight(); }))
            << "height " << OuterHeight();
    }

    HWND Button(const char* caption) const { return FindChild(mainWindow, "Button", caption); }
    // The browse button, known by its place: its caption is three symbol-font characters.
    HWND BrowseButton() const {
        const int dpi = ScreenDpi();
        const POINT place{MulDiv(75 + 4275, dpi, 1440), MulDiv(3825 + 450, dpi, 1440)};
        for (HWND button : WindowDriver::Children(mainWindow, "Button")) {
            RECT r;
            GetWindowRect(button, &r);
            MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&r), 2);
            if (std::abs(r.left - place.x) <= 1 && std::abs(r.top - place.y) <= 1) return button;
        }
        return nullptr;
    }
    void PressBrowse() {
        HWND browse = BrowseButton();
        ASSERT_NE(browse, nullptr);
        ASSERT_TRUE(WindowDriver::MouseClick(browse));
    }
    bool Enabled(const char* caption) const { return IsWindowEnabled(Button(caption)) != FALSE; }
    int OuterHeight() const {
        RECT r;
        GetWindowRect(mainWindow, &r);
        return r.bottom - r.top;
    }
    // The Y of the invisible line at the panel's bottom, 6300 twips, in pixels.
    static int ExpandedHeight() { return MulDiv(6300, ScreenDpi(), 1440); }

    void Unlock() {
        ASSERT_TRUE(Keyboard::Type(mainWindow, kSequence));
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return IsWindowEnabled(modify) != FALSE; }))
            << "the key sequence did not enable Modify";
    }
    void ClickModify() { ASSERT_TRUE(WindowDriver::MouseClick(modify)); }
    void Press(const char* caption) {
        HWND button = Button(caption);
        ASSERT_NE(button, nullptr) << caption;
        ASSERT_TRUE(WindowDriver::MouseClick(button)) << caption;
    }
    // Add is enabled only by a file chosen in the dialog.
    void ChooseTheDatabase() {
        PressBrowse();
        if (HasFatalFailure()) return;
        HWND dialog = quorlin->WaitForWindow("#32770");
        ASSERT_NE(dialog, nullptr) << quorlin->DescribeWindows();
        FileOpenDialog::Read(dialog);
        ASSERT_TRUE(FileOpenDialog::Open(dialog, kDatabase));
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Enabled("&Add"); }));
    }
    void ClickLine(int index) { MainWindow::ClickLine(mainWindow, index); }
    int Selected() const { return MainWindow::SelectedLine(mainWindow); }
    std::vector<std::string> Lines() const {
        return WindowDriver::ListLines(MainWindow::List(mainWindow));
    }
    Fields FieldTexts() const { return {EditText(filePath), EditText(description)}; }
    void SetFields(const Fields& fields) {
        SetEditText(filePath, fields.first);
        SetEditText(description, fields.second);
    }
    struct States {
        bool add, save, del;
        bool operator==(const States&) const = default;
    };
    States ButtonStates() const { return {Enabled("&Add"), Enabled("&Save"), Enabled("&Delete")}; }

    // The next box: checked, then answered.
    void ExpectBox(const ExpectedBox& expected, int answer) {
        HWND box = quorlin->WaitForMessageBox();
        ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
        ExpectMessageBox(box, expected);
        ASSERT_TRUE(quorlin->Answer(box, answer));
    }
    // No box comes up, for as long as one would take to.
    void ExpectNoBox() {
        Sleep(500);
        EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();
    }

    void SaveScreenshot(const std::string& name) {
        if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS")) {
            const std::string path = std::string("Z:") + artifacts + "/" + name;
            EXPECT_TRUE(WindowDriver::SaveScreenshot(mainWindow, path)) << path;
        }
    }

    HWND modify = nullptr;
    HWND filePath = nullptr;
    HWND description = nullptr;
};

// The keys are typed while the list has the focus; each attempt starts on the first line and
// ends with End, which selects the last line once the list has handled every key before it
// (a letter would join the attempt's characters in the list's type-to-find).
TEST_F(EditPanelTest, TheKeySequenceEnablesModifyWhateverHasTheFocusAndOnlyAsTyped) {
    Start({{"A", "C:\\db\\a.mdb"}, {"4th", "C:\\db\\4.mdb"}, {"C", "C:\\db\\c.mdb"}});
    if (HasFatalFailure()) return;
    ClickLine(0);
    HWND list = MainWindow::List(mainWindow);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == list; }))
        << "the focus is not in the list";

    const struct {
        const char* name;
        std::vector<Stroke> strokes;
    } refused[] = {
        {"with Alt held", {{'J', {VK_CONTROL, VK_SHIFT, VK_MENU}}, {'4'}}},
        {"another key between", {{'J', {VK_CONTROL, VK_SHIFT}}, {'K'}, {'4'}}},
        {"a modifier between", {{'J', {VK_CONTROL, VK_SHIFT}}, {VK_SHIFT}, {'4'}}},
        {"the keypad's 4", {{'J', {VK_CONTROL, VK_SHIFT}}, {VK_NUMPAD4}}},
        {"Ctrl+J", {{'J', {VK_CONTROL}}, {'4'}}},
    };
    for (const auto& attempt : refused) {
        MainWindow::SelectLine(mainWindow, 0);
        std::vector<Stroke> strokes = attempt.strokes;
        strokes.push_back({VK_END});
        ASSERT_TRUE(Keyboard::Type(mainWindow, strokes)) << attempt.name;
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Selected() == 2; }))
            << attempt.name << ": the keys never reached the list";
        EXPECT_FALSE(IsWindowEnabled(modify)) << attempt.name;
    }

    MainWindow::SelectLine(mainWindow, 0);
    // Past the second in which typed characters join, so that the "4" starts a text of its own.
    Sleep(1200);
    ASSERT_TRUE(Keyboard::Type(mainWindow, kSequence));
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return IsWindowEnabled(modify) != FALSE; }));
    // The keys are not taken away from the list: its "4" selects the line that starts with it.
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return Selected() == 1; })) << Selected();
    EXPECT_EQ(Keyboard::Focus(mainWindow), list);
    EXPECT_EQ(WindowDriver::Text(modify), "&Modify >>") << "the sequence must not expand";
}

// Shown or not, the edit panel's controls keep their enabled states; while the window is short
// they are out of the keyboard's reach (nothing out of sight takes the focus, and their access
// keys ask nothing), and once the panel is shown they are reached as any other.
TEST_F(EditPanelTest, TheKeyboardReachesThePanelOnlyWhileItIsShown) {
    Start(kThree);
    if (HasFatalFailure()) return;
    HWND list = MainWindow::List(mainWindow);
    const ExpectedBox uninstallQuestion{
        "Please confirm",
        "Are you sure you want to uninstall the application?\r\n\r\n"
        "The Quorlin will automatically delete all entries in the registry and quit.",
        {IDYES, IDNO}, BoxIcon::Exclamation};
    // Tab from the list until the focus is back on it; each press must move the focus.
    auto tabCycle = [&] {
        std::vector<HWND> seen{Keyboard::Focus(mainWindow)};
        for (int i = 0; i < 12; ++i) {
            EXPECT_TRUE(Keyboard::Type(mainWindow, {{VK_TAB}}));
            if (!WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) != seen.back(); })) {
                ADD_FAILURE() << "Tab did not move the focus from " << seen.back();
                break;
            }
            if (Keyboard::Focus(mainWindow) == seen.front()) break;
            seen.push_back(Keyboard::Focus(mainWindow));
        }
        return seen;
    };
    auto expectOutOfReach = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(Keyboard::Focus(mainWindow), list);
        EXPECT_EQ(tabCycle(), (std::vector<HWND>{list, Button("&About"), Button("E&xit"),
                                                 Button("&Run")}));
        for (WORD key : {'U', 'D', 'S'}) {
            ASSERT_TRUE(Keyboard::Type(mainWindow, {{key, {VK_MENU}}}));
            ExpectNoBox();
        }
        EXPECT_TRUE(quorlin->Running());
    };

    ClickLine(0);
    expectOutOfReach("before the key sequence");
    EXPECT_EQ(ButtonStates(), (States{false, false, false}));
    EXPECT_TRUE(Enabled("&Uninstall"));

    Unlock();
    ClickModify();
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return OuterHeight() == ExpandedHeight(); }));
    ClickLine(0);  // enables Save and Delete
    ASSERT_TRUE(Keyboard::Type(mainWindow, {{VK_TAB}}));
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == BrowseButton(); }))
        << "Tab from the list did not reach the browse button";
    ASSERT_TRUE(Keyboard::Type(mainWindow, {{'U', {VK_MENU}}}));
    ExpectBox(uninstallQuestion, IDNO);

    // Modify, clicked, has the focus when it collapses the panel and is disabled.
    const int collapsed = MulDiv(3750, ScreenDpi(), 1440);
    ClickModify();
    ASSERT_TRUE(WindowDriver::WaitUntil([&] {
        RECT client;
        GetClientRect(mainWindow, &client);
        return client.bottom == collapsed;
    }));
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == list; }))
        << "the focus went to " << Keyboard::Focus(mainWindow);
    expectOutOfReach("after the panel was shown");
    EXPECT_EQ(ButtonStates(), (States{false, true, true}));
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
}

TEST_F(EditPanelTest, ModifyShowsThePanelAndGivesBackTheSavedHeight) {
    Start(kThree);
    if (HasFatalFailure()) return;
    const int collapsed = OuterHeight();
    RECT client;
    GetClientRect(mainWindow, &client);
    const LONG panelTop = client.bottom;  // the edit panel starts below the first client area

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(IsWindowEnabled(modify)) << "Modify enabled without the sequence";
        Unlock();
        ClickModify();
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return OuterHeight() == ExpandedHeight(); }))
            << "height " << OuterHeight();
        EXPECT_EQ(WindowDriver::Text(modify), "<< &Modify");
        EXPECT_TRUE(IsWindowEnabled(modify));
        // The panel's buttons are inside the window now.
        GetClientRect(mainWindow, &client);
        RECT add;
        GetWindowRect(Button("&Add"), &add);
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&add), 2);
        EXPECT_GE(add.top, panelTop);
        EXPECT_LE(add.bottom, client.bottom);

        ClickModify();
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return OuterHeight() == collapsed; }))
            << "height " << OuterHeight() << ", was " << collapsed;
        EXPECT_EQ(WindowDriver::Text(modify), "&Modify >>");
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindowEnabled(modify); }));
    }
}

TEST_F(EditPanelTest, AListClickFillsTheFieldsOnlyWhileThePanelIsShown) {
    Start({{"A", "C:\\db\\a.mdb"}, {"Orders (old)", "C:\\db\\x.mdb"}});
    if (HasFatalFailure()) return;
    SetFields({"kept", "kept too"});
    ClickLine(1);
    ExpectNoBox();
    EXPECT_EQ(FieldTexts(), Fields("kept", "kept too"));
    EXPECT_EQ(ButtonStates(), (States{false, false, false}));

    Unlock();
    ClickModify();
    ClickLine(0);
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields("C:\\db\\a.mdb", "A"); }))
        << FieldTexts().first << " / " << FieldTexts().second;
    // A description with "(" comes whole, as stored.
    ClickLine(1);
    EXPECT_TRUE(WindowDriver::WaitUntil(
        [&] { return FieldTexts() == Fields("C:\\db\\x.mdb", "Orders (old)"); }))
        << FieldTexts().first << " / " << FieldTexts().second;
    EXPECT_EQ(ButtonStates(), (States{false, true, true}));
}

TEST_F(EditPanelTest, BrowseFillsTheFieldsFromTheSystemsOpenDialogAndCancelChangesNothing) {
    // The program stands in the folder of the database, where the dialog opens.
    StartExpanded(kThree, kFolder);
    if (HasFatalFailure()) return;
    ClickLine(0);  // enables Save and Delete
    ASSERT_EQ(ButtonStates(), (States{false, true, true}));

    PressBrowse();
    HWND dialog = quorlin->WaitForWindow("#32770");
    ASSERT_NE(dialog, nullptr) << quorlin->DescribeWindows();
    const FileOpenDialogView view = FileOpenDialog::Read(dialog);
    EXPECT_EQ(view.title, kBrowseTitle);
    EXPECT_EQ(view.filters, (std::vector<std::string>{"Access Databases (*.MDE, *.MDB, *.MDA)",
                                                      "All Files (*.*)"}));
    EXPECT_EQ(view.selectedFilter, 0);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), mainWindow) << "not modal to the main window";
    // A bare name is found in the folder the dialog opened in; typed in other letters, it
    // is described by its name as the folder spells it.
    ASSERT_TRUE(FileOpenDialog::Open(dialog, "orders.MDB")) << quorlin->DescribeWindows();
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !FieldTexts().first.empty(); }));
    EXPECT_TRUE(SamePath(FieldTexts().first, kDatabase)) << FieldTexts().first;
    EXPECT_EQ(FieldTexts().second, "Orders.mdb");
    EXPECT_EQ(ButtonStates(), (States{true, false, false}));

    const Fields chosen = FieldTexts();
    PressBrowse();
    dialog = quorlin->WaitForWindow("#32770");
    ASSERT_NE(dialog, nullptr) << quorlin->DescribeWindows();
    EXPECT_EQ(FileOpenDialog::Read(dialog).title, kBrowseTitle);
    ASSERT_TRUE(FileOpenDialog::Cancel(dialog));
    ExpectNoBox();
    EXPECT_EQ(FieldTexts(), chosen);
    EXPECT_EQ(ButtonStates(), (States{true, false, false}));
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
}

// After Browse has enabled Add, Add and About share Alt+A: the key moves the focus between
// them and presses neither, so that About stays in the keyboard's reach; Enter then presses
// the one focused. A key no other control shares (Alt+U) presses its button as before.
TEST_F(EditPanelTest, AnAccessKeyTwoButtonsShareMovesTheFocusBetweenThemAndPressesNeither) {
    StartExpanded(kThree, kFolder);
    if (HasFatalFailure()) return;
    ChooseTheDatabase();
    if (HasFatalFailure()) return;
    const HWND add = Button("&Add"), about = Button("&About");
    std::vector<HWND> focused;
    for (int i = 0; i < 3; ++i) {
        const HWND before = Keyboard::Focus(mainWindow);
        ASSERT_TRUE(Keyboard::Type(mainWindow, {{'A', {VK_MENU}}}));
        ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) != before; }))
            << "Alt+A did not move the focus from " << before;
        focused.push_back(Keyboard::Focus(mainWindow));
    }
    EXPECT_EQ(focused, (std::vector<HWND>{add, about, add}));
    ExpectNoBox();

    ASSERT_TRUE(Keyboard::Type(mainWindow, {{'A', {VK_MENU}}}));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == about; }));
    ASSERT_TRUE(Keyboard::Type(mainWindow, {{VK_RETURN}}));
    HWND aboutBox = quorlin->WaitForWindow("QuorlinAbout");
    ASSERT_NE(aboutBox, nullptr) << "Enter on About did not open it";
    WindowDriver::Click(FindChild(aboutBox, "Button", "OK"));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindow(aboutBox); }));

    ASSERT_TRUE(Keyboard::Type(mainWindow, {{'U', {VK_MENU}}}));
    ExpectBox({"Please confirm",
               "Are you sure you want to uninstall the application?\r\n\r\n"
               "The Quorlin will automatically delete all entries in the registry and quit.",
               {IDYES, IDNO}, BoxIcon::Exclamation},
              IDNO);
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
}

// The installer asks the program to end while the file dialog is up: the window that owns the
// dialog stays, and once the dialog is cancelled the program ends as its Exit would.
TEST_F(EditPanelTest, AnExitRequestWhileTheFileDialogIsUpWaitsForTheDialog) {
    StartExpanded(kThree, kFolder);
    if (HasFatalFailure()) return;
    PressBrowse();
    HWND dialog = quorlin->WaitForWindow("#32770");
    ASSERT_NE(dialog, nullptr) << quorlin->DescribeWindows();
    FileOpenDialog::Read(dialog);

    PostMessageA(mainWindow, RegisterWindowMessageA("Torvane.Quorlin.Exit"), 0, 0);
    Sleep(300);
    EXPECT_TRUE(quorlin->Running()) << "the program went under its dialog";
    EXPECT_TRUE(IsWindow(mainWindow));
    EXPECT_TRUE(IsWindowVisible(dialog)) << quorlin->DescribeWindows();

    ASSERT_TRUE(FileOpenDialog::Cancel(dialog));
    ExpectEndsNormally(*quorlin);
    EXPECT_TRUE(NotificationArea::WaitForIcons(0)) << "the icon stayed after the program ended";
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
}

struct Change {
    const char* button;
    int select;  // the line clicked first, -1 for none
    Fields typed;
    ExpectedBox question;
    std::vector<Entry> after;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.button; }

const Change kChanges[] = {
    {"&Add", -1, {"C:\\db\\new.mdb", "New"},
     {"Please confirm", "Are you sure you want to add the file\r\n'C:\\db\\new.mdb'\r\nto the Quorlin?",
      {IDYES, IDNO}, BoxIcon::Question},
     {kThree[0], kThree[1], kThree[2], {"New", "C:\\db\\new.mdb"}}},
    {"&Save", 1, {"C:\\db\\b2.mdb", "B2"},
     {"Please confirm",
      "Are you sure you want to change the information for the file\r\n'C:\\db\\b2.mdb' ?",
      {IDYES, IDNO}, BoxIcon::Question},
     {kThree[0], {"B2", "C:\\db\\b2.mdb"}, kThree[2]}},
    {"&Delete", 1, {"C:\\db\\b.mdb", "B"},
     {"Please confirm",
      "Are you sure you want to delete the file\r\n'C:\\db\\b.mdb'\r\nfrom the Quorlin?",
      {IDYES, IDNO}, BoxIcon::Exclamation},
     {kThree[0], kThree[2]}},
};

class ChangeTest : public EditPanelTest, public testing::WithParamInterface<Change> {
protected:
    void SetUpChange() {
        StartExpanded(kThree);
        if (HasFatalFailure()) return;
        if (std::string(GetParam().button) == "&Add") ChooseTheDatabase();
        if (GetParam().select >= 0) ClickLine(GetParam().select);
    }
};

TEST_P(ChangeTest, YesWritesTheChangeReloadsTheListAndEmptiesTheFields) {
    const Change& c = GetParam();
    SetUpChange();
    if (HasFatalFailure()) return;
    SetFields(c.typed);
    const States states = ButtonStates();
    Press(c.button);
    ExpectBox(c.question, IDYES);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields(); }))
        << FieldTexts().first << " / " << FieldTexts().second;
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(c.after));
    EXPECT_EQ(Lines(), LinesOf(c.after));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(ButtonStates(), states);
    EXPECT_EQ(OuterHeight(), ExpandedHeight());
    ExpectNoBox();
}

TEST_P(ChangeTest, NoOrAPathOfOnlyBlanksChangesNothingAndABlankPathAsksNothing) {
    const Change& c = GetParam();
    SetUpChange();
    if (HasFatalFailure()) return;
    SetFields(c.typed);
    Press(c.button);
    ExpectBox(c.question, IDNO);
    ExpectNoBox();
    EXPECT_EQ(FieldTexts(), c.typed);

    const Fields blank{"   ", c.typed.second};
    SetFields(blank);
    Press(c.button);
    ExpectNoBox();
    EXPECT_EQ(FieldTexts(), blank);
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
    EXPECT_EQ(Lines(), LinesOf(kThree));
    EXPECT_EQ(Selected(), c.select);
}

// Another administrator changed the entry after this window read the list. Add needs no
// check: it changes no entry that is there.
class ChangedElsewhereTest : public ChangeTest {
protected:
    // The change is made elsewhere after the line was clicked; Yes then writes nothing, and one
    // box says why, after the question, whatever the registry object would have shown.
    void ExpectChangedElsewhere(const std::function<void()>& elsewhere,
                                const std::vector<std::string>& lines) {
        const Change& c = GetParam();
        SetUpChange();
        if (HasFatalFailure()) return;
        SetFields(c.typed);
        elsewhere();
        const RegTree stored = RegTool::Query(kStore);
        Press(c.button);
        ExpectBox(c.question, IDYES);
        ExpectBox({"Quorlin", "The list was changed elsewhere and has been reloaded.", {IDOK},
                   BoxIcon::Information},
                  IDOK);
        ExpectNoBox();
        EXPECT_EQ(RegTool::Query(kStore), stored);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(FieldTexts(), c.typed);
    }
};

TEST_P(ChangedElsewhereTest, SaveAndDeleteReloadTheListInsteadOfWriting) {
    ExpectChangedElsewhere(
        [] { RegTool::Add(kFilePaths + "\\mdb1", "Name", "REG_SZ", "C:\\db\\elsewhere.mdb"); },
        {"A (C:\\db\\a.mdb)", "B (C:\\db\\elsewhere.mdb)", "C (C:\\db\\c.mdb)"});
}

// The registry object would show its box for the missing value while the store's lock is held,
// and again as the list is read.
TEST_P(ChangedElsewhereTest, ADescriptionRemovedElsewhereEndsInOneBox) {
    ExpectChangedElsewhere(
        [] { EXPECT_EQ(RegTool::Run({"delete", kFilePaths + "\\mdb1", "/v", "Desc", "/f"}), 0); },
        {"A (C:\\db\\a.mdb)", " (C:\\db\\b.mdb)", "C (C:\\db\\c.mdb)"});
}

std::string CommandName(const testing::TestParamInfo<Change>& info) {
    return info.param.button + 1;  // without the access key's "&"
}
INSTANTIATE_TEST_SUITE_P(Commands, ChangeTest, testing::ValuesIn(kChanges), CommandName);
INSTANTIATE_TEST_SUITE_P(Commands, ChangedElsewhereTest, testing::Values(kChanges[1], kChanges[2]),
                         CommandName);

TEST_F(EditPanelTest, ADescriptionWithAParenthesisRunsAndEditsItsTrueEntry) {
    const std::vector<Entry> entries = {{"Orders (old)", kTool}, {"B", "C:\\db\\b.mdb"}};
    Start(entries);
    if (HasFatalFailure()) return;
    // Enter on the selected line runs it, as a double click does.
    ClickLine(0);
    ASSERT_TRUE(Keyboard::Type(mainWindow, {{VK_RETURN}}));
    const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
    EXPECT_TRUE(SamePath(started, kTool)) << "started \"" << started << "\"";
    EXPECT_TRUE(MainWindow::WaitUntilHidden(mainWindow));
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    ExpectEndsNormally(*quorlin);
    ASSERT_TRUE(NotificationArea::WaitForIcons(0));

    StartExpanded(entries);
    if (HasFatalFailure()) return;
    ClickLine(0);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields(kTool, "Orders (old)"); }))
        << FieldTexts().first << " / " << FieldTexts().second;
    SetEditText(description, "Orders (older)");
    Press("&Save");
    ExpectBox({"Please confirm",
               "Are you sure you want to change the information for the file\r\n'" + kTool + "' ?",
               {IDYES, IDNO}, BoxIcon::Question},
              IDYES);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields(); }));
    EXPECT_EQ(RegTool::Query(kStore), StoreOf({{"Orders (older)", kTool}, entries[1]}));
}

TEST_F(EditPanelTest, DeleteWithNoLineSelectedSaysSoAndChangesNothing) {
    StartExpanded(kThree);
    if (HasFatalFailure()) return;
    // A click enables Delete; after a change the list is reloaded with no line selected, and
    // Delete stays enabled.
    ChooseTheDatabase();
    ClickLine(0);
    SetFields({"C:\\db\\d.mdb", "D"});
    Press("&Add");
    ExpectBox({"Please confirm",
               "Are you sure you want to add the file\r\n'C:\\db\\d.mdb'\r\nto the Quorlin?",
               {IDYES, IDNO}, BoxIcon::Question},
              IDYES);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields(); }));
    const std::vector<Entry> four = {kThree[0], kThree[1], kThree[2], {"D", "C:\\db\\d.mdb"}};
    ASSERT_EQ(RegTool::Query(kStore), StoreOf(four));
    ASSERT_EQ(Selected(), -1);
    ASSERT_TRUE(Enabled("&Delete"));

    SetFields({"C:\\db\\b.mdb", "B"});
    Press("&Delete");
    ExpectBox({"Quorlin", "Select the entry to delete in the list first.", {IDOK},
               BoxIcon::Exclamation},
              IDOK);
    ExpectNoBox();
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(four));
    EXPECT_EQ(Lines(), LinesOf(four));
    EXPECT_EQ(FieldTexts(), Fields("C:\\db\\b.mdb", "B"));
}

TEST_F(EditPanelTest, UninstallRemovesAllTheDataAndEndsAndTheNextStartAsksAgain) {
    StartExpanded(kThree);
    if (HasFatalFailure()) return;
    const ExpectedBox question{
        "Please confirm",
        "Are you sure you want to uninstall the application?\r\n\r\n"
        "The Quorlin will automatically delete all entries in the registry and quit.",
        {IDYES, IDNO}, BoxIcon::Exclamation};
    Press("&Uninstall");
    ExpectBox(question, IDNO);
    ExpectNoBox();
    EXPECT_EQ(RegTool::Query(kStore), StoreOf(kThree));
    EXPECT_TRUE(quorlin->Running());

    Press("&Uninstall");
    ExpectBox(question, IDYES);
    ExpectEndsNormally(*quorlin);
    EXPECT_FALSE(RegTool::Query(kStore).found);

    quorlin.emplace();
    ExpectBox({"No entries found",
               "The Quorlin was unable to find any entries in the registry.\r\n\r\n"
               "In order for you to use the Quorlin on this machine, \r\n"
               "the Quorlin must create new keys in the registry.\r\n\r\n"
               "Is it ok to continue with this operation?",
               {IDYES, IDNO}, BoxIcon::Question},
              IDNO);
    ExpectEndsNormally(*quorlin);
}

// On a machine whose list the policy alone sets, an administrator copies the policy's entry into
// the machine's own list as the administrator's guide says, with real clicks: a click on the
// policy line alone leaves Add disabled; a file chosen with Browse enables it, the policy line
// then fills the fields, and Add makes the store, with the first-use set-up's values, and the
// entry in it.
TEST_F(EditPanelTest, APolicyEntryIsCopiedAsTheGuideSaysAndTheFirstAddMakesTheStore) {
    const std::string policyRoot = "HKLM\\SOFTWARE\\Policies\\Torvane";
    RegTool::Delete(policyRoot);
    RegTool::Add(policyRoot + "\\Quorlin\\Entries", "Payroll", "REG_SZ", "C:\\apps\\payroll.exe");
    struct PolicyKeyGoes {
        std::string key;
        ~PolicyKeyGoes() { RegTool::Delete(key); }
    } cleanUp{policyRoot};
    Launch(kFolder);
    if (HasFatalFailure()) return;
    FindControls();
    Expand();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Lines(), (std::vector<std::string>{"Payroll (C:\\apps\\payroll.exe)"}));

    ClickLine(0);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return ButtonStates() == States{false, true, true}; }))
        << "the click alone enables Add, or not Save and Delete";
    // Unselected again, so that the next click on the line is a change of the selection.
    WindowDriver::Send(MainWindow::List(mainWindow), LB_SETCURSEL, WPARAM(-1), 0);
    ChooseTheDatabase();
    if (HasFatalFailure()) return;
    ClickLine(0);
    ASSERT_TRUE(WindowDriver::WaitUntil(
        [&] { return FieldTexts() == Fields("C:\\apps\\payroll.exe", "Payroll"); }))
        << FieldTexts().first << " / " << FieldTexts().second;
    EXPECT_EQ(ButtonStates(), (States{true, true, true}));
    EXPECT_FALSE(RegTool::Query(kStore).found);

    Press("&Add");
    ExpectBox({"Please confirm",
               "Are you sure you want to add the file\r\n'C:\\apps\\payroll.exe'\r\nto the Quorlin?",
               {IDYES, IDNO}, BoxIcon::Question},
              IDYES);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return FieldTexts() == Fields(); }))
        << quorlin->DescribeWindows();
    ExpectNoBox();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Payroll (C:\\apps\\payroll.exe)",
                                                 "Payroll (C:\\apps\\payroll.exe)"}));
    RegTree expected = StoreOf({{"Payroll", "C:\\apps\\payroll.exe"}});
    expected.keys["AppInfo"].insert({{"AppName", {"REG_SZ", "Quorlin Utility"}},
                                     {"Author", {"REG_SZ", "Torvane"}},
                                     {"uninstall", {"REG_SZ", "0"}},
                                     {"version", {"REG_SZ", "2.0"}}});
    EXPECT_EQ(RegTool::Query(kStore), expected);
}

// The window collapsed and expanded at each density, kept as pictures; that each caption fits
// is checked by the layout's fit test.
class PanelScreenshotTest : public EditPanelTest, public testing::WithParamInterface<DWORD> {
protected:
    void TearDown() override {
        EditPanelTest::TearDown();
        density.reset();
    }
    std::optional<ScreenDensity> density;
};

TEST_P(PanelScreenshotTest, KeepsAPictureOfTheWindowCollapsedAndExpanded) {
    density.emplace(GetParam());
    Start(kThree);
    if (HasFatalFailure()) return;
    RECT client;
    GetClientRect(mainWindow, &client);
    EXPECT_NEAR(client.right, 4860.0 * GetParam() / 1440.0, 1.0) << "not started at this DPI";
    const std::string dpi = std::to_string(GetParam()) + "dpi";
    SaveScreenshot("main-collapsed-" + dpi + ".bmp");

    Unlock();
    ClickModify();
    const int expanded = MulDiv(6300, int(GetParam()), 1440);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return OuterHeight() == expanded; }))
        << "height " << OuterHeight();
    ClickLine(0);
    SaveScreenshot("main-expanded-" + dpi + ".bmp");
}

INSTANTIATE_TEST_SUITE_P(Dpi, PanelScreenshotTest, testing::Values(96u, 144u),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace

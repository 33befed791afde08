// The real quorlin.exe, started as its own process and worked through its windows: the
// first-use prompt, the list read from the registry, broken counts, and the ways to end it.
// The registry is set up and checked with reg.exe.
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedBox.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "StoreTest.h"
#include "WindowDriver.h"
#include "XMouse.h"

namespace {

using MainWindow::List;
using WindowDriver::FindChild;

const ExpectedBox kFirstUsePrompt = {
    "No entries found",
    "The Quorlin was unable to find any entries in the registry.\r\n"
    "\r\n"
    "In order for you to use the Quorlin on this machine, \r\n"
    "the Quorlin must create new keys in the registry.\r\n"
    "\r\n"
    "Is it ok to continue with this operation?",
    {IDYES, IDNO},
    BoxIcon::Question};

const ExpectedBox kCountNotFound = {
    "Registry Collection", "Name not Found in Current Key", {IDOK}, std::nullopt};

ExpectedBox ErrorReport(int number, const std::string& description) {
    std::string text = "Error #: (";
    text += std::to_string(number);
    text += ")\r\n";
    text += description;
    return {"Quorlin", text, {IDOK}, BoxIcon::Stop};
}

// Checks the next message box while the main window is still hidden, then answers it.
void ExpectBoxBeforeMainWindow(const QuorlinProcess& quorlin, const ExpectedBox& expected,
                               int answer) {
    SCOPED_TRACE("message box \"" + expected.title + "\"");
    HWND box = quorlin.WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin.DescribeWindows();
    ExpectMessageBox(box, expected);
    EXPECT_EQ(quorlin.VisibleWindow("QuorlinMain"), nullptr) << "shown before start-up ended";
    ASSERT_TRUE(quorlin.Answer(box, answer)) << quorlin.DescribeWindows();
}

void ClickExit(HWND mainWindow) { MainWindow::ClickButton(mainWindow, "E&xit"); }

class MainWindowTest : public StoreTest {};

TEST_F(MainWindowTest, FirstStartRefusedEndsTheProgramAndWritesNothing) {
    QuorlinProcess quorlin;
    ASSERT_TRUE(quorlin.Started());
    ExpectBoxBeforeMainWindow(quorlin, kFirstUsePrompt, IDNO);
    ExpectEndsNormally(quorlin);
    EXPECT_FALSE(RegTool::Query(kStore).found);
}

TEST_F(MainWindowTest, FirstStartAcceptedCreatesTheStoreAndTheNextStartDoesNotAsk) {
    RegTree created;
    {
        QuorlinProcess quorlin;
        ASSERT_TRUE(quorlin.Started());
        ExpectBoxBeforeMainWindow(quorlin, kFirstUsePrompt, IDYES);
        HWND mainWindow = quorlin.WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
        EXPECT_TRUE(WindowDriver::ListLines(List(mainWindow)).empty());

        created = RegTool::Query(kStore);
        RegTree expected;
        expected.found = true;
        expected.keys[""] = {};
        expected.keys["AppInfo"] = {{"AppName", {"REG_SZ", "Quorlin Utility"}},
                                    {"Author", {"REG_SZ", "Torvane"}},
                                    {"mdbCount", {"REG_SZ", "0"}},
                                    {"uninstall", {"REG_SZ", "0"}},
                                    {"version", {"REG_SZ", "2.0"}}};
        expected.keys["FilePaths"] = {};
        EXPECT_EQ(created, expected);

        ClickExit(mainWindow);
        ExpectEndsNormally(quorlin);
    }

    QuorlinProcess again;
    HWND mainWindow = again.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << again.DescribeWindows();
    EXPECT_EQ(again.VisibleWindow("#32770"), nullptr) << again.DescribeWindows();
    EXPECT_TRUE(WindowDriver::ListLines(List(mainWindow)).empty());
    EXPECT_EQ(RegTool::Query(kStore), created);
}

TEST_F(MainWindowTest, ShowsItsControlsInTheirStartStates) {
    WriteEntries({});
    QuorlinProcess quorlin;
    HWND mainWindow = quorlin.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
    EXPECT_EQ(WindowDriver::Text(mainWindow), "Quorlin");

    // The client area is 4860 x 3750 twips; the edit panel lies below it until expanded.
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT client;
    GetClientRect(mainWindow, &client);
    EXPECT_EQ(client.right, MulDiv(4860, dpiX, 1440));
    EXPECT_EQ(client.bottom, MulDiv(3750, dpiY, 1440));

    RECT outer;
    GetWindowRect(mainWindow, &outer);
    EXPECT_NEAR(outer.left + outer.right, GetSystemMetrics(SM_CXSCREEN), 1) << "not centred";
    EXPECT_NEAR(outer.top + outer.bottom, GetSystemMetrics(SM_CYSCREEN), 1) << "not centred";

    const struct {
        const char* caption;
        bool enabled;
        bool inEditPanel;
    } buttons[] = {{"E&xit", true, false},     {"&About", true, false},
                   {"&Run", true, false},      {"&Modify >>", false, false},
                   {"&Uninstall", true, true}, {"&Delete", false, true},
                   {"&Save", false, true},     {"&Add", false, true}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption);
        HWND button = FindChild(mainWindow, "Button", b.caption);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(IsWindowEnabled(button) != FALSE, b.enabled);
        RECT r;
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.top >= client.bottom, b.inEditPanel) << "top at " << r.top;
    }
    EXPECT_NE(FindChild(mainWindow, "Button", "Available Databases"), nullptr);
    EXPECT_NE(FindChild(mainWindow, "Button", "Add/Modify Database:"), nullptr);
    EXPECT_NE(FindChild(mainWindow, "Static", "Description (Path)"), nullptr);
    EXPECT_NE(List(mainWindow), nullptr);
    EXPECT_EQ(WindowDriver::Children(mainWindow, "Edit").size(), 2u);
}

// Entries written by another tool, with the count in either form it may take.
struct CountForm {
    const char* name;
    const char* type;
    const char* data;
};

void PrintTo(const CountForm& c, std::ostream* os) { *os << c.name; }

class EntryListTest : public MainWindowTest, public testing::WithParamInterface<CountForm> {};

TEST_P(EntryListTest, ShowsTheEntriesInIndexOrder) {
    const struct {
        const char* desc;
        const char* path;
        const char* pathType;
        const char* line;
    } entries[] = {
        {"Orders", "C:\\db\\orders.mdb", "REG_SZ", "Orders (C:\\db\\orders.mdb)"},
        {"", "C:\\x.mdb", "REG_SZ", " (C:\\x.mdb)"},
        {"Notes", "%USERPROFILE%\\notes.txt", "REG_EXPAND_SZ", "Notes (%USERPROFILE%\\notes.txt)"},
        {"Archive", "C:\\a(1)\\x.mdb", "REG_SZ", "Archive (C:\\a(1)\\x.mdb)"},
        {"Payroll",
         "\"C:\\Program Files\\Microsoft Office\\Office\\MSACCESS.EXE\" \"C:\\db\\payroll.mdb\" "
         "/wrkgrp \"C:\\db\\secure.mdw\"",
         "REG_SZ",
         "Payroll (\"C:\\Program Files\\Microsoft Office\\Office\\MSACCESS.EXE\" "
         "\"C:\\db\\payroll.mdb\" /wrkgrp \"C:\\db\\secure.mdw\")"},
        {"Stock", "C:\\db\\stock.mdb", "REG_SZ", "Stock (C:\\db\\stock.mdb)"},
        {"Sales", "C:\\db\\sales.mdb", "REG_SZ", "Sales (C:\\db\\sales.mdb)"},
        {"Budget", "C:\\db\\budget.mdb", "REG_SZ", "Budget (C:\\db\\budget.mdb)"},
        {"Clients", "C:\\db\\clients.mdb", "REG_SZ", "Clients (C:\\db\\clients.mdb)"},
        {"Staff", "C:\\db\\staff.mdb", "REG_SZ", "Staff (C:\\db\\staff.mdb)"},
        {"Suppliers", "C:\\db\\suppliers.mdb", "REG_SZ", "Suppliers (C:\\db\\suppliers.mdb)"},
    };
    // Written last to first, so that neither the order of creation nor the order of the key
    // names (mdb0, mdb1, mdb10, mdb2, ...) is the order of the entries; and one key beyond
    // the count, which must not show.
    RegTool::Add(kFilePaths + "\\mdb11", "Name", "REG_SZ", "C:\\beyond\\count.mdb");
    RegTool::Add(kFilePaths + "\\mdb11", "Desc", "REG_SZ", "Beyond");
    std::vector<std::string> expected;
    for (int i = int(std::size(entries)) - 1; i >= 0; --i) {
        const std::string key = kFilePaths + "\\mdb" + std::to_string(i);
        RegTool::Add(key, "Name", entries[i].pathType, entries[i].path);
        RegTool::Add(key, "Desc", "REG_SZ", entries[i].desc);
        expected.insert(expected.begin(), entries[i].line);
    }
    RegTool::Add(kAppInfo, "mdbCount", GetParam().type, GetParam().data);

    QuorlinProcess quorlin;
    HWND mainWindow = quorlin.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
    EXPECT_EQ(quorlin.VisibleWindow("#32770"), nullptr) << quorlin.DescribeWindows();
    HWND list = List(mainWindow);
    EXPECT_EQ(WindowDriver::ListLines(list), expected);

    // The Payroll line is wider than the list, so the list scrolls sideways.
    RECT listClient;
    GetClientRect(list, &listClient);
    EXPECT_GT(WindowDriver::Send(list, LB_GETHORIZONTALEXTENT, 0, 0), listClient.right);
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) << "no horizontal scroll bar";

    if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS")) {
        const std::string path = std::string("Z:") + artifacts + "/main-window.bmp";
        EXPECT_TRUE(WindowDriver::SaveScreenshot(mainWindow, path)) << path;
    }

    ClickExit(mainWindow);
    ExpectEndsNormally(quorlin);
}

INSTANTIATE_TEST_SUITE_P(Counts, EntryListTest,
                         testing::Values(CountForm{"DecimalText", "REG_SZ", "11"},
                                         CountForm{"Dword", "REG_DWORD", "11"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A count that cannot be read: the boxes come up during start-up, then the window shows
// with what was read so far, still usable, and the registry is left as it was.
struct BrokenCount {
    const char* name;
    const char* count;  // null: no mdbCount value
    bool appInfoKey;
    std::vector<ExpectedBox> boxes;
};

void PrintTo(const BrokenCount& c, std::ostream* os) { *os << c.name; }

class BrokenCountTest : public MainWindowTest, public testing::WithParamInterface<BrokenCount> {};

TEST_P(BrokenCountTest, ReportsTheErrorAndStaysUsable) {
    const BrokenCount& c = GetParam();
    if (c.appInfoKey) RegTool::Add(kAppInfo, "AppName", "REG_SZ", "Quorlin Utility");
    if (c.count) RegTool::Add(kAppInfo, "mdbCount", "REG_SZ", c.count);
    RegTool::Add(kFilePaths + "\\mdb0", "Name", "REG_SZ", "C:\\db\\orders.mdb");
    RegTool::Add(kFilePaths + "\\mdb0", "Desc", "REG_SZ", "Orders");
    const RegTree before = RegTool::Query(kStore);

    QuorlinProcess quorlin;
    for (const ExpectedBox& box : c.boxes) {
        ExpectBoxBeforeMainWindow(quorlin, box, IDOK);
        if (HasFatalFailure()) return;
    }
    HWND mainWindow = quorlin.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
    EXPECT_EQ(quorlin.VisibleWindow("#32770"), nullptr) << quorlin.DescribeWindows();
    EXPECT_TRUE(WindowDriver::ListLines(List(mainWindow)).empty());
    EXPECT_EQ(RegTool::Query(kStore), before);

    ClickExit(mainWindow);
    ExpectEndsNormally(quorlin);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BrokenCountTest,
    testing::Values(
        BrokenCount{"MissingValue", nullptr, true,
                    {kCountNotFound, ErrorReport(13, "Type mismatch")}},
        BrokenCount{"MissingAppInfoKey", nullptr, false,
                    {kCountNotFound, ErrorReport(13, "Type mismatch")}},
        BrokenCount{"NotANumber", "three", true, {ErrorReport(13, "Type mismatch")}},
        BrokenCount{"Beyond16Bits", "40000", true, {ErrorReport(6, "Overflow")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way a user ends the program closes it normally and takes its icon away.
struct Ending {
    const char* name;
    void (*act)(const QuorlinProcess& quorlin, HWND mainWindow);
};

void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class EndingTest : public MainWindowTest, public testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, EndsTheProgram) {
    WriteEntries({});
    QuorlinProcess quorlin;
    HWND mainWindow = quorlin.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
    ASSERT_TRUE(NotificationArea::WaitForIcons(1)) << "no icon while it runs";
    GetParam().act(quorlin, mainWindow);
    if (HasFatalFailure()) return;
    ExpectEndsNormally(quorlin);
    EXPECT_TRUE(NotificationArea::WaitForIcons(0)) << "the icon outlived the program";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTest,
    testing::Values(
        Ending{"ExitButton", [](const QuorlinProcess&, HWND w) { ClickExit(w); }},
        Ending{"ExitButtonByMouse",
               [](const QuorlinProcess&, HWND w) {
                   HWND exitButton = FindChild(w, "Button", "E&xit");
                   ASSERT_NE(exitButton, nullptr);
                   ASSERT_TRUE(WindowDriver::MouseClick(exitButton)) << "the click missed Exit";
               }},
        Ending{"CloseBox", [](const QuorlinProcess&, HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }},
        Ending{"SystemMenuClose",
               [](const QuorlinProcess&, HWND w) {
                   PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
               }},
        Ending{"IconMenuExit",
               [](const QuorlinProcess& quorlin, HWND) {
                   HWND menu = NotificationArea::OpenMenu(quorlin);
                   ASSERT_NE(menu, nullptr) << quorlin.DescribeWindows();
                   const POINT exitItem = MainWindow::TrayMenuItem(menu, 1);
                   ASSERT_TRUE(XMouse::Click(menu, exitItem, XMouse::Left));
               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

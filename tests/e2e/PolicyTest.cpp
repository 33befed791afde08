// Entries set by Group Policy, written with reg.exe below SOFTWARE\Policies as the Group Policy
// client writes them: shown live above the machine's own list in the order the registry
// enumerates them, run like any line, refused by the edit panel, and gone with the key. On
// 64-bit Windows the policy key is one for both registry views.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditPanelDriver.h"
#include "ExpectedBox.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "UnicodeText.h"
#include "WindowDriver.h"
#include "Wow64.h"
#include "XMouse.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kPolicyRoot = "HKLM\\SOFTWARE\\Policies\\Torvane";
const std::string kPolicy = kPolicyRoot + "\\Quorlin\\Entries";
const ExpectedBox kRefusal{"Quorlin", "This entry is set by Group Policy and can only be changed there.",
                           {IDOK}, BoxIcon::Information};

bool Shows(HWND mainWindow, const Lines& expected) {
    return WindowDriver::WaitUntil(
        [&] { return WindowDriver::ListLines(MainWindow::List(mainWindow)) == expected; });
}

// The value names of the key in the order reg.exe enumerates them (its "    NAME    TYPE"
// lines), with the view switch given, if any.
std::vector<std::string> EnumeratedNames(const std::string& key, const std::string& view = "") {
    std::vector<std::string> args = {"query", key};
    if (!view.empty()) args.push_back(view);
    std::string output;
    if (RegTool::Run(args, &output) != 0) return {};
    std::vector<std::string> names;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = output.substr(start, end - start);
        if (line.rfind("    ", 0) != 0) continue;
        const std::size_t type = line.find("    REG_", 4);
        if (type != std::string::npos) names.push_back(line.substr(4, type - 4));
    }
    return names;
}

class PolicyTest : public RunningTest {
protected:
    void SetUp() override {
        RunningTest::SetUp();
        RegTool::Delete(kPolicyRoot);
    }
    void TearDown() override {
        RunningTest::TearDown();
        RegTool::Delete(kPolicyRoot);
    }
    // The next box: checked, then answered.
    void ExpectBox(const ExpectedBox& expected, int answer) {
        HWND box = quorlin->WaitForMessageBox();
        ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
        ExpectMessageBox(box, expected);
        ASSERT_TRUE(quorlin->Answer(box, answer));
    }
    // A real click on the line, as the edit panel hears of it.
    void ClickLine(int index) { MainWindow::ClickLine(mainWindow, index); }
    std::string Listed() { return testing::PrintToString(WindowDriver::ListLines(MainWindow::List(mainWindow))); }
};

TEST_F(PolicyTest, APolicySetWithRegAddIsShownLiveAboveTheLocalLinesAndGoesWithItsKey) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 0);

    // Written out of alphabetical order: the list takes the registry's enumeration order,
    // whatever that is (Windows keeps the order of writing, Wine sorts by name).
    RegTool::Add(kPolicy, "Payroll", "REG_SZ", "C:\\apps\\payroll.exe");
    RegTool::Add(kPolicy, "Number", "REG_DWORD", "5");
    RegTool::Add(kPolicy, "Intranet", "REG_EXPAND_SZ", "%ProgramFiles%\\intranet.exe");
    const std::vector<std::string> order = EnumeratedNames(kPolicy);
    ASSERT_EQ(order.size(), 3u);
    Lines expected;
    for (const std::string& name : order) {
        if (name == "Payroll") expected.push_back("Payroll (C:\\apps\\payroll.exe)");
        if (name == "Intranet") expected.push_back("Intranet (%ProgramFiles%\\intranet.exe)");
    }
    expected.push_back("Orders (C:\\db\\orders.mdb)");
    ASSERT_TRUE(Shows(mainWindow, expected)) << Listed() << "\nenumerated: " << testing::PrintToString(order);
    EXPECT_EQ(MainWindow::SelectedLine(mainWindow), 2) << "the local entry stays selected, below the policy's";
    EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr);

    // The Group Policy client removes the program's key when the policy is withdrawn.
    RegTool::Delete(kPolicyRoot);
    ASSERT_TRUE(Shows(mainWindow, {"Orders (C:\\db\\orders.mdb)"})) << Listed();
    EXPECT_EQ(MainWindow::SelectedLine(mainWindow), 0);

    // And sets it again later.
    RegTool::Add(kPolicy, "Payroll", "REG_SZ", "C:\\apps\\payroll.exe");
    EXPECT_TRUE(Shows(mainWindow, {"Payroll (C:\\apps\\payroll.exe)", "Orders (C:\\db\\orders.mdb)"})) << Listed();
}

TEST_F(PolicyTest, RunOnAPolicyLineStartsItAndTheIconBringsTheWindowBack) {
    const std::string recorder = DriverOption("--recorder=");
    ASSERT_FALSE(recorder.empty()) << "no --recorder=PATH given";
    RegTool::Add(kPolicy, "Recorder", "REG_SZ", recorder);
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Shows(mainWindow, {"Recorder (" + recorder + ")", "Orders (C:\\db\\orders.mdb)"})) << Listed();

    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");
    const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
    const std::string name = "e2e_recorder.exe";
    ASSERT_GE(started.size(), name.size()) << "started: \"" << started << "\"";
    EXPECT_EQ(_stricmp(started.substr(started.size() - name.size()).c_str(), name.c_str()), 0) << started;
    ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow)) << quorlin->DescribeWindows();
    EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();

    ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left));
    EXPECT_TRUE(MainWindow::WaitUntilShown(mainWindow)) << quorlin->DescribeWindows();
    EXPECT_EQ(MainWindow::SelectedLine(mainWindow), 0) << "the policy line stays selected";
}

TEST_F(PolicyTest, ThePanelRefusesToChangeAPolicyLineAndChangesTheLocalLinesAsBefore) {
    RegTool::Add(kPolicy, "Payroll", "REG_SZ", "C:\\apps\\payroll.exe");
    Start({{"A", "C:\\db\\a.mdb"}, {"B", "C:\\db\\b.mdb"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Shows(mainWindow, {"Payroll (C:\\apps\\payroll.exe)", "A (C:\\db\\a.mdb)", "B (C:\\db\\b.mdb)"}))
        << Listed();
    ASSERT_TRUE(EditPanel::Open(mainWindow)) << quorlin->DescribeWindows();
    const RegTree store = RegTool::Query(kStore);
    const RegTree policy = RegTool::Query(kPolicyRoot);

    ClickLine(0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WindowDriver::WaitUntil(
        [&] { return UnicodeText::Text(EditPanel::PathField(mainWindow)) == "C:\\apps\\payroll.exe"; }))
        << "the click fills the fields, to be copied";
    EditPanel::Fill(mainWindow, "C:\\apps\\payroll2.exe", "Payroll 2");
    for (const char* button : {"&Save", "&Delete"}) {
        SCOPED_TRACE(button);
        MainWindow::ClickButton(mainWindow, button);
        ExpectBox(kRefusal, IDOK);
        if (HasFatalFailure()) return;
        EXPECT_EQ(RegTool::Query(kStore), store);
        EXPECT_EQ(RegTool::Query(kPolicyRoot), policy);
    }

    // The local lines below change exactly the entries they show.
    ClickLine(2);
    if (HasFatalFailure()) return;
    EditPanel::Fill(mainWindow, "C:\\db\\b2.mdb", "B2");
    EditPanel::Confirm(*quorlin, mainWindow, "&Save");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    ClickLine(1);
    if (HasFatalFailure()) return;
    EditPanel::Confirm(*quorlin, mainWindow, "&Delete");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();
    EditPanel::Fill(mainWindow, "C:\\db\\c.mdb", "C");
    EditPanel::Confirm(*quorlin, mainWindow, "&Add");
    ASSERT_TRUE(EditPanel::Finished(*quorlin, mainWindow)) << quorlin->DescribeWindows();

    EXPECT_TRUE(Shows(mainWindow, {"Payroll (C:\\apps\\payroll.exe)", "B2 (C:\\db\\b2.mdb)", "C (C:\\db\\c.mdb)"}))
        << Listed();
    const RegTree after = RegTool::Query(kStore);
    EXPECT_EQ(after.keys.at("AppInfo").at("mdbCount").data, "2");
    EXPECT_EQ(after.keys.at("FilePaths\\mdb0").at("Desc").data, "B2");
    EXPECT_EQ(after.keys.at("FilePaths\\mdb0").at("Name").data, "C:\\db\\b2.mdb");
    EXPECT_EQ(after.keys.at("FilePaths\\mdb1").at("Desc").data, "C");
    EXPECT_EQ(RegTool::Query(kPolicyRoot), policy);
}

// A machine whose list the policy alone sets, with no SOFTWARE\Torvane: every start shows the
// policy's lines and asks nothing, and Exit leaves the machine without a store. (Its first Add
// is in EditPanelTest, which works the file dialog that enables Add.)
TEST_F(PolicyTest, APolicyOnlyMachineStartsShowingThePolicyWithoutAQuestionAndWritesNothing) {
    RegTool::Add(kPolicy, "Payroll", "REG_SZ", "C:\\apps\\payroll.exe");
    const Lines policyLines = {"Payroll (C:\\apps\\payroll.exe)"};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        quorlin.emplace();
        mainWindow = quorlin->WaitForMainWindow();
        ASSERT_NE(mainWindow, nullptr) << "no window: " << quorlin->DescribeWindows();
        EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();
        EXPECT_TRUE(Shows(mainWindow, policyLines)) << Listed();
        ASSERT_TRUE(NotificationArea::WaitForIcons(1)) << "no icon while it runs";
        MainWindow::ClickButton(mainWindow, "E&xit");
        ExpectEndsNormally(*quorlin);
        EXPECT_FALSE(RegTool::Query(kStore).found) << "the program made keys of its own";
        quorlin.reset();
        NotificationArea::WaitForIcons(0);
    }
}

// Windows shares SOFTWARE\Policies between the two views; Wine does too (measured): a value a
// 64-bit tool writes and one a 32-bit tool writes are both the program's.
TEST_F(PolicyTest, OnSixtyFourBitWindowsBothViewsWriteTheOnePolicyKey) {
    if (!Wow64::Active()) GTEST_SKIP() << "32-bit Windows has one registry view";
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    std::string output;
    ASSERT_EQ(RegTool::Run({"add", kPolicy, "/v", "Wide", "/t", "REG_SZ", "/d", "C:\\wide.exe", "/f", "/reg:64"},
                           &output),
              0)
        << output;
    ASSERT_TRUE(Shows(mainWindow, {"Wide (C:\\wide.exe)", "Orders (C:\\db\\orders.mdb)"})) << Listed();
    ASSERT_EQ(RegTool::Run({"add", kPolicy, "/v", "Narrow", "/t", "REG_SZ", "/d", "C:\\narrow.exe", "/f", "/reg:32"},
                           &output),
              0)
        << output;
    EXPECT_EQ(EnumeratedNames(kPolicy, "/reg:64"), EnumeratedNames(kPolicy, "/reg:32")) << "one key";
    Lines expected;
    for (const std::string& name : EnumeratedNames(kPolicy, "/reg:32"))
        expected.push_back(name == "Wide" ? "Wide (C:\\wide.exe)" : "Narrow (C:\\narrow.exe)");
    expected.push_back("Orders (C:\\db\\orders.mdb)");
    EXPECT_TRUE(Shows(mainWindow, expected)) << Listed();

    ASSERT_EQ(RegTool::Run({"delete", kPolicyRoot, "/f", "/reg:64"}, &output), 0) << output;
    EXPECT_TRUE(Shows(mainWindow, {"Orders (C:\\db\\orders.mdb)"})) << Listed();
}

}  // namespace

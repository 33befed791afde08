// The Run command on the real shell and real processes. What it starts are copies of the
// recorder (a document type's opener, an MSAccess.exe, a decoy rundll32.exe), each writing
// down how it was started; the job around the program tells which program files ran.
#include <windows.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExpectedBox.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "TestFolder.h"
#include "WindowDriver.h"
#include "Wow64.h"
#include "XMouse.h"

namespace {

const std::string kFolder = "C:\\quorlin-e2e";
const std::string kRuns = kFolder + "\\runs.log";  // the recorder's lines
const std::string kOpener = kFolder + "\\opener.exe";
const std::string kAccess = kFolder + "\\Office\\MSAccess.exe";
const std::string kDocument = kFolder + "\\doc.qe2e";
// The program's current directory in some scenarios. Its rundll32.exe is a recorder too: a
// program that asked for rundll32.exe by name alone would get this one.
const std::string kDecoyFolder = kFolder + "\\cwd";

// Access in a folder whose path has blanks, and a program planted where the system's search of
// an unquoted command line looks first.
const std::string kSpacedFolder = "C:\\Program Files\\Quorlin E2E";
const std::string kSpacedAccess = kSpacedFolder + "\\MSACCESS.EXE";
const std::string kPlanted = "C:\\Program.exe";
const std::string kPolicyRoot = "HKLM\\SOFTWARE\\Policies\\Torvane";

const std::string kDocumentClass = "HKCR\\.qe2e";
const std::string kDocumentType = "HKCR\\QuorlinE2E.Document";

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && _strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string SystemMessage(DWORD code) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
        --length;
    }
    return std::string(text, length);
}

void WriteText(const std::string& path, const std::string& content) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

std::vector<std::string> RecordedRuns() {
    std::vector<std::string> lines;
    FILE* file = std::fopen(kRuns.c_str(), "rb");
    if (!file) return lines;
    std::string text;
    char buffer[1024];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The recorder's line: the show command (1, normal and activated) and the command line.
std::string RunLine(const std::string& commandLine) { return "1 " + commandLine; }

class RunCommandTest : public RunningTest {
public:
    static void SetUpTestSuite() {
        const std::string recorder = DriverOption("--recorder=");
        ASSERT_FALSE(recorder.empty()) << "no --recorder=PATH given";
        for (const std::string& folder :
             {kFolder, kFolder + "\\Office", kFolder + "\\mdwork", kDecoyFolder, kSpacedFolder}) {
            CreateDirectoryA(folder.c_str(), nullptr);
        }
        for (const std::string& copy :
             {kOpener, kAccess, kDecoyFolder + "\\rundll32.exe", kSpacedAccess, kPlanted}) {
            ASSERT_TRUE(CopyFileA(recorder.c_str(), copy.c_str(), FALSE))
                << copy << " (error " << GetLastError() << ")";
        }
        WriteText(kDocument, "document");
        WriteText(kFolder + "\\mdwork\\report.qe2e", "document");
        WriteText(kFolder + "\\orphan.qe2x", "a type that nothing opens");
        // A fresh prefix knows no document types: this one is opened by the recorder.
        RegTool::Add(kDocumentClass, "", "REG_SZ", "QuorlinE2E.Document");
        RegTool::Add(kDocumentType + "\\shell\\open\\command", "", "REG_SZ",
                     "\"" + kOpener + "\" \"%1\"");
        // Passed on to the program and from it to everything it starts.
        SetEnvironmentVariableA("QUORLIN_E2E_RUNS", kRuns.c_str());
    }

    static void TearDownTestSuite() {
        RegTool::Delete(kDocumentClass);
        RegTool::Delete(kDocumentType);
        DeleteTree(kFolder);
        DeleteTree(kSpacedFolder);
        DeleteFileA(kPlanted.c_str());
    }

protected:
    void SetUp() override {
        RunningTest::SetUp();
        DeleteFileA(kRuns.c_str());
    }

    // The window went into its icon with no message, after starting that program.
    void ExpectStartedAndHidden(const std::string& program) {
        // A start ends with the window hidden; a failure shows a box instead.
        ASSERT_TRUE(WindowDriver::WaitUntil([&] {
            return !IsWindowVisible(mainWindow) || quorlin->VisibleWindow("#32770");
        })) << quorlin->DescribeWindows();
        ASSERT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();
        EXPECT_TRUE(MainWindow::WaitUntilHidden(mainWindow)) << "hidden but not minimised";
        EXPECT_EQ(NotificationArea::Icons().size(), 1u);
        const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
        EXPECT_TRUE(SamePath(started, program)) << "started: \"" << started << "\"";
    }

    // The recorder's lines once it has written as many as expected.
    std::vector<std::string> Runs(size_t expected) {
        WindowDriver::WaitUntil([&] { return RecordedRuns().size() >= expected; });
        return RecordedRuns();
    }

    void ExpectNothingStarted() {
        EXPECT_EQ(quorlin->WaitForStartedProgram(0), "");
        EXPECT_EQ(RecordedRuns(), std::vector<std::string>{});
    }

};

// An entry that starts, and what it starts. Line 0 is another entry, so that Run is seen to
// take the selected line.
struct StartCase {
    const char* name;
    std::string path;
    std::string program;
    std::string run;  // the recorder's line
};

void PrintTo(const StartCase& s, std::ostream* os) { *os << s.name; }

class StartTest : public RunCommandTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, StartsTheSelectedEntryAndHidesIntoTheIcon) {
    const StartCase& s = GetParam();
    Start({{"Other", kFolder + "\\other.qe2e"}, {"Chosen", s.path}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 1);
    MainWindow::ClickButton(mainWindow, "&Run");
    ExpectStartedAndHidden(s.program);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Runs(1), std::vector<std::string>{s.run});

    ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left));
    EXPECT_TRUE(MainWindow::WaitUntilShown(mainWindow)) << quorlin->DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StartTest,
    testing::Values(
        StartCase{"Document", kDocument, kOpener,
                  RunLine("\"" + kOpener + "\" \"" + kDocument + "\"")},
        // "mdw" without Access is still a document for the shell.
        StartCase{"DocumentInWorkgroupLikeFolder", kFolder + "\\mdwork\\report.qe2e", kOpener,
                  RunLine("\"" + kOpener + "\" \"" + kFolder + "\\mdwork\\report.qe2e\"")},
        // Started as written: the shell would take the whole line for a file name and fail.
        StartCase{"AccessWithWorkgroup",
                  kFolder + "\\Office\\MSACCESS.EXE " + kFolder + "\\orders.mdb /wrkgrp " +
                      kFolder + "\\Secure.Mdw",
                  kAccess,
                  RunLine(kFolder + "\\Office\\MSACCESS.EXE " + kFolder + "\\orders.mdb /wrkgrp " +
                          kFolder + "\\Secure.Mdw")},
        // Unquoted, with blanks in the program's path: Access starts, quoted, and the
        // C:\Program.exe that the system's own search would try first does not.
        StartCase{"AccessInAFolderWithBlanksNotAPlantedProgram",
                  kSpacedAccess + " " + kFolder + "\\orders.mdb /wrkgrp " + kFolder + "\\Secure.Mdw",
                  kSpacedAccess,
                  RunLine("\"" + kSpacedAccess + "\" " + kFolder + "\\orders.mdb /wrkgrp " + kFolder +
                          "\\Secure.Mdw")},
        // A program with arguments, and Access with a database alone, start the program.
        StartCase{"ProgramWithArguments", kOpener + " /arg1 two", kOpener,
                  RunLine(kOpener + " /arg1 two")},
        StartCase{"AccessWithoutWorkgroup", kAccess + " " + kFolder + "\\orders.mdb", kAccess,
                  RunLine(kAccess + " " + kFolder + "\\orders.mdb")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunCommandTest, DoubleClickOnALineRunsIt) {
    Start({{"Doc", kDocument}});
    if (HasFatalFailure()) return;
    HWND list = MainWindow::List(mainWindow);
    RECT client{};
    GetClientRect(list, &client);
    POINT line{client.right / 2, int(WindowDriver::Send(list, LB_GETITEMHEIGHT, 0, 0)) / 2};
    ClientToScreen(list, &line);
    ASSERT_TRUE(XMouse::Click(list, line, XMouse::Left, 2));
    ExpectStartedAndHidden(kOpener);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Runs(1),
              std::vector<std::string>{RunLine("\"" + kOpener + "\" \"" + kDocument + "\"")});
}

// With no program for the type, the system's Open With dialog is started for the file, from
// the system directory whatever the current directory holds.
TEST_F(RunCommandTest, DocumentOfAnUnknownTypeStartsOpenWith) {
    Start({{"Orphan", kFolder + "\\orphan.qe2x"}}, kDecoyFolder);
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, MAX_PATH);
    ExpectStartedAndHidden(Wow64::ImagePath(std::string(system) + "\\rundll32.exe"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(RecordedRuns(), std::vector<std::string>{}) << "the decoy rundll32.exe ran";
}

TEST_F(RunCommandTest, WithoutASelectedLineDoesNothing) {
    Start({{"Doc", kDocument}});
    if (HasFatalFailure()) return;
    // Sent, so that it has been handled when the call returns.
    WindowDriver::Send(WindowDriver::FindChild(mainWindow, "Button", "&Run"), BM_CLICK, 0, 0);
    EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr) << quorlin->DescribeWindows();
    EXPECT_TRUE(IsWindowVisible(mainWindow) && !IsIconic(mainWindow));
    ExpectNothingStarted();
}

// An entry that cannot be started: the box says why, and the window stays as it was.
struct Failure {
    const char* name;
    std::string path;
    std::string text;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class FailureTest : public RunCommandTest, public testing::WithParamInterface<Failure> {};

TEST_P(FailureTest, SaysWhyAndKeepsTheWindow) {
    const Failure& f = GetParam();
    Start({{"Entry", f.path}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");

    HWND box = quorlin->WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
    ExpectMessageBox(box, {"Quorlin", f.text, {IDOK}, BoxIcon::Stop});
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    ASSERT_TRUE(quorlin->Answer(box, IDOK)) << quorlin->DescribeWindows();

    // Handled after the command has ended, so a minimise after the box would have happened.
    WindowDriver::Send(mainWindow, WM_NULL, 0, 0);
    EXPECT_TRUE(IsWindowVisible(mainWindow) && !IsIconic(mainWindow)) << "the window moved";
    EXPECT_EQ(WindowDriver::Send(MainWindow::List(mainWindow), LB_GETCURSEL, 0, 0), 0);
    ExpectNothingStarted();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FailureTest,
    testing::Values(Failure{"MissingFile", kFolder + "\\missing.qe2e",
                            "Error: File not found.  Couldn't Execute!"},
                    // A line that starts with no existing program goes to the shell as one file
                    // name, which names no file; it is not started as a command line.
                    Failure{"MissingAccessWithoutWorkgroup",
                            kFolder + "\\none\\MSAccess.exe " + kFolder + "\\orders.mdb",
                            "Error: File not found.  Couldn't Execute!"},
                    Failure{"MissingProgram",
                            kFolder + "\\MSAccess.exe /wrkgrp " + kFolder + "\\Secure.mdw",
                            "Error 2\r\n" + SystemMessage(ERROR_FILE_NOT_FOUND)}),
    [](const auto& info) { return std::string(info.param.name); });


// A value written with reg.exe from a .reg file, for data longer than a command line can carry.
void ImportText(const std::string& key, const std::string& name, const std::string& data) {
    const auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\\' || c == '"') out += '\\';
            out += c;
        }
        return out;
    };
    char folder[MAX_PATH] = "";
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string file = std::string(folder) + "quorlin-run-test.reg";
    WriteText(file, "REGEDIT4\r\n\r\n[" + std::string("HKEY_LOCAL_MACHINE") + key.substr(4) + "]\r\n\"" +
                        escaped(name) + "\"=\"" + escaped(data) + "\"\r\n");
    std::string output;
    EXPECT_EQ(RegTool::Run({"import", file}, &output), 0) << output;
    DeleteFileA(file.c_str());
}

// An entry too long for the call that would start it: nothing is started, the Run command's
// box gives the system's error, and the program goes on (about 1,000 characters used to end
// it inside the shell).
struct TooLong {
    const char* name;
    std::string path;
    bool policy;
};

void PrintTo(const TooLong& t, std::ostream* os) { *os << t.name; }

class TooLongTest : public RunCommandTest, public testing::WithParamInterface<TooLong> {
protected:
    void TearDown() override {
        RunCommandTest::TearDown();
        RegTool::Delete(kPolicyRoot);
    }
};

TEST_P(TooLongTest, IsReportedAndTheProgramGoesOn) {
    const TooLong& t = GetParam();
    // The long entry is line 0: a policy's line comes before the local ones.
    if (t.policy) {
        WriteEntries({{"Doc", kDocument}});
        ImportText(kPolicyRoot + "\\Quorlin\\Entries", "Long", t.path);
    } else {
        WriteEntries({{"Long", "placeholder"}, {"Doc", kDocument}});
        ImportText(kFilePaths + "\\mdb0", "Name", t.path);
    }
    Launch();
    if (HasFatalFailure()) return;
    ASSERT_EQ(WindowDriver::Send(MainWindow::List(mainWindow), LB_GETCOUNT, 0, 0), 2);
    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");

    HWND box = quorlin->WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
    ExpectMessageBox(box, {"Quorlin", "Error 206\r\n" + SystemMessage(ERROR_FILENAME_EXCED_RANGE),
                           {IDOK}, BoxIcon::Stop});
    ASSERT_TRUE(quorlin->Answer(box, IDOK)) << quorlin->DescribeWindows();
    WindowDriver::Send(mainWindow, WM_NULL, 0, 0);
    EXPECT_TRUE(quorlin->Running());
    EXPECT_TRUE(IsWindowVisible(mainWindow) && !IsIconic(mainWindow)) << "the window moved";
    ExpectNothingStarted();

    // Still working: the next line runs.
    MainWindow::SelectLine(mainWindow, 1);
    MainWindow::ClickButton(mainWindow, "&Run");
    ExpectStartedAndHidden(kOpener);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TooLongTest,
    testing::Values(
        TooLong{"Document1000", "C:\\" + std::string(992, 'x') + ".txt", false},
        TooLong{"Document40000", "C:\\" + std::string(39992, 'x') + ".txt", false},
        TooLong{"CommandLine40000", kOpener + " /" + std::string(40000 - kOpener.size() - 2, 'x'),
                false},
        TooLong{"PolicyDocument1000", "C:\\" + std::string(992, 'x') + ".txt", true},
        TooLong{"PolicyDocument32000", "C:\\" + std::string(31992, 'x') + ".txt", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A path stored as REG_EXPAND_SZ (as the program itself stores any text with a "%") is
// expanded before it starts, as Windows reads such values.
TEST_F(RunCommandTest, AnExpandablePathIsExpandedBeforeItStarts) {
    char root[MAX_PATH] = "";
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", root, MAX_PATH), 0u);
    const std::string arguments = " " + kFolder + "\\orders.mdb /wrkgrp " + kFolder + "\\Secure.Mdw";
    const std::string stored = "\"%SystemRoot%\\..\\quorlin-e2e\\Office\\MSAccess.exe\"" + arguments;
    const std::string program = std::string(root) + "\\..\\quorlin-e2e\\Office\\MSAccess.exe";
    WriteEntries({{"Other", kDocument}, {"Access", "placeholder"}});
    RegTool::Add(kFilePaths + "\\mdb1", "Name", "REG_EXPAND_SZ", stored);
    Launch();
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 1);
    MainWindow::ClickButton(mainWindow, "&Run");
    ExpectStartedAndHidden(kAccess);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Runs(1), std::vector<std::string>{RunLine("\"" + program + "\"" + arguments)});
}

}  // namespace

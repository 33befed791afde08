// quorlin-admin.exe on the real registry while the window runs: every command once, each
// change followed by the window's list, the registry read back with reg.exe, and on 64-bit
// Windows the tool, being 32-bit, working in the same 32-bit view as the program.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "UnicodeText.h"
#include "WindowDriver.h"
#include "Wow64.h"
#include "support/TestTime.h"

namespace {

using Lines = std::vector<std::string>;

struct ToolRun {
    DWORD exit = 0xFFFFFFFF;
    std::string out, err;  // the bytes the tool wrote: UTF-8, to a file
};

std::string ReadAll(const std::wstring& path) {
    std::string bytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

HANDLE InheritableFile(const std::wstring& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

// Runs the tool with the arguments (UTF-8 here, UTF-16 on its command line), its output and
// errors into files, and waits for it.
ToolRun RunTool(const std::vector<std::string>& arguments) {
    ToolRun run;
    std::wstring line = UnicodeText::Quote(UnicodeText::Wide(DriverOption("--admin=")));
    for (const std::string& a : arguments) line += L" " + UnicodeText::Quote(UnicodeText::Wide(a));
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // Files of this run's own: a console host that Wine starts beside the tool may hold the
    // last run's a moment longer.
    static int runs = 0;
    const std::wstring name = std::wstring(folder) + L"quorlin-admin-test-" + std::to_wstring(++runs);
    const std::wstring outPath = name + L".out", errPath = name + L".err";
    const HANDLE out = InheritableFile(outPath), err = InheritableFile(errPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        ADD_FAILURE() << "quorlin-admin.exe did not start (" << GetLastError() << ")";
        return run;
    }
    if (WaitForSingleObject(process.hProcess, TestTime::Scaled(20000)) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "quorlin-admin.exe did not end";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &run.exit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    DeleteFileW(outPath.c_str());
    DeleteFileW(errPath.c_str());
    return run;
}

std::string TempFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

class AdminToolTest : public RunningTest {
protected:
    // The window shows these lines, soon.
    void ExpectShown(const Lines& expected) {
        const bool shown = WindowDriver::WaitUntil(
            [&] { return UnicodeText::ListLines(MainWindow::List(mainWindow)) == expected; });
        EXPECT_TRUE(shown) << testing::PrintToString(
            UnicodeText::ListLines(MainWindow::List(mainWindow)));
    }
    void ExpectRun(const std::vector<std::string>& arguments, DWORD exit,
                   const std::string& out = "") {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exit, exit) << testing::PrintToString(arguments) << "\n" << run.err;
        EXPECT_EQ(run.out, out) << testing::PrintToString(arguments);
        if (exit == 0) {
            EXPECT_EQ(run.err, "") << testing::PrintToString(arguments);
        } else {
            EXPECT_EQ(run.err.rfind("quorlin-admin: ", 0), 0u) << run.err;
        }
    }
};

TEST_F(AdminToolTest, EveryCommandChangesTheListTheWindowShows) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    const std::string stock = "Stock \xE2\x9C\x89 \xD0\xA1\xD0\xBA\xD0\xBB\xD0\xB0\xD0\xB4";
    const std::string file = TempFile("quorlin-admin-test.json");

    ExpectRun({"add", stock, "C:\\db\\stock.mdb"}, 0);
    ExpectShown({"Orders (C:\\db\\orders.mdb)", stock + " (C:\\db\\stock.mdb)"});
    ExpectRun({"list"}, 0,
              "local\t0\tOrders\tC:\\db\\orders.mdb\nlocal\t1\t" + stock + "\tC:\\db\\stock.mdb\n");
    ExpectRun({"list", "--json"}, 0,
              "[\n  {\"source\": \"local\", \"index\": 0, \"description\": \"Orders\", \"path\": "
              "\"C:\\\\db\\\\orders.mdb\"},\n  {\"source\": \"local\", \"index\": 1, "
              "\"description\": \"" + stock + "\", \"path\": \"C:\\\\db\\\\stock.mdb\"}\n]\n");
    ExpectRun({"set", "0", "--description", "Orders 2027", "--expect", "Orders"}, 0);
    ExpectShown({"Orders 2027 (C:\\db\\orders.mdb)", stock + " (C:\\db\\stock.mdb)"});
    ExpectRun({"set", "0", "--path", "C:\\x.mdb", "--expect", "Orders"}, 5);
    ExpectRun({"export", file}, 0);
    ExpectRun({"remove", "1", "--expect", stock}, 0);
    ExpectShown({"Orders 2027 (C:\\db\\orders.mdb)"});
    ExpectRun({"import", file, "--append"}, 0);
    ExpectShown({"Orders 2027 (C:\\db\\orders.mdb)", "Orders 2027 (C:\\db\\orders.mdb)",
                 stock + " (C:\\db\\stock.mdb)"});
    ExpectRun({"import", file, "--replace"}, 0);
    ExpectShown({"Orders 2027 (C:\\db\\orders.mdb)", stock + " (C:\\db\\stock.mdb)"});
    ExpectRun({"check"}, 7,
              "local\t0\tOrders 2027\tC:\\db\\orders.mdb\nlocal\t1\t" + stock +
                  "\tC:\\db\\stock.mdb\n");
    ExpectRun({"frobnicate"}, 2);
    UnicodeText::RemoveFile(file);

    // Another tool reads what the store's own operations wrote, the count as decimal text.
    const RegTree tree = UnicodeReg::Query(kStore);
    EXPECT_EQ(tree.keys.at("AppInfo").at("mdbCount").data, "2");
    EXPECT_EQ(tree.keys.at("FilePaths\\mdb1").at("Desc").data, stock);
    EXPECT_EQ(tree.keys.count("FilePaths\\mdb2"), 0u);
    // Nothing was shown in a window.
    EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr);
}

// On 64-bit Windows the 32-bit tool writes the 32-bit view, where the program reads its list:
// an administrator's 64-bit reg.exe finds it at HKLM\SOFTWARE\WOW6432Node\Torvane, and nothing
// at HKLM\SOFTWARE\Torvane.
TEST_F(AdminToolTest, TheToolWritesTheViewTheProgramReads) {
    if (!Wow64::Active()) GTEST_SKIP() << "32-bit Windows has one registry view";
    RegTool::Run({"delete", kStore, "/f", "/reg:64"});
    Start({});
    if (HasFatalFailure()) return;
    ExpectRun({"add", "Orders", "C:\\db\\orders.mdb"}, 0);
    ExpectShown({"Orders (C:\\db\\orders.mdb)"});
    std::string native;
    EXPECT_NE(RegTool::Run({"query", kStore, "/s", "/reg:64"}, &native), 0) << native;
    ASSERT_EQ(RegTool::Run({"query", "HKLM\\SOFTWARE\\WOW6432Node\\Torvane\\FilePaths\\mdb0",
                            "/v", "Desc", "/reg:64"},
                           &native),
              0);
    EXPECT_NE(native.find("Orders"), std::string::npos) << native;
    // A list written to the 64-bit view by a 64-bit tool is not the one the tool lists.
    RegTool::Run({"add", kFilePaths + "\\mdb0", "/v", "Desc", "/t", "REG_SZ", "/d", "Native",
                  "/f", "/reg:64"});
    ExpectRun({"list"}, 0, "local\t0\tOrders\tC:\\db\\orders.mdb\n");
    RegTool::Run({"delete", kStore, "/f", "/reg:64"});
}

}  // namespace

// On 64-bit Windows the program, being 32-bit, reads and writes the registry's 32-bit view: a
// 64-bit tool sees its list at HKLM\SOFTWARE\WOW6432Node\Torvane, and a list written to the
// 64-bit view's HKLM\SOFTWARE\Torvane (a 64-bit reg.exe, or reg /reg:64) is not the program's.
// Document types are the exception: the views share them, so a type that a 64-bit installer
// registered opens from the program's Run. A 32-bit Windows has the one view only; there these
// scenarios are skipped.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "WindowDriver.h"
#include "Wow64.h"

namespace {

const std::string kNativeView = "/reg:64";
const std::string kRedirected = "HKLM\\SOFTWARE\\WOW6432Node\\Torvane";

// A list in the 64-bit view, as a 64-bit tool would write it.
void WriteNativeEntry(const std::string& description, const std::string& path) {
    const std::vector<std::vector<std::string>> adds = {
        {kFilePaths + "\\mdb0", "Name", path},
        {kFilePaths + "\\mdb0", "Desc", description},
        {kAppInfo, "mdbCount", "1"},
    };
    for (const auto& a : adds) {
        std::string output;
        EXPECT_EQ(RegTool::Run({"add", a[0], "/v", a[1], "/t", "REG_SZ", "/d", a[2], "/f",
                                kNativeView},
                               &output),
                  0)
            << output;
    }
}

// What a 64-bit `reg query KEY /s` lists ("" when the key is missing).
std::string NativeQuery(const std::string& key) {
    std::string output;
    return RegTool::Run({"query", key, "/s", kNativeView}, &output) == 0 ? output : "";
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class RegistryViewTest : public RunningTest {
protected:
    void SetUp() override {
        if (!Wow64::Active()) GTEST_SKIP() << "32-bit Windows has one registry view";
        RunningTest::SetUp();
        RegTool::Run({"delete", kStore, "/f", kNativeView});
    }
    void TearDown() override {
        RunningTest::TearDown();
        if (Wow64::Active()) RegTool::Run({"delete", kStore, "/f", kNativeView});
    }
};

TEST_F(RegistryViewTest, ShowsTheListOfThe32BitViewAndNotThatOfThe64BitView) {
    WriteNativeEntry("Native", "C:\\db\\native.mdb");
    Start({{"Redirected", "C:\\db\\redirected.mdb"}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(WindowDriver::ListLines(MainWindow::List(mainWindow)),
              std::vector<std::string>{"Redirected (C:\\db\\redirected.mdb)"});

    // Where an administrator's 64-bit tools find each list.
    const std::string redirected = NativeQuery(kRedirected);
    EXPECT_TRUE(Contains(redirected, "redirected.mdb")) << redirected;
    EXPECT_FALSE(Contains(redirected, "native.mdb")) << redirected;
    const std::string native = NativeQuery(kStore);
    EXPECT_TRUE(Contains(native, "native.mdb")) << native;
    EXPECT_FALSE(Contains(native, "redirected.mdb")) << native;
}

TEST_F(RegistryViewTest, AListOnlyInThe64BitViewIsNotFoundAndTheSetUpWritesThe32BitView) {
    WriteNativeEntry("Native", "C:\\db\\native.mdb");
    const std::string nativeBefore = NativeQuery(kStore);
    quorlin.emplace();
    HWND box = quorlin->WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
    EXPECT_EQ(WindowDriver::Text(box), "No entries found");
    ASSERT_TRUE(quorlin->Answer(box, IDYES));
    mainWindow = quorlin->WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin->DescribeWindows();
    EXPECT_TRUE(WindowDriver::ListLines(MainWindow::List(mainWindow)).empty());

    const RegTree created = RegTool::Query(kStore);
    ASSERT_TRUE(created.found);
    EXPECT_EQ(created.keys.at("AppInfo").at("mdbCount"), (RegValue{"REG_SZ", "0"}));
    EXPECT_TRUE(Contains(NativeQuery(kRedirected), "Quorlin Utility"));
    EXPECT_EQ(NativeQuery(kStore), nativeBefore) << "the 64-bit view's list was changed";
}

class SharedTypeTest : public RegistryViewTest {
protected:
    static inline const std::string kFolder = "C:\\quorlin-e2e-views";
    static inline const std::string kOpener = kFolder + "\\opener.exe";
    static inline const std::string kDocument = kFolder + "\\doc.qv64";
    static inline const std::string kType = "HKCR\\.qv64";
    static inline const std::string kClass = "HKCR\\QuorlinViews.Document";

    void SetUp() override {
        RegistryViewTest::SetUp();
        if (IsSkipped()) return;
        CreateDirectoryA(kFolder.c_str(), nullptr);
        const std::string recorder = DriverOption("--recorder=");
        ASSERT_TRUE(CopyFileA(recorder.c_str(), kOpener.c_str(), FALSE))
            << recorder << " (error " << GetLastError() << ")";
        HANDLE file = CreateFileA(kDocument.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        for (const auto& [key, data] :
             {std::pair{kType, std::string("QuorlinViews.Document")},
              std::pair{kClass + "\\shell\\open\\command", "\"" + kOpener + "\" \"%1\""}}) {
            ASSERT_EQ(RegTool::Run({"add", key, "/ve", "/d", data, "/f", kNativeView}), 0) << key;
        }
    }
    void TearDown() override {
        RegistryViewTest::TearDown();
        if (!Wow64::Active()) return;
        RegTool::Run({"delete", kType, "/f", kNativeView});
        RegTool::Run({"delete", kClass, "/f", kNativeView});
        DeleteFileA(kOpener.c_str());
        DeleteFileA(kDocument.c_str());
        RemoveDirectoryA(kFolder.c_str());
    }
};

TEST_F(SharedTypeTest, ADocumentTypeRegisteredIn64BitViewOpensFromRun) {
    Start({{"Document", kDocument}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");
    const std::string started = quorlin->WaitForStartedProgram(WindowDriver::kTimeoutMs);
    EXPECT_EQ(_stricmp(started.c_str(), kOpener.c_str()), 0) << "started: \"" << started << "\"\n"
                                                              << quorlin->DescribeWindows();
}

}  // namespace

// On 64-bit Windows the program, being 32-bit, reads and writes the registry's 32-bit view: a
// 64-bit tool sees its list at HKLM\SOFTWARE\WOW6432Node\Torvane, and a list written to the
// 64-bit view's HKLM\SOFTWARE\Torvane (a 64-bit reg.exe, or reg /reg:64) is not the program's.
// A 32-bit Windows has the one view only; there these scenarios are skipped.
#include <windows.h>

#include <string>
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

}  // namespace

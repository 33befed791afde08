// The one-copy rule's Windows calls under Wine, on a mark and a window class of the test's own.
// (Every Wine process is an elevated administrator, so the take-over and the request across
// elevation are checked only as far as the calls go: the rule itself is tests/unit/base.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/InstanceMessages.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Win32Toolkit.h"
#include "support/TestTime.h"

namespace {

const std::string MarkName = "Local\\QuorlinTest.OneCopy." + std::to_string(GetCurrentProcessId());
const char* const WindowClass = "QuorlinTestOneCopy";

TEST(SingleInstance, TheFirstCopyTakesTheMarkAndTheNextFindsItHeld) {
    {
        SingleInstance first(MarkName.c_str(), WindowClass);
        EXPECT_EQ(first.ClaimMark(), MarkState::Free);
        SingleInstance second(MarkName.c_str(), WindowClass);
        EXPECT_EQ(second.ClaimMark(), MarkState::Held);
    }
    SingleInstance afterBothEnded(MarkName.c_str(), WindowClass);
    EXPECT_EQ(afterBothEnded.ClaimMark(), MarkState::Free) << "a mark handle was left open";
}

TEST(SingleInstance, AMarkThisCopyMayNotOpenCountsAsHeld) {
    // As an elevated copy's mark is to a non-elevated one: a security descriptor that grants
    // nobody anything.
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ACL acl;
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    const std::string name = MarkName + ".Refused";
    HANDLE mark = CreateMutexA(&attributes, FALSE, name.c_str());
    ASSERT_NE(mark, nullptr);

    SingleInstance copy(name.c_str(), WindowClass);
    EXPECT_EQ(copy.ClaimMark(), MarkState::Refused);
    CloseHandle(mark);
}

// A window standing for the running copy's main window, in this process.
class RunningWindow : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = WindowClass;
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, WindowClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    bool Received(const char* messageName) {
        const UINT message = RegisterWindowMessageA(messageName);
        MSG msg;
        return PeekMessageA(&msg, window, message, message, PM_REMOVE) != FALSE;
    }

    HWND window = nullptr;
};

TEST_F(RunningWindow, ItsElevationIsReadLikeThisCopys) {
    SingleInstance copy(MarkName.c_str(), WindowClass);
    ASSERT_TRUE(copy.FindRunningWindow());
    EXPECT_NE(copy.ThisCopyElevation(), Elevation::Unknown);
    EXPECT_EQ(copy.RunningCopyElevation(), copy.ThisCopyElevation());

    SingleInstance noWindow(MarkName.c_str(), "QuorlinTestNoSuchClass");
    EXPECT_FALSE(noWindow.FindRunningWindow());
}

TEST_F(RunningWindow, TheRequestsArePostedToIt) {
    SingleInstance copy(MarkName.c_str(), WindowClass);
    ASSERT_TRUE(copy.FindRunningWindow());
    copy.AskToComeForward();
    EXPECT_TRUE(Received(ComeForwardMessageName));
    EXPECT_FALSE(Received(ExitMessageName));
    copy.AskToExit();
    EXPECT_TRUE(Received(ExitMessageName));
}

// The running copy's side: the requests reach its main window and are handed on, each to its
// own callback.
TEST(SingleInstance, TheRequestsOfALaterCopyAreHandedOn) {
    const FormSpec layout{.className = "QuorlinTestOneCopyForm",
                          .caption = "Copy",
                          .clientWidth = 2000,
                          .clientHeight = 1000,
                          .style = FormStyle::FixedSingle,
                          .controls = {{.name = "lblNothing", .kind = ControlKind::Label, .left = 60,
                                        .top = 60, .width = 600, .height = 255}}};
    Win32Toolkit toolkit(GetModuleHandleA(nullptr), "One Copy Test");
    FormEvents events;
    auto form = toolkit.CreateForm(layout, events);
    std::vector<std::string> heard;
    SingleInstance running(MarkName.c_str(), layout.className);
    running.HearRequests(*form, [&] { heard.push_back("come forward"); },
                         [&] { heard.push_back("exit"); });

    SingleInstance later(MarkName.c_str(), layout.className);
    ASSERT_TRUE(later.FindRunningWindow());
    later.AskToComeForward();
    later.AskToExit();
    toolkit.DoEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"come forward", "exit"}));
}

TEST_F(RunningWindow, WaitingForACopyThatStaysEndsAfterTheTimeGiven) {
    SingleInstance copy(MarkName.c_str(), WindowClass);
    ASSERT_TRUE(copy.FindRunningWindow());
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(copy.WaitUntilEnded(100));
    EXPECT_LT(GetTickCount64() - start, TestTime::Scaled(5000));
}

}  // namespace

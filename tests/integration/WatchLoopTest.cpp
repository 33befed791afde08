// The message loop that waits for the registry watch on Wine's real registry: it raises the
// watch's signal and the settling call on the GUI thread while the window's messages go on. (The
// watch itself is checked by the contract suite, tests/contract/KeyWatchContract.cpp.)
#include "platform/win32/Win32KeyWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Toolkit.h"
#include "support/OneButtonForm.h"
#include "support/TestTime.h"

namespace {

const std::string kParent = "Software\\QuorlinWatchTest";
const std::string kKey = kParent + "\\Store";

void SetText(const std::string& key, const std::string& name, const std::string& text) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, text.c_str(),
                              static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS)
        << key;
}

class WatchLoopTest : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kParent.c_str());
        HKEY parent = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kParent.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &parent, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(parent);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kParent.c_str()); }

    Win32KeyWatch watch{Reg::CurrentUser, kKey};
};

TEST_F(WatchLoopTest, TheLoopRaisesTheWatchAndTheSettlingCallOnItsOwnThread) {
    Win32Toolkit toolkit(nullptr, "Quorlin");
    OneButtonEvents events;
    auto form = toolkit.CreateForm(OneButtonForm(), events);
    const DWORD gui = GetCurrentThreadId();
    std::vector<std::string> log;

    events.onLoad = [&] {
        static_cast<void>(watch.Rearm());
        toolkit.WaitFor(watch.Event(), [&] {
            log.push_back(std::string("signal") + (GetCurrentThreadId() == gui ? "" : " elsewhere"));
            if (watch.Rearm()) toolkit.CallAfter(300, [&] {
                log.push_back("settled");
                form->Unload();
            });
        });
        // The window's own messages go on meanwhile.
        PostMessageA(reinterpret_cast<HWND>(form->ControlHandle("cmdOne")), BM_CLICK, 0, 0);
        SetText(kKey + "\\AppInfo", "mdbCount", "0");
        SetText(kKey + "\\AppInfo", "mdbCount", "1");
    };
    events.onClick = [&] { log.push_back("click"); };
    // However the loop fails, the test ends.
    toolkit.CallAfter(int(TestTime::Scaled(10000)), [&] {
        log.push_back("gave up");
        form->Unload();
    });

    // The clock the follower bounds its waits with is the one the settling call is timed by.
    const std::uint64_t start = toolkit.Milliseconds();
    toolkit.Run(*form);
    const std::uint64_t took = toolkit.Milliseconds() - start;
    toolkit.WaitFor(0, nullptr);

    // The two writes may come as one signal or two; one settling call either way.
    ASSERT_GE(log.size(), 3u) << testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "settled"), 1) << testing::PrintToString(log);
    EXPECT_EQ(log.back(), "settled");
    EXPECT_GE(std::count(log.begin(), log.end(), "signal"), 1) << testing::PrintToString(log);
    EXPECT_GE(took, 300u) << "settled before the time";
}

}  // namespace

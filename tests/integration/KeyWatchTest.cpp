// The registry watch on Wine's real registry, and the message loop that waits for it: a change
// below the key signals once per arming, a key that is missing or removed is waited for through
// its parent without a signal that repeats by itself, and the loop raises the signal and the
// settling call on the GUI thread.
#include "platform/win32/Win32KeyWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Toolkit.h"

namespace {

const std::string kParent = "Software\\QuorlinWatchTest";
const std::string kKey = kParent + "\\Store";

constexpr DWORD kSignalMs = 2000;  // a change is signalled well within this
constexpr DWORD kQuietMs = 150;    // no signal in this long counts as none

bool Signalled(const Win32KeyWatch& watch, DWORD ms) {
    return WaitForSingleObject(reinterpret_cast<HANDLE>(watch.Event()), ms) == WAIT_OBJECT_0;
}

void SetText(const std::string& key, const std::string& name, const std::string& text) {
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, text.c_str(),
                              static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS)
        << key;
}

class KeyWatchTest : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kParent.c_str());
        HKEY parent = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kParent.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &parent, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(parent);
        SetText(kParent + "\\Other", "x", "1");
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kParent.c_str()); }

    Win32KeyWatch watch{Reg::CurrentUser, kKey};
};

TEST_F(KeyWatchTest, EveryChangeBelowTheKeySignalsOnceAndOnlyAfterArmingAgain) {
    SetText(kKey + "\\AppInfo", "mdbCount", "0");
    ASSERT_NE(watch.Event(), 0u);
    static_cast<void>(watch.Rearm());
    ASSERT_TRUE(watch.WatchingKey());
    EXPECT_FALSE(Signalled(watch, kQuietMs)) << "signalled without a change";

    const std::vector<std::function<void()>> changes = {
        [] { SetText(kKey + "\\AppInfo", "mdbCount", "1"); },        // a value two levels down
        [] { SetText(kKey + "\\FilePaths\\mdb0", "Name", "a.mdb"); },  // new sub-keys
        [] { RegDeleteTreeA(HKEY_CURRENT_USER, (kKey + "\\FilePaths").c_str()); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        ASSERT_TRUE(Signalled(watch, kSignalMs));
        // Not again for the same change, nor for the next one before arming.
        EXPECT_FALSE(Signalled(watch, kQuietMs));
        EXPECT_TRUE(watch.Rearm());
        EXPECT_FALSE(Signalled(watch, kQuietMs)) << "armed again without a change";
    }

    // A value of a key beside it: not heard of.
    SetText(kParent + "\\Other", "x", "2");
    EXPECT_FALSE(Signalled(watch, kQuietMs));
}

TEST_F(KeyWatchTest, AMissingKeyIsWaitedForAndARemovedOneDoesNotSpin) {
    static_cast<void>(watch.Rearm());
    EXPECT_FALSE(watch.WatchingKey());
    EXPECT_FALSE(Signalled(watch, kQuietMs));

    // Another key appearing beside it is heard of but is no change of the list.
    SetText(kParent + "\\Another", "x", "1");
    ASSERT_TRUE(Signalled(watch, kSignalMs));
    EXPECT_FALSE(watch.Rearm());
    EXPECT_FALSE(watch.WatchingKey());

    // The key appears (first use, an import): a change, and from now on the key is watched.
    SetText(kKey + "\\AppInfo", "mdbCount", "0");
    ASSERT_TRUE(Signalled(watch, kSignalMs));
    EXPECT_TRUE(watch.Rearm());
    EXPECT_TRUE(watch.WatchingKey());
    SetText(kKey + "\\AppInfo", "mdbCount", "1");
    ASSERT_TRUE(Signalled(watch, kSignalMs));
    EXPECT_TRUE(watch.Rearm());

    // Removed by another tool, which deletes what is below it first: the watch is armed again
    // on the key between the two steps, and still hears of the key going.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, (kKey + "\\AppInfo").c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(Signalled(watch, kSignalMs));
    EXPECT_TRUE(watch.Rearm());
    EXPECT_TRUE(watch.WatchingKey());
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kKey.c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(Signalled(watch, kSignalMs)) << "the key went unheard";
    EXPECT_TRUE(watch.Rearm());
    EXPECT_FALSE(watch.WatchingKey());
    // Then quiet until the key is back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Signalled(watch, kQuietMs)) << "signals by itself after the removal";
        EXPECT_FALSE(watch.Rearm());
    }
    SetText(kKey + "\\AppInfo", "mdbCount", "2");
    ASSERT_TRUE(Signalled(watch, kSignalMs));
    EXPECT_TRUE(watch.Rearm());
    EXPECT_TRUE(watch.WatchingKey());
}

// The loop, on one thread: the watch's signal and the call after it arrive there while the
// window goes on handling its messages.
const ControlSpec kControls[] = {
    {"cmdOne", ControlKind::CommandButton, "", "&One", 120, 120, 825, 375, 0, 0},
};
const FormSpec kForm{"QuorlinWatchLoopTest", "Watch", 3000, 1500, FormStyle::FixedSingle, 0,
                     kControls, std::size(kControls)};

struct Events : FormEvents {
    std::function<void()> onLoad, onClick;
    void Load() override { onLoad(); }
    void Click(const std::string&) override { onClick(); }
};

TEST_F(KeyWatchTest, TheLoopRaisesTheWatchAndTheSettlingCallOnItsOwnThread) {
    Win32Toolkit toolkit(nullptr, "Quorlin");
    Events events;
    auto form = toolkit.CreateForm(kForm, events);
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
    toolkit.CallAfter(10000, [&] {
        log.push_back("gave up");
        form->Unload();
    });

    const ULONGLONG start = GetTickCount64();
    toolkit.Run(*form);
    const ULONGLONG took = GetTickCount64() - start;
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

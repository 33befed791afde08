// What the program relies on from the registry watch, on the stand-in and on the real one: a
// change below the key signals once per arming, changes beside it do not, a key that is missing
// or removed is waited for through its parent without a signal that repeats by itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contract/KeyWatchBackend.h"
#include "support/RegistryData.h"
#include "support/TestTime.h"

namespace {

const std::string kParent = "Software\\QuorlinWatchContract";
const std::string kKey = kParent + "\\Store";
constexpr unsigned kSignalMs = 2000;  // a change is signalled well within this
constexpr unsigned kQuietMs = 150;    // no signal in this long counts as none

// Deletes the key with everything below it; a missing key is fine.
void DeleteTree(IRegistry& reg, const std::string& path) {
    for (const std::string& sub : KeyExists(reg, path) ? SubKeyNames(reg, path)
                                                       : std::vector<std::string>{})
        DeleteTree(reg, path + "\\" + sub);
    const std::size_t cut = path.find_last_of('\\');
    RegKey parent = 0;
    if (reg.OpenKeyEx(Reg::LocalMachine, path.substr(0, cut), Reg::KeyAllAccess, parent) != 0)
        return;
    (void)reg.DeleteKey(parent, path.substr(cut + 1));  // missing already: nothing to do
    (void)reg.CloseKey(parent);
}

class KeyWatchContract : public testing::Test {
protected:
    void SetUp() override {
        backend = MakeKeyWatchBackend(Reg::LocalMachine, {kKey});
        DeleteTree(Reg(), kParent);
        PutText(Reg(), kParent + "\\Other", "x", "1");
    }
    void TearDown() override { DeleteTree(Reg(), kParent); }

    IRegistry& Reg() { return backend->Registry(); }
    IKeyWatch& Watch() { return backend->Watch(); }
    bool Signalled() { return backend->Signalled(TestTime::Scaled(kSignalMs)); }
    bool Quiet() { return !backend->Signalled(kQuietMs); }

    std::unique_ptr<KeyWatchBackend> backend;
};

TEST_F(KeyWatchContract, EveryChangeBelowTheKeySignalsOnceAndOnlyAfterArmingAgain) {
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "0");
    ASSERT_NE(Watch().Event(), 0u);
    static_cast<void>(Watch().Rearm());
    ASSERT_TRUE(backend->WatchingKey());
    EXPECT_TRUE(Quiet()) << "signalled without a change";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a value two levels down", [&] { PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "1"); }},
        {"new sub-keys", [&] { PutText(Reg(), kKey + "\\FilePaths\\mdb0", "Name", "a.mdb"); }},
        {"sub-keys deleted", [&] { DeleteTree(Reg(), kKey + "\\FilePaths"); }},
        {"a value of the key itself", [&] { PutText(Reg(), kKey, "x", "1"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(Signalled());
        // Not again for the same change, nor before arming again.
        EXPECT_TRUE(Quiet());
        EXPECT_TRUE(Watch().Rearm());
        EXPECT_TRUE(Quiet()) << "armed again without a change";
    }

    // A value of a key beside it, or of the parent: not heard of.
    PutText(Reg(), kParent + "\\Other", "x", "2");
    PutText(Reg(), kParent, "x", "2");
    EXPECT_TRUE(Quiet());
}

TEST_F(KeyWatchContract, AMissingKeyIsWaitedForAndARemovedOneDoesNotSpin) {
    static_cast<void>(Watch().Rearm());
    EXPECT_FALSE(backend->WatchingKey());
    EXPECT_TRUE(Quiet());

    // Another key appearing beside it is heard of but is no change of the key.
    PutText(Reg(), kParent + "\\Another", "x", "1");
    ASSERT_TRUE(Signalled());
    EXPECT_FALSE(Watch().Rearm());
    EXPECT_FALSE(backend->WatchingKey());

    // The key appears (first use, an import): a change, and from now on the key is watched.
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "0");
    ASSERT_TRUE(Signalled());
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_TRUE(backend->WatchingKey());
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "1");
    ASSERT_TRUE(Signalled());
    EXPECT_TRUE(Watch().Rearm());

    // Removed by another tool, which deletes what is below it first: the watch is armed again
    // on the key between the two steps, and still hears of the key going.
    DeleteTree(Reg(), kKey + "\\AppInfo");
    ASSERT_TRUE(Signalled());
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_TRUE(backend->WatchingKey());
    DeleteTree(Reg(), kKey);
    ASSERT_TRUE(Signalled()) << "the key went unheard";
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_FALSE(backend->WatchingKey());
    // Then quiet until the key is back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Quiet()) << "signals by itself after the removal";
        EXPECT_FALSE(Watch().Rearm());
    }
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "2");
    ASSERT_TRUE(Signalled());
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_TRUE(backend->WatchingKey());
}

// One watch on two keys, as the program follows its own key and its policy's: a change of
// either signals, and the second is waited for while it is missing and heard of when it goes.
TEST_F(KeyWatchContract, OneWatchFollowsTwoKeysEachAsItWouldAlone) {
    const std::string second = kParent + "\\Policy\\Program";
    backend = MakeKeyWatchBackend(Reg::LocalMachine, {kKey, second});
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "0");
    MakeKey(Reg(), kParent + "\\Policy");
    static_cast<void>(Watch().Rearm());
    ASSERT_TRUE(backend->WatchingKey(0));
    ASSERT_FALSE(backend->WatchingKey(1));
    EXPECT_TRUE(Quiet());

    PutText(Reg(), second + "\\Entries", "Payroll", "payroll.exe");
    ASSERT_TRUE(Signalled()) << "the second key's arrival went unheard";
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_TRUE(backend->WatchingKey(1));
    PutText(Reg(), second + "\\Entries", "Intranet", "intranet.url");
    ASSERT_TRUE(Signalled());
    EXPECT_TRUE(Watch().Rearm());
    PutText(Reg(), kKey + "\\AppInfo", "mdbCount", "1");
    ASSERT_TRUE(Signalled()) << "the first key is still heard of";
    EXPECT_TRUE(Watch().Rearm());

    DeleteTree(Reg(), second);
    ASSERT_TRUE(Signalled()) << "the second key's removal went unheard";
    EXPECT_TRUE(Watch().Rearm());
    EXPECT_FALSE(backend->WatchingKey(1));
    EXPECT_TRUE(backend->WatchingKey(0));
    EXPECT_TRUE(Quiet());
}

}  // namespace

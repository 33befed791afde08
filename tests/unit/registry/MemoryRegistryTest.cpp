// What the in-memory registry offers beyond the contract it shares with the real one: the
// Windows enumeration order, and the faults tests inject.
#include <gtest/gtest.h>

#include "platform/portable/MemoryRegistry.h"

namespace {

constexpr RegKey HKLM = Reg::LocalMachine;

// Opens a key and closes it again at once, giving the result of the open. A test can thus try many
// opens and still expect no handle to be left.
long OpenWith(MemoryRegistry& r, const std::string& path, std::uint32_t rights) {
    RegKey h = 0;
    const long rc = r.OpenKeyEx(HKLM, path, rights, h);
    if (rc == 0) {
        EXPECT_EQ(r.CloseKey(h), 0);
    }
    return rc;
}

// The names are in neither alphabetical nor reverse order, so a registry that sorted them would
// fail. Sub-keys are made in the same order as the values and have to keep it too.
TEST(MemoryRegistry, EnumeratesInCreationOrderAsWindowsDoes) {
    MemoryRegistry r;
    for (const char* name : {"zeta", "Alpha", "mid"}) {
        r.PutValue(HKLM, "K", name, Reg::Sz, "x");
        r.PutValue(HKLM, std::string("K\\") + name, "v", Reg::Sz, "x");
    }
    r.PutValue(HKLM, "K", "ALPHA", Reg::Sz, "again");  // keeps its place and spelling
    EXPECT_EQ(r.ValueNames(HKLM, "K"), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    EXPECT_EQ(r.SubKeys(HKLM, "k"), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    const auto v = r.Value(HKLM, "K", "alpha");
    ASSERT_TRUE(v);
    // The length of 6 takes in the literal's closing NUL: PutValue was given five characters and
    // stored the terminator with them.
    EXPECT_EQ(std::string(v->data.begin(), v->data.end()), std::string("again", 6));
}

// Counting starts at FailCall, so the open before it does not matter. Both failures wait side by
// side: of the next four opens the first succeeds, the second gives 1234, the third 5 and the
// fourth succeeds again, as each failure is used once.
TEST(MemoryRegistry, FailsOnlyTheNthCallFromNow) {
    MemoryRegistry r;
    r.PutValue(HKLM, "K", "v", Reg::Sz, "x");
    EXPECT_EQ(OpenWith(r, "K", Reg::KeyRead), 0);
    r.FailCall(RegOp::Open, 2, 1234);
    r.FailCall(RegOp::Open, 3, 5);
    EXPECT_EQ(OpenWith(r, "K", Reg::KeyRead), 0);
    EXPECT_EQ(OpenWith(r, "K", Reg::KeyRead), 1234);
    EXPECT_EQ(OpenWith(r, "K", Reg::KeyRead), 5);
    EXPECT_EQ(OpenWith(r, "K", Reg::KeyRead), 0);
    EXPECT_EQ(r.OpenHandles(), 0);
}

TEST(MemoryRegistry, DeniesWritesAtAndBelowAKeyOnly) {
    MemoryRegistry r;
    // "TorvaneX" begins with the denied key's name but is its neighbour, so the comparison has to
    // end at a whole path part. "SOFTWARE" lies above it and stays writable.
    for (const char* path : {"SOFTWARE\\Torvane\\AppInfo", "SOFTWARE\\TorvaneX", "SOFTWARE"})
        r.PutValue(HKLM, path, "v", Reg::Sz, "x");
    // This handle gets its write rights before the denial. Writing and deleting through it must
    // fail all the same, so the denial is checked at each call and not only when a key is opened.
    RegKey openedBefore = 0;
    ASSERT_EQ(r.OpenKeyEx(HKLM, "SOFTWARE\\Torvane\\AppInfo", 0x3F, openedBefore), 0);
    r.DenyWriteBelow(HKLM, "software\\torvane");

    struct Case {
        const char* path;
        std::uint32_t rights;
        long rc;
    };
    for (const auto& c : std::vector<Case>{{"SOFTWARE\\Torvane", Reg::KeyRead, 0},
                                           {"SOFTWARE\\Torvane", Reg::KeyWrite, 5},
                                           {"SOFTWARE\\Torvane\\AppInfo", 0x3F, 5},
                                           {"SOFTWARE\\TorvaneX", Reg::KeyWrite, 0},
                                           {"SOFTWARE", Reg::KeyReadWrite, 0}})
        EXPECT_EQ(OpenWith(r, c.path, c.rights), c.rc) << c.path << " " << c.rights;

    RegKey h = 0;
    std::uint32_t d = 0;
    // Creating counts as a write even when only read rights are asked for, and the refused call
    // leaves no key behind.
    EXPECT_EQ(r.CreateKeyEx(HKLM, "SOFTWARE\\Torvane\\New", "", 0, Reg::KeyRead, h, d), 5);
    EXPECT_FALSE(r.KeyExists(HKLM, "SOFTWARE\\Torvane\\New"));
    EXPECT_EQ(r.SetValueEx(openedBefore, "v", Reg::Sz, nullptr, 0), 5);
    EXPECT_EQ(r.DeleteValue(openedBefore, "v"), 5);
    EXPECT_EQ(r.DeleteKey(HKLM, "SOFTWARE\\Torvane\\AppInfo"), 5);
    EXPECT_EQ(r.CloseKey(openedBefore), 0);
    EXPECT_EQ(r.OpenHandles(), 0);
}

}  // namespace

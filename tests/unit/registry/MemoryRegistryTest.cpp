// What the in-memory registry offers beyond the contract it shares with the real one: the
// Windows enumeration order, and the faults tests inject.
#include <gtest/gtest.h>

#include "platform/portable/MemoryRegistry.h"

namespace {

constexpr RegKey HKLM = Reg::HKEY_LOCAL_MACHINE;

long OpenWith(MemoryRegistry& r, const std::string& path, std::uint32_t rights) {
    RegKey h = 0;
    const long rc = r.OpenKeyEx(HKLM, path, rights, h);
    if (rc == 0) r.CloseKey(h);
    return rc;
}

TEST(MemoryRegistry, EnumeratesInCreationOrderAsWindowsDoes) {
    MemoryRegistry r;
    for (const char* name : {"zeta", "Alpha", "mid"}) {
        r.PutValue(HKLM, "K", name, Reg::REG_SZ, "x");
        r.PutValue(HKLM, std::string("K\\") + name, "v", Reg::REG_SZ, "x");
    }
    r.PutValue(HKLM, "K", "ALPHA", Reg::REG_SZ, "again");  // keeps its place and spelling
    EXPECT_EQ(r.ValueNames(HKLM, "K"), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    EXPECT_EQ(r.SubKeys(HKLM, "k"), (std::vector<std::string>{"zeta", "Alpha", "mid"}));
    const auto v = r.Value(HKLM, "K", "alpha");
    ASSERT_TRUE(v);
    EXPECT_EQ(std::string(v->data.begin(), v->data.end()), std::string("again", 6));
}

TEST(MemoryRegistry, FailsOnlyTheNthCallFromNow) {
    MemoryRegistry r;
    r.PutValue(HKLM, "K", "v", Reg::REG_SZ, "x");
    EXPECT_EQ(OpenWith(r, "K", Reg::KEY_READ), 0);
    r.FailCall(RegOp::Open, 2, 1234);
    r.FailCall(RegOp::Open, 3, 5);
    EXPECT_EQ(OpenWith(r, "K", Reg::KEY_READ), 0);
    EXPECT_EQ(OpenWith(r, "K", Reg::KEY_READ), 1234);
    EXPECT_EQ(OpenWith(r, "K", Reg::KEY_READ), 5);
    EXPECT_EQ(OpenWith(r, "K", Reg::KEY_READ), 0);
    EXPECT_EQ(r.OpenHandles(), 0);
}

TEST(MemoryRegistry, DeniesWritesAtAndBelowAKeyOnly) {
    MemoryRegistry r;
    for (const char* path : {"SOFTWARE\\Torvane\\AppInfo", "SOFTWARE\\TorvaneX", "SOFTWARE"})
        r.PutValue(HKLM, path, "v", Reg::REG_SZ, "x");
    RegKey openedBefore = 0;
    ASSERT_EQ(r.OpenKeyEx(HKLM, "SOFTWARE\\Torvane\\AppInfo", 0x3F, openedBefore), 0);
    r.DenyWriteBelow(HKLM, "software\\torvane");

    struct Case {
        const char* path;
        std::uint32_t rights;
        long rc;
    };
    for (const auto& c : std::vector<Case>{{"SOFTWARE\\Torvane", Reg::KEY_READ, 0},
                                           {"SOFTWARE\\Torvane", Reg::KEY_WRITE, 5},
                                           {"SOFTWARE\\Torvane\\AppInfo", 0x3F, 5},
                                           {"SOFTWARE\\TorvaneX", Reg::KEY_WRITE, 0},
                                           {"SOFTWARE", Reg::KEY_READ_WRITE, 0}})
        EXPECT_EQ(OpenWith(r, c.path, c.rights), c.rc) << c.path << " " << c.rights;

    RegKey h = 0;
    std::uint32_t d = 0;
    EXPECT_EQ(r.CreateKeyEx(HKLM, "SOFTWARE\\Torvane\\New", "", 0, Reg::KEY_READ, h, d), 5);
    EXPECT_FALSE(r.KeyExists(HKLM, "SOFTWARE\\Torvane\\New"));
    EXPECT_EQ(r.SetValueEx(openedBefore, "v", Reg::REG_SZ, nullptr, 0), 5);
    EXPECT_EQ(r.DeleteValue(openedBefore, "v"), 5);
    EXPECT_EQ(r.DeleteKey(HKLM, "SOFTWARE\\Torvane\\AppInfo"), 5);
    r.CloseKey(openedBefore);
    EXPECT_EQ(r.OpenHandles(), 0);
}

}  // namespace

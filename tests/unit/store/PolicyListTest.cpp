// The entries a policy sets: the values of its key as text, in the registry's order, each one
// whole or not at all, and nothing that could keep the machine's own list from loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/portable/MemoryRegistry.h"
#include "store/PolicyList.h"
#include "support/RegistryData.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using namespace std::string_literals;

Entries Read(IRegistry& reg) {
    Entries entries;
    for (const EntryTexts& entry : ReadPolicyEntries(reg)) entries.emplace_back(entry.description, entry.path);
    return entries;
}

TEST(PolicyList, ReadsTheTextValuesInTheRegistrysOrderAndSkipsEveryOtherValue) {
    // The longest line allowed is description + " (" + path + ")".
    const std::string longest(MaxLineLength - std::string("Long (").size() - 1, 'x');
    const struct {
        const char* name;
        std::uint32_t type;
        std::string data;
        bool shown;
    } cases[] = {
        {"Zeta", Reg::Sz, "C:\\z.exe"s + '\0', true},
        {"Orders (old)", Reg::Sz, "C:\\db\\orders.mdb"s + '\0', true},
        {"Expanded", Reg::ExpandSz, "%ProgramFiles%\\app.exe"s + '\0', true},
        {"No terminator", Reg::Sz, "C:\\n.exe", true},
        {"Long", Reg::Sz, longest + '\0', true},
        {"Too long", Reg::Sz, longest + '\0', false},
        {"Number", Reg::Dword, std::string("\x01\0\0\0", 4), false},
        {"Bytes", Reg::Binary, "C:\\b.exe", false},
        {"Several", Reg::MultiSz, "C:\\a.exe\0C:\\b.exe\0\0"s, false},
        {"Empty", Reg::Sz, ""s + '\0', false},
        {"No data", Reg::Sz, "", false},
        {"", Reg::Sz, "C:\\default.exe"s + '\0', false},
        {"Half", Reg::Sz, "C:\\a.exe\0tail"s + '\0', false},
        {"Alpha", Reg::Sz, "C:\\a.exe"s + '\0', true},
    };
    MemoryRegistry reg;
    Entries expected;
    for (const auto& c : cases) {
        PutValue(reg, PolicyKeyPath, c.name, c.type, c.data);
        std::string text = c.data;
        while (!text.empty() && text.back() == '\0') text.pop_back();
        if (c.shown) expected.emplace_back(c.name, text);
    }
    EXPECT_EQ(Read(reg), expected);
    EXPECT_EQ(ValueNamesOf(reg, PolicyKeyPath).front(), "Zeta") << "the registry's own order";
}

TEST(PolicyList, AnExpandableValueIsAnEntryWhosePathExpands) {
    MemoryRegistry reg;
    PutValue(reg, PolicyKeyPath, "Expanded", Reg::ExpandSz, "%ProgramFiles%\\app.exe"s + '\0');
    PutValue(reg, PolicyKeyPath, "Plain", Reg::Sz, "%ProgramFiles%\\app.exe"s + '\0');
    const std::vector<EntryTexts> entries = ReadPolicyEntries(reg);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].PathExpandable());
    EXPECT_FALSE(entries[1].PathExpandable());
}

TEST(PolicyList, AMissingOrBrokenKeyGivesWhatCouldBeRead) {
    MemoryRegistry reg;
    EXPECT_TRUE(Read(reg).empty());
    MakeKey(reg, PolicyKeyPath);
    EXPECT_TRUE(Read(reg).empty());

    PutText(reg, PolicyKeyPath, "A", "a.exe");
    PutText(reg, PolicyKeyPath, "B", "b.exe");
    PutText(reg, PolicyKeyPath, "C", "c.exe");
    // The second value's read (its size, then its data) fails: the first stays, and nothing
    // after the failure is taken for a value of the key.
    reg.FailCall(RegOp::EnumValue, 3, Reg::InvalidHandle);
    EXPECT_EQ(Read(reg), (Entries{{"A", "a.exe"}}));
    reg.FailCall(RegOp::Open, 1, Reg::AccessDenied);
    EXPECT_TRUE(Read(reg).empty());
    EXPECT_EQ(Read(reg), (Entries{{"A", "a.exe"}, {"B", "b.exe"}, {"C", "c.exe"}}));
}

}  // namespace

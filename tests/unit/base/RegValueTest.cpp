// The value reader: which calls it makes to read a value whole (the size, then the data; a
// right guess of the room saves the size's call; a value that keeps growing is given up), and
// what its two text rules and its number rule take from a value's type and bytes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "support/RecordingRegistry.h"
#include "support/RegistryData.h"

namespace {

using namespace std::string_literals;

const std::string KeyPath = "SOFTWARE\\Torvane\\Values";

class RegValueRead : public testing::Test {
protected:
    void SetUp() override { MakeKey(reg, KeyPath); }

    // Reads with a key of its own, recording only the reader's calls.
    template <typename Read>
    auto Reading(Read read) {
        OwnedRegKey key(reg);
        EXPECT_EQ(key.Open(Reg::LocalMachine, KeyPath, Reg::KeyQueryValue), Reg::Success);
        reg.calls.clear();
        auto value = read(key.Get());
        calls = reg.Count(RegOp::QueryValue) + reg.Count(RegOp::EnumValue);
        return value;
    }
    RegValue ByName(const std::string& name, std::uint32_t firstRoom = 0) {
        return Reading([&](RegKey key) { return ReadRegValue(reg, key, name, firstRoom); });
    }
    NamedRegValue ByIndex(std::uint32_t index) {
        return Reading([&](RegKey key) { return ReadRegValueAt(reg, key, index); });
    }
    // Before each of the next `times` reads of a value, it grows by `by` bytes.
    void GrowBeforeReads(RegOp op, int times, std::size_t by) {
        if (times == 0) return;
        reg.Before(op, [=, this] {
            grown += std::string(by, 'g');
            PutText(reg, KeyPath, "Path", grown);
            GrowBeforeReads(op, times - 1, by);
        });
    }

    RecordingRegistry reg;
    int calls = 0;
    std::string grown = "C:\\a.exe";
};

TEST_F(RegValueRead, ReadsTheSizeThenTheDataOrGuessesTheRoom) {
    const std::string longPath(2000, 'p');
    PutText(reg, KeyPath, "Path", "C:\\a.exe");
    PutText(reg, KeyPath, "Long", longPath);
    const struct {
        const char* name;
        std::uint32_t firstRoom;
        std::string data;
        int calls;
    } cases[] = {
        {"Path", 0, "C:\\a.exe"s + '\0', 2},   // its size, then its data
        {"Path", 512, "C:\\a.exe"s + '\0', 1}, // the guess was room enough
        {"Path", 9, "C:\\a.exe"s + '\0', 1},   // exactly enough
        {"Path", 8, "C:\\a.exe"s + '\0', 2},   // a byte short: read again into room for it
        {"Long", 512, longPath + '\0', 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.firstRoom));
        const RegValue value = ByName(c.name, c.firstRoom);
        EXPECT_EQ(value.status, Reg::Success);
        EXPECT_EQ(value.type, Reg::Sz);
        EXPECT_EQ(value.data, c.data);
        EXPECT_EQ(calls, c.calls);
    }
    const RegValue missing = ByName("Gone", 512);
    EXPECT_EQ(missing.status, Reg::FileNotFound);
    EXPECT_EQ(calls, 1);
}

TEST_F(RegValueRead, AValueThatKeepsGrowingIsGivenUpAfterThreeReads) {
    PutText(reg, KeyPath, "Path", grown);
    // Growing by one byte still fits the byte to spare; by two it does not.
    GrowBeforeReads(RegOp::QueryValue, 3, 2);
    RegValue value = ByName("Path");
    EXPECT_EQ(value.status, Reg::Success) << "the size, two reads too short, the third fits";
    EXPECT_EQ(value.data, grown + '\0');
    EXPECT_EQ(calls, 4);

    GrowBeforeReads(RegOp::QueryValue, 4, 2);
    value = ByName("Path");
    EXPECT_EQ(value.status, Reg::MoreData);
    EXPECT_TRUE(value.data.empty());
    EXPECT_EQ(calls, 4);

    GrowBeforeReads(RegOp::EnumValue, 4, 2);
    const NamedRegValue named = ByIndex(0);
    EXPECT_EQ(named.status, Reg::MoreData);
    EXPECT_EQ(named.name, "") << "a name only with the value read whole";
}

TEST_F(RegValueRead, ByIndexGivesTheNameWithTheValueAndAFailedCallAsItCame) {
    const std::string longName(300, 'n');
    PutValue(reg, KeyPath, longName, Reg::Dword, "\x2A\0\0\0"s);
    PutText(reg, KeyPath, "Path", "C:\\a.exe");
    NamedRegValue value = ByIndex(0);
    EXPECT_EQ(value.status, Reg::Success);
    EXPECT_EQ(value.name, longName);
    EXPECT_EQ(value.type, Reg::Dword);
    EXPECT_EQ(value.data, "\x2A\0\0\0"s);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ByIndex(2).status, Reg::NoMoreItems);

    // The data's read fails after its size was read.
    reg.FailCall(RegOp::EnumValue, 2, 1016);
    value = ByIndex(1);
    EXPECT_EQ(value.status, 1016);
    EXPECT_TRUE(value.name.empty());
    EXPECT_TRUE(value.data.empty());
}

TEST(RegValueRules, TakeTextAndNumbersOnlyFromTheirTypes) {
    const auto none = std::nullopt;
    const struct {
        std::uint32_t type;
        std::string data;
        std::optional<std::string> oneText, lastByteEnds;
        std::optional<std::uint32_t> dword;
    } cases[] = {
        {Reg::Sz, "C:\\a.exe"s + '\0', "C:\\a.exe", "C:\\a.exe", none},
        {Reg::ExpandSz, "%TEMP%"s + '\0', "%TEMP%", "%TEMP%", none},
        // Without its terminator: the key object's rule still takes the last byte for it.
        {Reg::Sz, "C:\\a.exe", "C:\\a.exe", "C:\\a.exe"s.substr(0, 7), none},
        {Reg::Sz, "a"s + '\0' + '\0', "a", "a"s + '\0', none},
        {Reg::Sz, ""s + '\0', "", "", none},
        {Reg::Sz, "", "", "", none},
        {Reg::Sz, "a"s + '\0' + "b" + '\0', none, "a"s + '\0' + "b", none},
        {Reg::MultiSz, "a"s + '\0' + "b" + '\0' + '\0', none, "a"s + '\0' + "b" + '\0' + '\0', none},
        {Reg::Binary, "C:\\a.exe"s + '\0', none, none, none},
        {Reg::Dword, "\x01\x02\x03\x04"s, none, none, 0x04030201u},
        {Reg::Dword, "\x01\x02\x03"s, none, none, none},
        {Reg::Dword, "\x01\0\0\0\0"s, none, none, none},
        {Reg::DwordBigEndian, "\0\0\0\x01"s, none, none, none},
        {Reg::None, "a"s + '\0', none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " of " + std::to_string(c.data.size()) +
                     " bytes");
        RegValue value{Reg::Success, c.type, c.data};
        EXPECT_EQ(TextOf(value, TextRule::OneText), c.oneText);
        EXPECT_EQ(TextOf(value, TextRule::LastByteEnds), c.lastByteEnds);
        EXPECT_EQ(DwordOf(value), c.dword);
        // A value that was not read holds nothing, whatever its type.
        value.status = Reg::MoreData;
        EXPECT_EQ(TextOf(value, TextRule::OneText), none);
        EXPECT_EQ(TextOf(value, TextRule::LastByteEnds), none);
        EXPECT_EQ(DwordOf(value), none);
    }
}

}  // namespace

// The value record, the value collection and the character count they use.
#include <gtest/gtest.h>

#include "platform/AppError.h"
#include "platform/Registry.h"
#include "registry/CountOccurrences.h"
#include "registry/RegData.h"
#include "registry/colRegistry.h"
#include "unit/registry/RegistryFixture.h"

namespace {

// The count minds case, so "aAa" holds two of "a". A comparison of two characters or of none gives
// 0. The result has 16 bits: 32767 matches are the most it can hold, and one more raises an
// overflow.
TEST(CountOccurrences, CountsOneCharacterExactly) {
    struct Case {
        std::string text, comparison;
        std::int16_t count;
    };
    for (const auto& c : std::vector<Case>{{"a\0b\0\0"s, "\0"s, 3},
                                           {"", "\0"s, 0},
                                           {"aAa", "a", 2},
                                           {"abab", "ab", 0},
                                           {"abc", "", 0},
                                           {std::string(32767, 'x'), "x", 32767}})
        EXPECT_EQ(CountOccurrences(c.text, c.comparison), c.count) << c.text.size();
    EXPECT_EQ(RaisedBy([] { (void)CountOccurrences(std::string(32768, 'x'), "x"); }).Number(),
              RuntimeError::Overflow);
}

// A number written from text is read as every number of the program is, in 32 bits.
TEST(RegData, TextBecomesAThirtyTwoBitNumber) {
    // Blanks and tabs around the number are skipped, but a blank inside it, as in "4 0", is a type
    // mismatch.
    EXPECT_EQ(ToLong("\t40000 "s), 40000);
    // The lowest 32-bit number is written as a subtraction because 2147483648 itself does not fit
    // an int.
    EXPECT_EQ(ToLong("-2147483648"s), -2147483647 - 1);
    EXPECT_EQ(RaisedBy([] { (void)ToLong("2147483648"s); }).Number(), RuntimeError::Overflow);
    EXPECT_EQ(RaisedBy([] { (void)ToLong("4 0"s); }).Number(), RuntimeError::TypeMismatch);
    EXPECT_EQ(RaisedBy([] { (void)ToLong(RegBytes{1}); }).Number(), RuntimeError::TypeMismatch);
}

// Fills both the text and the number whatever the type is, so that the tests can see the getters
// choose by type and not by what is there.
clsRegKeyData Record(std::int16_t type, const std::string& text) {
    clsRegKeyData r;
    r.SetDataType(type);
    r.SetStringValue(text);
    r.SetLongValue(42);
    return r;
}

TEST(clsRegKeyData, GivesDataOnlyForItsOwnType) {
    EXPECT_EQ(Record(Reg::Sz, "t").GetDataStr(), "t");
    EXPECT_EQ(Record(Reg::Sz, "t").GetDataLong(), 0);
    EXPECT_EQ(Record(Reg::Dword, "t").GetDataStr(), "");
    EXPECT_EQ(Record(Reg::Dword, "t").GetDataLong(), 42);
    // The text has three NULs, and the last one only ends the list, which leaves two strings.
    EXPECT_EQ(Record(Reg::MultiSz, "a\0bc\0\0"s).GetMultiStringCount(), 2);
    EXPECT_EQ(Record(Reg::Sz, "a\0bc\0\0"s).GetMultiStringCount(), 0);
}

TEST(clsRegKeyData, RaisesSubscriptErrorsForArraysThatDoNotFit) {
    std::vector<std::string> one(1);
    EXPECT_EQ(RaisedBy([&] { Record(Reg::MultiSz, "a\0b\0\0"s).GetDataMultiStr(one); }).Number(),
              RuntimeError::SubscriptOutOfRange);
    // The strings are copied one by one, so "a" is already in place when the second finds no room.
    EXPECT_EQ(one, std::vector<std::string>{"a"});

    clsRegKeyData r;
    // 1001 bytes are the most a record takes; one more raises.
    r.SetData(RegBytes(1001, 7));
    EXPECT_EQ(RaisedBy([&] { r.SetData(RegBytes(1002, 7)); }).Number(), RuntimeError::SubscriptOutOfRange);
}

TEST(colRegistry, KeepsRecordsInOrderByKeyWithoutRegardToCase) {
    colRegistry col;
    col.Add("First", "First", Reg::Sz, "1"s);
    // An empty key still gives the caller a record, but the collection does not grow, so "Second"
    // gets position 2.
    col.Add("", "", Reg::Dword, std::int32_t{5});  // returned, not kept
    // Text given for a Dword is turned into a number on adding, as the read of 12 below shows.
    col.Add("Second", "Second", Reg::Dword, "12"s);
    // 514 bytes are the most Add accepts for this type; 515 raise below.
    col.Add("Other", "Other", Reg::None, RegBytes(514, 1));
    ASSERT_EQ(col.Count(), 3);
    EXPECT_EQ(col.Item("SECOND").LongValue(), 12);
    EXPECT_EQ(col.Item(1).StringValue(), "1");
    std::vector<std::string> keys;
    for (const auto& r : col.NewEnum()) keys.push_back(r.Key);
    EXPECT_EQ(keys, (std::vector<std::string>{"First", "Second", "Other"}));

    // "first" differs from "First" only in case and so counts as a duplicate key.
    EXPECT_EQ(RaisedBy([&] { col.Add("first", "first", Reg::Sz, "again"s); }).Number(), 457);
    EXPECT_EQ(RaisedBy([&] { col.Add("x", "x", Reg::None, "text"s); }).Number(),
              RuntimeError::TypeMismatch);
    EXPECT_EQ(RaisedBy([&] { col.Add("y", "y", Reg::None, RegBytes(515, 1)); }).Number(),
              RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(RaisedBy([&] { col.Add("z", "z", Reg::Dword, "many"s); }).Number(),
              RuntimeError::TypeMismatch);
    // None of the failed calls left a record behind.
    EXPECT_EQ(col.Count(), 3);

    col.Remove("first");
    // Positions close up after a removal: with "First" gone, "Second" is at 1, and position 2 is
    // "Other".
    col.Remove(2);
    ASSERT_EQ(col.Count(), 1);
    EXPECT_EQ(col.Item(1).Key, "Second");
    EXPECT_THROW(col.Remove("missing"), AppError);
    EXPECT_THROW(col.Remove(2), AppError);
}

}  // namespace

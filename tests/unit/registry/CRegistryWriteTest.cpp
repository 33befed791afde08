// Writing values, creating keys and deleting values.
#include "unit/registry/RegistryFixture.h"

namespace {

const std::string Torvane = "SOFTWARE\\Torvane";
const std::string AppInfo = "SOFTWARE\\Torvane\\AppInfo";

// Every test starts with one cached value at position 1, so ValueCount begins at 2.
class WriteTest : public RegistryFixture {
protected:
    void SetUp() override {
        Put(AppInfo, "mdbCount", Reg::Sz, "0");
        Load(AppInfo);
    }
};

// One write and what must come of it. A regType of 0 leaves the choice of type to SetValue;
// another number asks for that type.
struct TypeChoice {
    RegData value;
    std::int16_t regType;
    std::uint32_t type;
    // Closing NULs are not part of these bytes unless the value itself has them.
    std::string written;  // exactly the bytes handed to the registry
    // This can differ from the bytes written: "a\0b" is handed over without a closing NUL and
    // reads back as "a\0b\0".
    std::string read;     // GetValue after the reload
};

// With type 0 a percent sign selects ExpandSz, an embedded NUL MultiSz, a number Dword and bytes
// Binary. A type asked for wins over this: "50% a\0b" with type 1 is written as Sz, and the text "
// 42 " with type 4 as the number 42.
TEST_F(WriteTest, SetValueWritesTheTypeAskedForOrChosenByTheKindOfValue) {
    const std::vector<TypeChoice> cases = {
        {"plain"s, 0, Reg::Sz, "plain", "plain"},
        {"100%"s, 0, Reg::ExpandSz, "100%", "100%"},
        {"a\0b"s, 0, Reg::MultiSz, "a\0b"s, "a\0b\0"s},
        {std::int16_t{5}, 0, Reg::Dword, Dword(5), "5"},
        {std::int32_t{-1}, 0, Reg::Dword, Dword(0xFFFFFFFF), "-1"},
        {RegBytes{1, 0, 2}, 0, Reg::Binary, "\1\0\2"s, ""},
        {"50% a\0b"s, 1, Reg::Sz, "50% a\0b"s, "50% a\0b"s},
        {std::int32_t{7}, 1, Reg::Sz, "7", "7"},
        {"%QUORLIN_HOME%"s, 2, Reg::ExpandSz, "%QUORLIN_HOME%", "%QUORLIN_HOME%"},
        {" 42 "s, 4, Reg::Dword, Dword(42), "42"},
        {RegBytes{9}, 3, Reg::Binary, "\x09"s, ""},
        {"one\0two\0\0"s, 7, Reg::MultiSz, "one\0two\0\0"s, "one\0two\0\0"s},
    };
    for (const auto& c : cases) {
        // Writes() gives all writes recorded so far, so the record is emptied to leave only this
        // case's.
        registry.calls.clear();
        EXPECT_TRUE(reg.SetValue("v", c.value, c.regType)) << c.written;
        const auto writes = Writes();
        ASSERT_EQ(writes.size(), 1u) << c.written;
        EXPECT_EQ(writes[0].type, c.type) << c.written;
        EXPECT_EQ(writes[0].data, c.written);
        EXPECT_EQ(reg.GetValue("v"), c.read) << "the cache is reloaded";
    }
    // All cases write the same name, so the key holds mdbCount and "v", and the count is one more
    // than that.
    EXPECT_EQ(reg.ValueCount(), 3);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(registry.OpenHandles(), 0);
}

// A kind of value that cannot be stored as the type asked for gives false without a message. Text
// for a Dword is a fitting kind, so there the content decides: "abc" is no number and raises a
// type mismatch, and 99999999999 exceeds 32 bits and raises an overflow.
TEST_F(WriteTest, SetValueWritesNothingForAKindOfValueThatDoesNotFitTheType) {
    const std::vector<std::pair<RegData, std::int16_t>> cases = {
        {RegBytes{1}, 1}, {RegBytes{1}, 4}, {std::int16_t{5}, 3}, {"x"s, 3}, {"x"s, 5}, {"x"s, 11}};
    for (const auto& [value, regType] : cases) EXPECT_FALSE(reg.SetValue("v", value, regType)) << regType;
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(boxes.Shown().empty());

    EXPECT_EQ(RaisedBy([&] { (void)reg.SetValue("v", "abc", 4); }).Number(), RuntimeError::TypeMismatch);
    EXPECT_EQ(RaisedBy([&] { (void)reg.SetValue("v", "99999999999", 4); }).Number(), RuntimeError::Overflow);
    // The conversion comes before the write, so a text that raises leaves the stored value
    // untouched.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(registry.OpenHandles(), 0);
}

TEST_F(WriteTest, SetValueByPositionWritesTheCachedValueOfThatPosition) {
    EXPECT_TRUE(reg.SetValue(1, "7"));
    // SetValue hands over only the text's own byte; the closing NUL is added where the value is
    // stored.
    EXPECT_EQ(Stored(AppInfo, "mdbCount"), "7\0"s);

    const AppError e = RaisedBy([&] { (void)reg.SetValue(2, "x"); });
    EXPECT_EQ(e.Number(), 1200);
    EXPECT_EQ(e.Description(), "Invalid Index");
    // The one write is the earlier one: position 2 does not exist, and the lookup raises before
    // anything is written.
    ASSERT_EQ(Writes().size(), 1u);
}

// The failure is injected into the value write itself, after the key was opened, which is the case
// that shows a message.
TEST_F(WriteTest, AWriteTheRegistryRefusesIsReportedAndStillReloads) {
    registry.FailCall(RegOp::SetValue, 1, Reg::AccessDenied);
    // This value is added without the key object knowing of it, so the count of 3 below can only
    // come from a reload.
    Put(AppInfo, "added", Reg::Sz, "meanwhile");
    EXPECT_FALSE(reg.SetValue("mdbCount", "1"));
    EXPECT_EQ(reg.LastStatus(), Reg::AccessDenied);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Darn!!  Couldn't write new value.");
    EXPECT_EQ(boxes.Shown()[0].style, Mb::OkOnly);
    EXPECT_EQ(boxes.Shown()[0].title, "");
    EXPECT_EQ(reg.GetValue("mdbCount"), "0");
    EXPECT_EQ(reg.ValueCount(), 3);

    EXPECT_TRUE(reg.SetValue("mdbCount", "1"));
    EXPECT_EQ(reg.LastStatus(), 0) << "each write starts afresh";
}

TEST_F(WriteTest, AKeyTheUserMayNotChangeIsNotWritten) {
    registry.DenyWriteBelow(HKLM, Torvane);
    // Read access lets the reload open the key, which a request for write rights could not do
    // below a denied key.
    reg.SetAccess(Reg::KeyRead);
    EXPECT_FALSE(reg.SetValue("mdbCount", "1"));
    EXPECT_EQ(reg.LastStatus(), Reg::AccessDenied);
    // The refusal comes when the key is opened, not from the value write, so only the result and
    // LastStatus tell of it.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Stored(AppInfo, "mdbCount"), "0\0"s);
    EXPECT_EQ(reg.ValueCount(), 2) << "reading is still allowed";
}

// SetKey passes over a missing key quietly, but SetValue raises for it. LastStatus keeps the code
// of the failed open, so it can still be read after the error is caught.
TEST_F(WriteTest, WritingToAMissingKeyRaisesFromTheReload) {
    Load(Torvane + "\\Missing");
    const AppError e = RaisedBy([&] { (void)reg.SetValue("x", "1"); });
    EXPECT_EQ(e.Number(), static_cast<std::int32_t>(0x80040201u));
    EXPECT_EQ(e.Source(), "GetKeyInfo");
    EXPECT_EQ(e.Description(), "Unable to open Key");
    EXPECT_TRUE(Writes().empty());
    EXPECT_FALSE(registry.KeyExists(HKLM, Torvane + "\\Missing"));
    EXPECT_EQ(reg.LastStatus(), Reg::FileNotFound);
}

// Create works although Load switched AutoCreate off. It moves the current path to the sub-key at
// once, so until the next load or write the cache belongs to the parent while writes go to the
// sub-key.
TEST_F(RegistryFixture, CreateMakesTheSubKeyCurrentWithoutLoadingIt) {
    Put(Torvane, "before", Reg::Sz, "1");
    Load(Torvane);
    EXPECT_TRUE(reg.Create("AppInfo"));
    EXPECT_EQ(reg.Key(), AppInfo);
    EXPECT_TRUE(registry.KeyExists(HKLM, AppInfo));
    EXPECT_EQ(reg.GetValue("before"), "1") << "the cache still describes the key loaded before";
    EXPECT_EQ(reg.ValueCount(), 2);

    EXPECT_TRUE(reg.SetValue("mdbCount", "0"));
    EXPECT_EQ(Stored(AppInfo, "mdbCount"), "0\0"s);
    // The parent still holds only its own value, so the write did not go to the key the cache was
    // loaded from.
    EXPECT_EQ(registry.ValueNames(HKLM, Torvane), (std::vector<std::string>{"before"}));
    EXPECT_EQ(registry.OpenHandles(), 0);
}

// A name equal to the current path is taken as that key itself and not as a sub-key of it. Load
// gives the object this path although the key does not exist yet.
TEST_F(RegistryFixture, CreateOfTheCurrentKeysOwnNameCreatesThatKey) {
    Load("Tools");
    EXPECT_TRUE(reg.Create("Tools"));
    EXPECT_EQ(reg.Key(), "Tools");
    EXPECT_TRUE(registry.KeyExists(HKLM, "Tools"));
    EXPECT_FALSE(registry.KeyExists(HKLM, "Tools\\Tools"));
}

TEST_F(RegistryFixture, CreateWithAValueWritesIt) {
    Load(Torvane);
    EXPECT_TRUE(reg.Create("AppInfo", "AppName", "Quorlin Utility"));
    EXPECT_EQ(Stored(AppInfo, "AppName"), "Quorlin Utility\0"s);
    EXPECT_EQ(reg.GetValue("AppName"), "Quorlin Utility") << "the write reloads";

    registry.FailCall(RegOp::SetValue, 1, Reg::AccessDenied);
    // The result tells only whether the key was made. The failed value shows two messages, first
    // the one from SetValue and then the one from Create.
    EXPECT_TRUE(reg.Create("Sub", "Name", "x")) << "the key was made";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Darn!!  Couldn't write new value.", "Could not set value"}));
    EXPECT_EQ(registry.OpenHandles(), 0);
}

TEST_F(RegistryFixture, CreateReportsAKeyThatCannotBeMade) {
    Load(Torvane);
    // Denied only after the load, so that the load can open the key with the object's usual
    // access.
    registry.DenyWriteBelow(HKLM, Torvane);
    EXPECT_FALSE(reg.Create("AppInfo"));
    EXPECT_EQ(reg.LastStatus(), Reg::AccessDenied);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Unknown error"}));
    EXPECT_FALSE(registry.KeyExists(HKLM, AppInfo));
    EXPECT_EQ(registry.OpenHandles(), 0);
}

// SetRoot leaves its key open. Create has to release that handle as well as its own, or it would
// stay open after the current path has moved on.
TEST_F(RegistryFixture, CreateClosesAKeyStillHeld) {
    reg.SetKey(Torvane);
    reg.SetRoot(HKLM);
    ASSERT_EQ(registry.OpenHandles(), 1);
    EXPECT_TRUE(reg.Create("AppInfo"));
    EXPECT_EQ(registry.OpenHandles(), 0);
}

TEST_F(WriteTest, DeleteValueRemovesItFromTheKeyAndTheCache) {
    Put(AppInfo, "gone", Reg::Sz, "x");
    Load(AppInfo);
    // The name is matched without regard to case, in the registry and in the cache.
    EXPECT_TRUE(reg.DeleteValue("GONE"));
    EXPECT_FALSE(registry.Value(HKLM, AppInfo, "gone"));
    // Down from 3: the cache drops the value too, so positions and count follow without another
    // SetKey.
    EXPECT_EQ(reg.ValueCount(), 2);
    EXPECT_EQ(reg.GetName(1), "mdbCount");

    EXPECT_FALSE(reg.DeleteValue("gone"));
    EXPECT_EQ(reg.LastStatus(), Reg::FileNotFound);
    registry.DenyWriteBelow(HKLM, AppInfo);
    EXPECT_FALSE(reg.DeleteValue("mdbCount"));
    EXPECT_TRUE(registry.Value(HKLM, AppInfo, "mdbCount"));

    Load(Torvane + "\\Missing");
    // Unlike SetValue, DeleteValue answers a missing key with false.
    EXPECT_FALSE(reg.DeleteValue("mdbCount")) << "nothing is raised";
    EXPECT_EQ(registry.OpenHandles(), 0);
}

}  // namespace

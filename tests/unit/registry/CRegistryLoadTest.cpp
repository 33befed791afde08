// Loading a key into the cache, and every read from the cache.
#include "unit/registry/RegistryFixture.h"

#include <algorithm>
#include <cctype>

namespace {

// The character is taken as unsigned char because std::toupper is undefined for negative values,
// which a signed char gives for bytes above 0x7F.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

const std::string AppInfo = "SOFTWARE\\Torvane\\AppInfo";

// A key with one value of each kind, in this order.
struct CachedValue {
    // The unnamed value appears as "<DEFAULT>" here, while the registry itself stores it under an
    // empty name.
    std::string name;  // as the cache names it
    std::uint32_t type;
    std::string stored;
    std::string text;  // what GetValue gives
};
// The order matters: a value's index plus one is the position the tests look it up by. Texts with
// embedded NULs need the s suffix, since a plain literal would end at its first NUL.
const std::vector<CachedValue> EveryKind = {
    {"<DEFAULT>", Reg::Sz, "unnamed", "unnamed"},
    {"Text", Reg::Sz, "abc", "abc"},
    {"Empty", Reg::Sz, "", ""},
    {"Home", Reg::ExpandSz, "%QUORLIN_HOME%\\db", "%QUORLIN_HOME%\\db"},
    {"Multi", Reg::MultiSz, "a\0bc\0\0"s, "a\0bc\0\0"s},
    {"Gap", Reg::MultiSz, "a\0\0b\0\0"s, "a\0\0b\0\0"s},
    {"Number", Reg::Dword, Dword(0xFFFFFFFF), "-1"},
    {"Bytes", Reg::Binary, "\1\2"s, ""},
    // Values of other types are cached too, and the values after them still load.
    {"BigEndian", Reg::DwordBigEndian, Dword(7), ""},
    {"Nothing", Reg::None, "\x09"s, ""},
    {"Last", Reg::Sz, "still read", "still read"},
};

// Stores the values in table order before loading, so that the cache's positions can be compared
// with the table's. A value added to the table moves the first invalid position, which the lookup
// test below gives as the number 12.
class LoadedKey : public RegistryFixture {
protected:
    void SetUp() override {
        for (const auto& v : EveryKind)
            Put(AppInfo, v.name == "<DEFAULT>" ? "" : v.name, v.type, v.stored);
        Load(AppInfo);
    }
};

// Each value must come back the same by its name, by its name in capitals and by its position, so
// a lookup that minds case or counts from zero fails here.
TEST_F(LoadedKey, CachesEveryValueInOrderFoundByNameOrPosition) {
    // After a load ValueCount is one more than the number of values, so it serves as the excluded
    // end of a loop from 1. The eleven values here give 12.
    EXPECT_EQ(reg.ValueCount(), static_cast<int>(EveryKind.size()) + 1);
    for (std::size_t i = 0; i < EveryKind.size(); ++i) {
        const auto& v = EveryKind[i];
        const int position = static_cast<int>(i) + 1;
        EXPECT_EQ(reg.GetName(position), v.name);
        EXPECT_EQ(reg.GetValue(v.name), v.text) << v.name;
        EXPECT_EQ(reg.GetValue(Upper(v.name)), v.text) << v.name;
        EXPECT_EQ(reg.GetValue(position), v.text) << v.name;
        EXPECT_EQ(reg.GetValueType(v.name), static_cast<std::int16_t>(v.type)) << v.name;
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(registry.OpenHandles(), 0);
}

// Text and type lookups show a message and return an empty result, whereas GetName raises the same
// description as an error. Callers of GetName therefore have to be ready to catch.
TEST_F(LoadedKey, FailedLookupsAreShownAndGiveEmptyText) {
    struct Lookup {
        ValueRequest request;
        const char* description;
    };
    // Positions 0 and 12 lie just outside the valid range of 1 to 11.
    for (const Lookup& l : std::vector<Lookup>{{"mdbCount", "Name not Found in Current Key"},
                                                {0, "Invalid Index"},
                                                {12, "Invalid Index"}}) {
        // Clearing here keeps the count of two to this lookup: one box from GetValue and one from
        // GetValueType.
        boxes.Clear();
        EXPECT_EQ(reg.GetValue(l.request), "");
        EXPECT_EQ(reg.GetValueType(l.request), 0);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        for (const auto& box : boxes.Shown()) {
            EXPECT_EQ(box.text, l.description);
            EXPECT_EQ(box.style, Mb::OkOnly);
            EXPECT_EQ(box.title, "Registry Collection");
        }
    }
    const AppError e = RaisedBy([&] { (void)reg.GetName(12); });
    EXPECT_EQ(e.Number(), 1200);
    EXPECT_EQ(e.Source(), "Registry Collection");
    EXPECT_EQ(e.Description(), "Invalid Index");
}

// A value of the wrong type quietly gives zero, no text or an empty string. A missing value is
// different: GetLongValue and GetTextValue raise, while GetExpandedValue still gives an empty
// string.
TEST_F(LoadedKey, TypedReads) {
    EXPECT_EQ(reg.GetLongValue("Number"), -1);
    // The stored number is 7, but a big-endian number does not count as a Dword for this read and
    // gives 0.
    EXPECT_EQ(reg.GetLongValue("BigEndian"), 0);
    EXPECT_EQ(reg.GetLongValue("Text"), 0);
    EXPECT_EQ(reg.GetTextValue("Text"), "abc");
    EXPECT_EQ(reg.GetTextValue("Home"), "%QUORLIN_HOME%\\db");
    EXPECT_EQ(reg.GetTextValue("Bytes"), std::nullopt);
    EXPECT_EQ(reg.GetTextValue("Nothing"), std::nullopt);
    // The fixture's environment sets QUORLIN_HOME to C:\Quorlin, so the stored text
    // "%QUORLIN_HOME%\db" becomes "C:\Quorlin\db" here, while GetTextValue leaves the variable as
    // it is.
    EXPECT_EQ(reg.GetExpandedValue("Home"), "C:\\Quorlin\\db");
    EXPECT_EQ(reg.GetExpandedValue("Text"), "abc");
    EXPECT_EQ(reg.GetExpandedValue("Number"), "");
    EXPECT_EQ(reg.GetExpandedValue("missing"), "");
    EXPECT_TRUE(boxes.Shown().empty());

    EXPECT_EQ(RaisedBy([&] { (void)reg.GetLongValue("missing"); }).Number(), 1200);
    EXPECT_EQ(RaisedBy([&] { (void)reg.GetTextValue(99); }).Description(), "Invalid Index");
}

TEST_F(LoadedKey, MultiStringsSplitUpToTheFirstEmptyText) {
    std::vector<std::string> texts;
    reg.GetMultiStrValue("Multi", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "bc"}));
    reg.GetMultiStrValue("Gap", texts);
    // The result has one element for each NUL but the last: four NULs give three. Filling stops at
    // the empty text after "a", so "b" is not delivered and the remaining elements stay empty.
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "", ""}));

    // The marker shows that the caller's vector is left alone, both when the name is missing,
    // which raises nothing, and when the type is wrong, which does.
    texts = {"kept"};
    reg.GetMultiStrValue("missing", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"kept"}));

    const AppError e = RaisedBy([&] { reg.GetMultiStrValue("Text", texts); });
    EXPECT_EQ(e.Number(), static_cast<std::int32_t>(0x80040209u));
    EXPECT_EQ(e.Source(), "CRegistry");
    EXPECT_EQ(e.Description(), "The value you tried to retrive was nit a MultiSrting type");
    EXPECT_EQ(texts, (std::vector<std::string>{"kept"}));
}

TEST_F(RegistryFixture, ANewObjectHoldsNothing) {
    EXPECT_EQ(reg.Root(), Reg::LocalMachine);
    EXPECT_EQ(reg.Key(), "");
    EXPECT_TRUE(reg.AutoCreate());
    EXPECT_EQ(reg.Access(), 0x2001Fu);
    // Zero means that no load has got through yet; a loaded key without values gives 1.
    EXPECT_EQ(reg.ValueCount(), 0);
    EXPECT_EQ(registry.OpenHandles(), 0);
    // Without a loaded key there is nowhere to keep a default, so the assignment has no effect and
    // raises nothing.
    reg.SetDefault("ignored");
    EXPECT_EQ(reg.Default(), "");
}

// SetKey takes over the new path even if the key cannot be opened, but the cache changes only with
// a load that opens its key. Afterwards Key() and the cached values can therefore belong to
// different keys.
TEST_F(RegistryFixture, AKeyThatCannotBeOpenedLeavesTheEarlierLoadInPlace) {
    Load("SOFTWARE\\Torvane");
    EXPECT_EQ(reg.ValueCount(), 0) << "no load got through yet";
    EXPECT_EQ(reg.Key(), "SOFTWARE\\Torvane");
    EXPECT_EQ(reg.GetValue("mdbCount"), "");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Name not Found in Current Key"}));
    EXPECT_EQ(boxes.Shown()[0].title, "Registry Collection");

    Put(AppInfo, "mdbCount", Reg::Sz, "3");
    Load(AppInfo);
    Load("SOFTWARE\\Torvane\\Missing");
    // The count of 2 is the one value of AppInfo plus one, still there after the failed load of
    // the missing key.
    EXPECT_EQ(reg.ValueCount(), 2);
    EXPECT_EQ(reg.GetValue("mdbCount"), "3");
    EXPECT_FALSE(registry.KeyExists(HKLM, "SOFTWARE\\Torvane\\Missing"));
    EXPECT_EQ(registry.OpenHandles(), 0);
}

TEST_F(RegistryFixture, AutoCreateMakesAMissingKeyWithTheKeysAboveIt) {
    // AutoCreate is on in a new object, so SetKey itself makes the key. Load() would switch it off
    // first.
    reg.SetKey("SOFTWARE\\Torvane\\FilePaths\\mdb0");
    EXPECT_TRUE(registry.KeyExists(HKLM, "SOFTWARE\\Torvane\\FilePaths\\mdb0"));
    EXPECT_EQ(reg.ValueCount(), 1);
    EXPECT_TRUE(boxes.Shown().empty());

    Load("SOFTWARE\\Torvane\\FilePaths");  // sub-keys, no values
    EXPECT_EQ(reg.ValueCount(), 1);
}

// Each code gets its own registry, message box and key object, so that the injected failure and
// the single box belong to that case alone. The object keeps AutoCreate on, which is what leads
// SetKey to the failing Create call.
TEST_F(RegistryFixture, KeysThatCannotBeCreatedAreReported) {
    for (const auto& [code, text] : std::vector<std::pair<long, std::string>>{
             {Reg::BadKey, "Cannot Open Parent Key"}, {Reg::AccessDenied, "Unknown error"}}) {
        MemoryRegistry r;
        ScriptedMessageBox b;
        CRegistry k(r, b, environment);
        r.FailCall(RegOp::Create, 1, code);
        k.SetKey("SOFTWARE\\New");
        ASSERT_EQ(b.Shown().size(), 1u);
        EXPECT_EQ(b.Shown()[0].text, text);
        EXPECT_EQ(b.Shown()[0].style, Mb::OkOnly);
        EXPECT_EQ(b.Shown()[0].title, "") << "the application's title";
        EXPECT_EQ(k.ValueCount(), 0);
        EXPECT_FALSE(r.KeyExists(HKLM, "SOFTWARE\\New"));
    }
}

TEST_F(RegistryFixture, UnnamedValuesOfOtherThanTextTypesAreCountedNotCached) {
    Put(AppInfo, "", Reg::Dword, Dword(5));
    Put(AppInfo, "x", Reg::Sz, "1");
    Load(AppInfo);
    // Two stored values plus one give 3, although only "x" is cached. The count can thus run past
    // the last position that GetName accepts.
    EXPECT_EQ(reg.ValueCount(), 3);
    EXPECT_EQ(reg.GetName(1), "x");
    EXPECT_EQ(reg.GetValue("<DEFAULT>"), "");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Name not Found in Current Key"}));
}

// The cache keeps types in 16 bits, and 0x10000 does not fit. The value is passed over without
// ending the load, so "After" takes position 1.
TEST_F(RegistryFixture, ATypeNumberBeyond16BitsIsCountedNotCached) {
    Put(AppInfo, "Huge", 0x10000, "\1"s);
    Put(AppInfo, "After", Reg::Sz, "read");
    Load(AppInfo);
    EXPECT_EQ(reg.ValueCount(), 3);
    EXPECT_EQ(reg.GetName(1), "After");
}

// The unnamed text value and one literally named "<DEFAULT>" share a cache name: the load
// stops at the second, keeping what it read before it and the count it had.
TEST_F(RegistryFixture, AFailureWhileReadingKeepsTheValuesReadSoFar) {
    // The unnamed value has to be stored first: values are read in creation order, and the test
    // expects its text to be the one kept.
    Put(AppInfo, "", Reg::Sz, "unnamed");
    Put(AppInfo, "<DEFAULT>", Reg::Sz, "literal");
    Put(AppInfo, "later", Reg::Sz, "x");
    {
        // A local object is used so that its destructor runs at the end of the block, before the
        // last handle check.
        CRegistry k(registry, boxes, environment);
        k.SetAutoCreate(false);
        k.SetKey(AppInfo);
        // No earlier load succeeded, so the count stays 0 even though one value can already be
        // found by name.
        EXPECT_EQ(k.ValueCount(), 0);
        EXPECT_EQ(k.GetValue("<DEFAULT>"), "unnamed");
        EXPECT_EQ(k.GetValue("later"), "");
        EXPECT_EQ(registry.OpenHandles(), 1) << "a failed load leaves its key open";
    }
    EXPECT_EQ(registry.OpenHandles(), 0) << "released with the object";
}

TEST_F(RegistryFixture, ValueCountCannotBeAssigned) {
    Put(AppInfo, "x", Reg::Sz, "1");
    Load(AppInfo);
    // The setter exists but only raises; the count stays the 2 that the load gave.
    const AppError e = RaisedBy([&] { reg.SetValueCount(7); });
    EXPECT_EQ(e.Number(), static_cast<std::int32_t>(0x80040207u));
    EXPECT_EQ(e.Source(), "CRegistry.Let ValueCount");
    EXPECT_EQ(e.Description(), "The Let Property is not available");
    EXPECT_EQ(reg.ValueCount(), 2);
}

TEST_F(RegistryFixture, SettingRootOpensTheKeyAndLeavesItOpen) {
    reg.SetKey("SOFTWARE\\Gone");
    // The key must really be gone, or its existence after SetRoot would prove nothing.
    ASSERT_EQ(registry.DeleteKey(HKLM, "SOFTWARE\\Gone"), 0);
    reg.SetRoot(HKLM);
    EXPECT_TRUE(registry.KeyExists(HKLM, "SOFTWARE\\Gone")) << "AutoCreate makes it again";
    EXPECT_EQ(registry.OpenHandles(), 1);
    reg.SetKey("SOFTWARE\\Gone");
    // SetKey closes the handle SetRoot left as well as the one it opens for its own load, so none
    // remains.
    EXPECT_EQ(registry.OpenHandles(), 0) << "the next operation closes it";
}

}  // namespace

// What the program relies on from the registry, checked on the in-memory registry and on the
// real one alike. Where the real registries differ among themselves (Wine enumerates values and
// sub-keys sorted by name, Windows in creation order) only what holds for both is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contract/RegistryBackend.h"
#include "platform/IgnoringCase.h"

namespace {

using namespace std::string_literals;

// The suite's own handles are opened with this, so a refusal in a test comes from the behaviour
// being checked; the test of access rights opens handles with fewer.
constexpr std::uint32_t AllRights = 0x3F;

// One value as raw bytes. The defaulted comparison is exact, letter case of the name included, so
// a value that comes back under another spelling counts as different.
struct Value {
    std::string name;
    std::uint32_t type;
    std::string data;
    bool operator==(const Value&) const = default;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
    return s;
}

// Brings the written and the enumerated list into one order before they are compared. Names that
// differ only in case would compare as equal and could land either way round; the list below has
// none.
void SortByName(std::vector<Value>& values) {
    std::sort(values.begin(), values.end(),
              [](const Value& a, const Value& b) { return Lower(a.name) < Lower(b.name); });
}

// The four bytes in little-endian order: Dword(0x01020304) gives 04 03 02 01. The braces pick the
// character-list constructor, so zero bytes are kept as data.
std::string Dword(std::uint32_t n) {
    return std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24)};
}

class RegistryContract : public testing::Test {
protected:
    void SetUp() override {
        backend = MakeRegistryBackend();
        work = backend.workKey;
        std::uint32_t disposition = 0;
        ASSERT_EQ(reg().CreateKeyEx(root(), work, "1", 0, AllRights, key, disposition), 0);
        // Left-over values or sub-keys would upset the tests that count entries or expect a
        // certain one at index 0.
        ASSERT_EQ(disposition, Reg::CreatedNewKey) << "the work key must be new";
    }

    // The test's own handle is closed before the tree goes. The parent's deletion may fail,
    // because a key that still has sub-keys is refused, and that result is ignored on purpose.
    void TearDown() override {
        Close(key);
        DeleteTree(work);
        (void)reg().DeleteKey(root(), work.substr(0, work.rfind('\\')));  // when left empty
    }

    IRegistry& reg() { return *backend.registry; }
    // Closing a handle the suite opened always succeeds.
    void Close(RegKey k) { EXPECT_EQ(reg().CloseKey(k), 0); }
    RegKey root() const { return backend.root; }

    // Deletes depth first, since a key with sub-keys cannot be deleted. It returns the result of
    // deleting the key itself, or -1 when the key cannot be opened. For work\a\b the order is b,
    // a, work.
    long DeleteTree(const std::string& path) {
        RegKey h = 0;
        if (reg().OpenKeyEx(root(), path, AllRights, h) != 0) return -1;
        char name[256];
        std::uint32_t len = sizeof name;
        // Index 0 is asked for each time because a deletion moves the next sub-key down to it. The
        // loop also ends when a deletion fails; otherwise it would meet the same sub-key for ever.
        // The length is set again each round, as the call overwrites it with the length of the
        // name.
        while (reg().EnumKeyEx(h, 0, name, len, nullptr) == 0 && DeleteTree(path + "\\" + name) == 0)
            len = sizeof name;
        Close(h);
        return reg().DeleteKey(root(), path);
    }

    // Text keeps its std::string storage, so a NUL follows the data as it does in the program.
    long Write(RegKey k, const std::string& name, std::uint32_t type, const std::string& data) {
        // The size passed leaves out the NUL that c_str() adds, so "abc" is written as 3 bytes and
        // the registry has to supply the terminator when it is read.
        return reg().SetValueEx(k, name, type, reinterpret_cast<const std::uint8_t*>(data.c_str()),
                                static_cast<std::uint32_t>(data.size()));
    }

    // Creates or opens a key below the work key. The caller owns the handle and has to close it. A
    // failure is recorded without ending the test, and the handle returned then is not usable.
    RegKey Create(const std::string& sub, std::uint32_t* disposition = nullptr) {
        RegKey h = 0;
        std::uint32_t d = 0;
        EXPECT_EQ(reg().CreateKeyEx(root(), work + "\\" + sub, "1", 0, AllRights, h, d), 0) << sub;
        if (disposition) *disposition = d;
        return h;
    }

    // Unlike Create, this takes the path from the root, so callers put the work key in front
    // themselves. The status is returned unchecked because several tests expect a failure.
    long Open(const std::string& path, std::uint32_t rights, RegKey& h) {
        return reg().OpenKeyEx(root(), path, rights, h);
    }

    RegistryBackend backend;
    std::string work;
    RegKey key = 0;
};

// Values as written, and as every read gives them back: text written without its NUL comes
// back with one, text written with 0 bytes comes back empty.
struct WrittenValue {
    Value written;
    std::string readBack;
};
// The s suffix keeps the NULs inside a literal, which would otherwise end the text at the first
// one. "Multi3" shows that an unterminated list gains a single NUL and not two, while numbers and
// bytes come back unchanged. The entry with the empty name is the key's unnamed value. The
// enumeration test relies on the longest name here having 7 characters and the longest data 9
// bytes.
const std::vector<WrittenValue> KitchenSink = {
    {{"Text", Reg::Sz, "abc"}, "abc\0"s},
    {{"WithNul", Reg::Sz, "abc\0"s}, "abc\0"s},
    {{"Empty", Reg::Sz, ""}, ""},
    {{"Path", Reg::ExpandSz, "%TEMP%\\x"}, "%TEMP%\\x\0"s},
    {{"Multi", Reg::MultiSz, "a\0bc\0\0"s}, "a\0bc\0\0"s},
    {{"Multi3", Reg::MultiSz, "a\0b"s}, "a\0b\0"s},
    {{"Number", Reg::Dword, Dword(0xFFFFFFFF)}, Dword(0xFFFFFFFF)},
    {{"Bytes", Reg::Binary, "\1\2\0\3"s}, "\1\2\0\3"s},
    {{"Nothing", Reg::None, "\x09\x08"s}, "\x09\x08"s},
    {{"", Reg::Sz, "unnamed"}, "unnamed\0"s},
};

TEST_F(RegistryContract, CreateMakesEveryMissingKeyAndTellsNewFromExisting) {
    std::uint32_t d = 0;
    Close(Create("a\\b\\c", &d));
    // The disposition speaks of the last key of the path. The keys made on the way, such as a\b,
    // are reported as existing when they are asked for afterwards.
    EXPECT_EQ(d, Reg::CreatedNewKey);
    Close(Create("A\\B\\C", &d));
    EXPECT_EQ(d, Reg::OpenedExistingKey) << "names ignore letter case";
    Close(Create("a\\b", &d));
    EXPECT_EQ(d, Reg::OpenedExistingKey);
    for (const char* path : {"a", "a\\b", "a\\b\\c", "A\\b\\C"}) {
        RegKey h = 0;
        EXPECT_EQ(Open(work + "\\" + path, Reg::KeyRead, h), 0) << path;
        Close(h);
    }
}

TEST_F(RegistryContract, OpeningAMissingKeyFails) {
    RegKey h = 0;
    EXPECT_EQ(Open(work + "\\missing", Reg::KeyRead, h), Reg::FileNotFound);
    // A gap in the middle of the path gives the same code as a missing last key, and asking for
    // write access does not create anything.
    EXPECT_EQ(Open(work + "\\missing\\below", Reg::KeyRead, h), Reg::FileNotFound);
    EXPECT_EQ(Open(work + "\\missing", Reg::KeyWrite, h), Reg::FileNotFound);
    // A path that begins with "\" names no key (a key object with an empty Key makes one).
    std::uint32_t d = 0;
    EXPECT_NE(reg().CreateKeyEx(root(), "\\" + work, "1", 0, AllRights, h, d), 0);
    EXPECT_NE(Open("\\" + work, Reg::KeyRead, h), 0);
}

// The loader's two calls for each index: first with no room for the name, which reports only
// the type and the data size, then with room for both.
TEST_F(RegistryContract, ValuesEnumerateByIndexUntil259WithNameTypeAndData) {
    std::vector<Value> expected;
    for (const auto& v : KitchenSink) {
        ASSERT_EQ(Write(key, v.written.name, v.written.type, v.written.data), 0) << v.written.name;
        expected.push_back({v.written.name, v.written.type, v.readBack});
    }
    // The maximum lengths size both buffers below. The name length leaves out the terminator,
    // hence the 1 added to it there.
    RegKeyInfo info;
    ASSERT_EQ(reg().QueryInfoKey(key, info), 0);
    EXPECT_EQ(info.values, KitchenSink.size());
    EXPECT_EQ(info.maxValueNameLen, 7u);  // "WithNul"
    EXPECT_GE(info.maxValueLen, 9u);      // "%TEMP%\x" and its NUL

    std::vector<Value> read;
    for (std::uint32_t i = 0;; ++i) {
        // The fillers are neither NUL nor data of the list, so bytes that a call failed to write
        // show up in the comparison.
        std::vector<char> name(info.maxValueNameLen + 1, 'X');
        std::vector<std::uint8_t> data(info.maxValueLen + 1, 0xEE);
        // A name length of 0 has no room even for the terminator, so the unnamed value gives
        // MoreData on this call as well.
        std::uint32_t nameLen = 0, type = 99, dataLen = info.maxValueLen + 1;
        const long probe = reg().EnumValue(key, i, name.data(), nameLen, type, data.data(), dataLen);
        if (probe == Reg::NoMoreItems) {
            EXPECT_EQ(i, KitchenSink.size());
            break;
        }
        ASSERT_EQ(probe, Reg::MoreData) << i;
        // Stops the test if the registry never reports the end, since the loop has no limit of its
        // own.
        ASSERT_LT(i, KitchenSink.size());

        // dataLen now holds the size of this value and goes into the second call unchanged, so
        // that call must succeed with a data size that fits exactly.
        const std::uint32_t probedType = type, probedSize = dataLen;
        nameLen = info.maxValueNameLen + 1;
        ASSERT_EQ(reg().EnumValue(key, i, name.data(), nameLen, type, data.data(), dataLen), 0);
        EXPECT_EQ(type, probedType);
        EXPECT_EQ(dataLen, probedSize);
        read.push_back({std::string(name.data(), nameLen), type,
                        std::string(data.begin(), data.begin() + dataLen)});
    }
    std::uint32_t nameLen = 10, type = 0, dataLen = 0;
    char name[10];
    // An index far past the end gives the same answer as the first one past it, even with no data
    // buffer.
    EXPECT_EQ(reg().EnumValue(key, 99, name, nameLen, type, nullptr, dataLen), Reg::NoMoreItems);

    SortByName(expected);
    SortByName(read);
    EXPECT_EQ(read, expected);
}

TEST_F(RegistryContract, QueryValueGivesTypeAndDataAsEnumerationDoes) {
    for (const auto& v : KitchenSink) {
        ASSERT_EQ(Write(key, v.written.name, v.written.type, v.written.data), 0);
        std::uint32_t type = 0, size = 0;
        ASSERT_EQ(reg().QueryValueEx(key, v.written.name, &type, nullptr, &size), 0);
        EXPECT_EQ(type, v.written.type);
        ASSERT_EQ(size, v.readBack.size()) << v.written.name;
        // The extra byte gives the value with empty data a real buffer; a vector of size 0 may
        // hand out a null pointer, which asks for the size alone.
        std::vector<std::uint8_t> data(size + 1);
        ASSERT_EQ(reg().QueryValueEx(key, v.written.name, nullptr, data.data(), &size), 0);
        EXPECT_EQ(std::string(data.begin(), data.begin() + size), v.readBack) << v.written.name;
    }
    std::uint32_t size = 0;
    EXPECT_EQ(reg().QueryValueEx(key, "missing", nullptr, nullptr, &size), Reg::FileNotFound);
}

TEST_F(RegistryContract, BuffersThatAreTooSmallGive234AndTheSizeNeeded) {
    ASSERT_EQ(Write(key, "LongName", Reg::Sz, "hello"), 0);
    Close(Create("SubKey"));
    char name[32];
    std::uint8_t data[32];

    // "hello" is stored as 6 bytes with its NUL, so 3 bytes are too few and 6 is reported back.
    std::uint32_t nameLen = sizeof name, type = 0, dataLen = 3;
    EXPECT_EQ(reg().EnumValue(key, 0, name, nameLen, type, data, dataLen), Reg::MoreData);
    EXPECT_EQ(dataLen, 6u);

    nameLen = 8;  // no room for the terminator
    dataLen = sizeof data;
    EXPECT_EQ(reg().EnumValue(key, 0, name, nameLen, type, data, dataLen), Reg::MoreData);

    std::uint32_t size = 2;
    EXPECT_EQ(reg().QueryValueEx(key, "LongName", &type, data, &size), Reg::MoreData);
    EXPECT_EQ(size, 6u);

    // "SubKey" has 6 letters and needs 7 places with its terminator. On success the length comes
    // back as 6, without it.
    nameLen = 6;
    EXPECT_EQ(reg().EnumKeyEx(key, 0, name, nameLen, nullptr), Reg::MoreData);
    nameLen = 7;
    ASSERT_EQ(reg().EnumKeyEx(key, 0, name, nameLen, nullptr), 0);
    EXPECT_EQ(std::string(name, nameLen), "SubKey");
}

TEST_F(RegistryContract, ValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(Write(key, "Mixed", Reg::Sz, "one"), 0);
    ASSERT_EQ(Write(key, "MIXED", Reg::Sz, "two"), 0);

    std::uint32_t size = 16, type = 0;
    std::uint8_t data[16];
    ASSERT_EQ(reg().QueryValueEx(key, "mixed", &type, data, &size), 0);
    EXPECT_EQ(std::string(data, data + size), "two\0"s);

    char name[16];
    std::uint32_t nameLen = sizeof name, dataLen = sizeof data;
    ASSERT_EQ(reg().EnumValue(key, 0, name, nameLen, type, data, dataLen), 0);
    EXPECT_EQ(std::string(name, nameLen), "Mixed");
    nameLen = sizeof name;
    // Nothing at index 1 proves that the second write replaced the value instead of adding another
    // beside it.
    EXPECT_EQ(reg().EnumValue(key, 1, name, nameLen, type, data, dataLen), Reg::NoMoreItems);
}

TEST_F(RegistryContract, SubKeysEnumerateByIndexUntil259) {
    for (const char* sub : {"k2", "k1", "k3"}) Close(Create(sub));
    // A key two levels down must count neither in the number of sub-keys nor in their longest
    // name, so 3 and 2 are still expected.
    Close(Create("k1\\below"));
    RegKeyInfo info;
    ASSERT_EQ(reg().QueryInfoKey(key, info), 0);
    EXPECT_EQ(info.subKeys, 3u);
    EXPECT_EQ(info.maxSubKeyLen, 2u);

    std::vector<std::string> names;
    for (std::uint32_t i = 0;; ++i) {
        char name[255];
        std::uint32_t len = sizeof name;
        const long rc = reg().EnumKeyEx(key, i, name, len, nullptr);
        if (rc == Reg::NoMoreItems) break;
        ASSERT_EQ(rc, 0);
        ASSERT_LT(i, 3u);
        names.emplace_back(name, len);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"k1", "k2", "k3"}));
}

TEST_F(RegistryContract, OnlyAKeyWithoutSubKeysCanBeDeleted) {
    Close(Create("parent\\child"));
    EXPECT_EQ(reg().DeleteKey(key, "missing"), Reg::FileNotFound);
    EXPECT_EQ(reg().DeleteKey(key, "parent"), Reg::AccessDenied);
    // The name may be a path and ignores case. Only its last key goes, which leaves "parent"
    // without sub-keys and so free to be deleted next.
    EXPECT_EQ(reg().DeleteKey(key, "PARENT\\Child"), 0);
    EXPECT_EQ(reg().DeleteKey(key, "parent"), 0);
    RegKey h = 0;
    EXPECT_EQ(Open(work + "\\parent", Reg::KeyRead, h), Reg::FileNotFound);
}

TEST_F(RegistryContract, DeleteValueRemovesOneValue) {
    ASSERT_EQ(Write(key, "keep", Reg::Sz, "1"), 0);
    ASSERT_EQ(Write(key, "drop", Reg::Sz, "2"), 0);
    EXPECT_EQ(reg().DeleteValue(key, "DROP"), 0);
    EXPECT_EQ(reg().DeleteValue(key, "drop"), Reg::FileNotFound);
    std::uint32_t size = 0;
    EXPECT_EQ(reg().QueryValueEx(key, "drop", nullptr, nullptr, &size), Reg::FileNotFound);
    EXPECT_EQ(reg().QueryValueEx(key, "keep", nullptr, nullptr, &size), 0);
}

TEST_F(RegistryContract, AHandleHasOnlyTheRightsItWasOpenedWith) {
    ASSERT_EQ(Write(key, "v", Reg::Sz, "x"), 0);
    Close(Create("sub"));
    // Both handles are open on the same key at once, which shows that the rights belong to the
    // handle and not to the key.
    RegKey readOnly = 0, writeOnly = 0;
    ASSERT_EQ(Open(work, Reg::KeyRead, readOnly), 0);
    ASSERT_EQ(Open(work, Reg::KeySetValue, writeOnly), 0);
    char name[8];
    std::uint8_t data[8];
    std::uint32_t nameLen = sizeof name, type = 0, dataLen = sizeof data;

    EXPECT_EQ(Write(readOnly, "v", Reg::Sz, "y"), Reg::AccessDenied);
    EXPECT_EQ(reg().DeleteValue(readOnly, "v"), Reg::AccessDenied);
    EXPECT_EQ(reg().EnumValue(readOnly, 0, name, nameLen, type, data, dataLen), 0);

    // The lengths are both input and output, so the name length is set again before each call; a
    // shortened one could give MoreData in place of the refusal expected.
    nameLen = sizeof name;
    EXPECT_EQ(reg().EnumValue(writeOnly, 0, name, nameLen, type, data, dataLen), Reg::AccessDenied);
    nameLen = sizeof name;
    EXPECT_EQ(reg().EnumKeyEx(writeOnly, 0, name, nameLen, nullptr), Reg::AccessDenied);
    EXPECT_EQ(Write(writeOnly, "v", Reg::Sz, "y"), 0);

    Close(readOnly);
    Close(writeOnly);
}

TEST_F(RegistryContract, ClosedAndDeletedKeysRefuseWork) {
    // An open handle does not prevent the deletion. It refuses writes from then on but still has
    // to be closed, and closing it succeeds exactly once.
    RegKey doomed = Create("doomed");
    EXPECT_EQ(reg().DeleteKey(key, "doomed"), 0);
    EXPECT_EQ(Write(doomed, "v", Reg::Sz, "x"), 1018);  // ERROR_KEY_DELETED
    EXPECT_EQ(reg().CloseKey(doomed), 0);
    EXPECT_EQ(reg().CloseKey(doomed), Reg::InvalidHandle);
    EXPECT_EQ(reg().CloseKey(0), Reg::InvalidHandle);
    EXPECT_EQ(reg().CloseKey(Reg::LocalMachine), 0) << "a predefined root stays usable";
}

}  // namespace

// What tells a reader that a key changed: its last-write time, from the registry's clock, moves
// with each change of its values and of its list of sub-keys (not with a change below those),
// and the sub-key enumeration gives the same time as the key's own information.
TEST_F(RegistryContract, ChangesMoveTheKeysLastWriteTime) {
    const auto written = [&](RegKey k) {
        RegKeyInfo info;
        EXPECT_EQ(reg().QueryInfoKey(k, info), 0);
        return info.lastWriteTime;
    };
    const std::uint64_t start = reg().Now();
    // Without a tick in between, the new key could carry the same time as start, and the strict
    // comparison below would fail.
    backend.letTickPass();
    const RegKey a = Create("a");
    const std::uint64_t made = written(a);
    EXPECT_GT(made, start);
    EXPECT_LE(made, reg().Now());
    char name[16];
    std::uint32_t nameLen = sizeof name;
    std::uint64_t listed = 0;
    // "a" is the only sub-key at this point, so index 0 is sure to be it whatever the order of
    // enumeration.
    ASSERT_EQ(reg().EnumKeyEx(key, 0, name, nameLen, &listed), 0);
    EXPECT_EQ(listed, made);

    // The rows run in order and build on each other: the value has to be written before it is
    // deleted, and "b" created before it is removed. Creating a\c changes the sub-key list of "a"
    // alone, so the time of "a" moves and its parent's does not.
    const struct {
        const char* change;
        std::function<long()> make;
        bool movesA, movesParent;
    } changes[] = {
        {"a value written", [&] { return Write(a, "v", Reg::Sz, "1"); }, true, false},
        {"the value written again", [&] { return Write(a, "v", Reg::Sz, "2"); }, true, false},
        {"a value deleted", [&] { return reg().DeleteValue(a, "v"); }, true, false},
        {"a sub-key created", [&] { Close(Create("b")); return 0L; }, false, true},
        {"a key created below a sub-key", [&] { Close(Create("a\\c")); return 0L; }, true, false},
        {"a sub-key deleted", [&] { return reg().DeleteKey(key, "b"); }, false, true},
    };
    for (const auto& c : changes) {
        // Both times are read before the tick, so a change is sure to get a later time, and a key
        // that was not touched has to keep its old one.
        const std::uint64_t aBefore = written(a), parentBefore = written(key);
        backend.letTickPass();
        ASSERT_EQ(c.make(), 0) << c.change;
        EXPECT_EQ(written(a) > aBefore, c.movesA) << c.change;
        EXPECT_EQ(written(key) > parentBefore, c.movesParent) << c.change;
    }
    Close(a);
}

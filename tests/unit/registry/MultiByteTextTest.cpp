// Text in UTF-8, where one character takes up to four bytes: every size handed to the
// registry is the text's bytes, and texts come back whole from the cache.
#include "unit/registry/RegistryFixture.h"

namespace {

const std::string Key = "SOFTWARE\\Torvane\\FilePaths\\mdb0";

class MultiByteTextTest : public RegistryFixture {
protected:
    void SetUp() override {
        Put(Key, "Name", Reg::Sz, "C:\\x.mdb"s + '\0');
        Load(Key);
    }
};

TEST_F(MultiByteTextTest, WritesTheTextsBytesAndReadsTheSameTextBack) {
    struct Case {
        std::string text;
        std::uint32_t type;
    };
    const std::vector<Case> cases = {
        {"C:\\Данные\\Ωmega – 日本.mdb", Reg::Sz},   // 2-, 3-byte characters
        {"%APPDATA%\\Отчёт 😀.mdb", Reg::ExpandSz},  // a 4-byte one
        {"Журнал\0日本\0\0"s, Reg::MultiSz},
    };
    for (const auto& c : cases) {
        registry.calls.clear();
        ASSERT_TRUE(reg.SetValue("v", c.text)) << c.text;
        const auto writes = Writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].type, c.type) << c.text;
        EXPECT_EQ(writes[0].data, c.text) << "all of the text's bytes";
        const std::string read = reg.GetValue("v");
        EXPECT_EQ(read.substr(0, c.text.size()), c.text);
    }
    std::vector<std::string> texts;
    reg.GetMultiStrValue("v", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Журнал", "日本"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

// The longest-data figure as Wine's RegQueryInfoKeyA gives it: in bytes of UTF-16, so that a
// text of CJK characters needs more bytes in UTF-8 (3 a character) than it says (2).
std::uint32_t Utf16Bytes(const std::string& utf8) {
    std::uint32_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;  // a character begins
        if ((c & 0xF8) == 0xF0) ++units;  // beyond the first plane: two units
    }
    return units * 2;
}

TEST(MultiByteLoadTest, TextsLongerInUtf8ThanTheReportedMaximumLoadWhole) {
    RecordingRegistry registry;
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    CRegistry reg{registry, boxes, environment};
    const std::string description = "日本語の報告書類一覧表です";
    const std::string path = "C:\\x.mdb";
    registry.PutValue(Reg::LocalMachine, Key, "Desc", Reg::Sz, description + '\0');
    registry.PutValue(Reg::LocalMachine, Key, "Name", Reg::Sz, path + '\0');
    const std::uint32_t maxUtf16Bytes = Utf16Bytes(description + '\0');
    ASSERT_LT(maxUtf16Bytes, description.size() + 1);
    registry.adjustInfo = [&](RegKeyInfo& info) { info.maxValueLen = maxUtf16Bytes; };

    reg.SetAutoCreate(false);
    reg.SetKey(Key);
    EXPECT_TRUE(reg.LastLoadSucceeded());
    EXPECT_EQ(reg.ValueCount(), 3);
    EXPECT_EQ(reg.GetValue("Desc"), description);
    EXPECT_EQ(reg.GetValue("Name"), path) << "the value after it is cached too";
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

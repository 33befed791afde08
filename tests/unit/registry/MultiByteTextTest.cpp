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
        registry.writes.clear();
        ASSERT_TRUE(reg.SetValue("v", c.text)) << c.text;
        ASSERT_EQ(registry.writes.size(), 1u);
        EXPECT_EQ(registry.writes[0].type, c.type) << c.text;
        EXPECT_EQ(registry.writes[0].data, c.text) << "all of the text's bytes";
        const std::string read = reg.GetValue("v");
        EXPECT_EQ(read.substr(0, c.text.size()), c.text);
    }
    std::vector<std::string> texts;
    reg.GetMultiStrValue("v", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Журнал", "日本"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

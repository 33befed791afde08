// Both ways of carrying the string tables give every language's texts as res/texts/ writes
// them (the files read at build time are the reference): each text whole, in UTF-8, nothing
// where a table lacks one, and no table for a language that has none.
#include <gtest/gtest.h>

#include "contract/TextTablesBackend.h"
#include "platform/portable/BuiltTextTables.h"

namespace {

TEST(TextTablesContract, EveryLanguageHasItsTextsAsWritten) {
    const ITextTables& tables = TextTablesUnderTest();
    const BuiltTextTables::Table& english = BuiltTexts().TableOf(Language::English);
    ASSERT_FALSE(BuiltTexts().Languages().empty());
    for (const LanguageId language : BuiltTexts().Languages()) {
        EXPECT_TRUE(tables.HasTable(language)) << std::hex << language;
        BuiltTextTables::Table texts = english;
        texts.insert(BuiltTexts().TableOf(language).begin(), BuiltTexts().TableOf(language).end());
        for (const auto& [id, text] : texts)
            EXPECT_EQ(tables.Find(language, id), BuiltTexts().Find(language, id))
                << std::hex << language << std::dec << ": " << id;
    }
}

TEST(TextTablesContract, ALanguageWithoutATableHasNoTexts) {
    const ITextTables& tables = TextTablesUnderTest();
    for (const LanguageId language : {LanguageId{0x040C}, LanguageId{0x0411}, LanguageId{0x0401}}) {
        EXPECT_FALSE(tables.HasTable(language)) << std::hex << language;
        EXPECT_EQ(tables.Find(language, IDS_EXIT), "") << std::hex << language;
    }
    // A name no table has.
    EXPECT_EQ(tables.Find(Language::English, IDS_STORE_NEEDS_RIGHTS + 1), "");
}

}  // namespace

// The catalogue of texts: which language's table a user reads, the English text where a table
// lacks one, and values filled in without being read as patterns themselves.
#include <gtest/gtest.h>

#include <string>

#include "platform/UiText.h"
#include "platform/portable/BuiltTextTables.h"

namespace {

TEST(TextCatalogue, AUserReadsTheTableOfTheLanguageOrItsMainOneOrEnglish) {
    struct Case { LanguageId user, shown; } cases[] = {
        {Language::English, Language::English},
        {Language::German, Language::German},
        {0x0807, Language::German},  // Swiss German
        {0x0C07, Language::German},  // Austrian German
        {Language::Pseudo, Language::Pseudo},
        {0x0809, Language::English},  // British English
        {0x040C, Language::English},  // French: no table
        {0x0401, Language::English},  // Arabic: no table, and not the pseudo-language's
        {0x0000, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCatalogue(BuiltTexts(), c.user).Language(), c.shown) << std::hex << c.user;
}

TEST(TextCatalogue, ATableThatLacksATextShowsTheEnglishOneNeverNothing) {
    const BuiltTextTables tables({
        {Language::English, {{IDS_SAVE, "&Save"}, {IDS_ADD, "&Add"}}},
        {Language::German, {{IDS_ADD, "&Hinzufügen"}}},
    });
    const TextCatalogue german(tables, Language::German);
    EXPECT_EQ(german.Get(IDS_ADD), "&Hinzufügen");
    EXPECT_EQ(german.Get(IDS_SAVE), "&Save");

    // The program's own: the pseudo-language keeps the English form of a list line.
    const TextsInLanguage pseudo(BuiltTexts(), Language::Pseudo);
    EXPECT_EQ(UiText(IDS_LIST_LINE, {"Orders", "C:\\db\\orders.mdb"}), "Orders (C:\\db\\orders.mdb)");
}

TEST(TextCatalogue, ATextStaysWhereItIsWhileTheCatalogueLives) {
    const TextCatalogue english(BuiltTexts(), Language::English);
    const char* caption = english.Get(IDS_EXIT).c_str();
    for (unsigned id = IDS_FRAME_DATABASES; id <= IDS_STORE_NEEDS_RIGHTS; ++id) english.Get(id);
    EXPECT_EQ(english.Get(IDS_EXIT).c_str(), caption);
}

TEST(TextCatalogue, TheLanguageInUseIsTheOneSetWhileItLives) {
    EXPECT_EQ(UiText(IDS_EXIT), "E&xit");
    {
        const TextsInLanguage german(BuiltTexts(), Language::German);
        EXPECT_EQ(UiText(IDS_EXIT), "&Beenden");
    }
    EXPECT_EQ(UiText(IDS_EXIT), "E&xit");
}

TEST(FillIn, PutsEachValueInItsPlaceOnce) {
    struct Case { std::string pattern; std::string expected; } cases[] = {
        {"Error #: (%1)\r\n%2", "Error #: (-5)\r\nbad %1 here"},
        {"%2 before %1", "bad %1 here before -5"},
        {"%1%1", "-5-5"},
        {"100 % sure, %3 and %9 have no value", "100 % sure, %3 and %9 have no value"},
        {"ends in %", "ends in %"},
        {"%0 is no place", "%0 is no place"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FillIn(c.pattern, {"-5", "bad %1 here"}), c.expected) << c.pattern;
}

}  // namespace

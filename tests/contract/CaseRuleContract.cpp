// What type to find relies on from the case rule, on the stand-in and on the system's own
// search alike: the case pairs of Latin, Greek and Cyrillic letters, whole characters of any
// script, and the start of the text only. (The system knows more pairs, and more equal forms,
// than the stand-in; those are not part of the contract.)
#include <gtest/gtest.h>

#include "contract/CaseRuleBackend.h"

namespace {

TEST(CaseRuleContract, ATextStartsWithWhatItsFirstCharactersAreCaseAside) {
    const auto rule = MakeCaseRule();
    const struct {
        const char* text;
        const char* start;
        bool starts;
    } cases[] = {
        {"Orders", "ord", true},
        {"Orders", "ORDERS", true},
        {"Orders", "orders ", false},  // longer than the text
        {"Old orders", "or", false},   // the start only
        {"Orders", "", true},
        {"", "a", false},
        {"4 Quarter", "4 q", true},
        {"Ärger im Büro", "ä", true},
        {"ärger", "ÄRGER", true},
        {"Ärger", "a", false},  // an accent makes another letter
        {"Émile Zola", "é", true},
        {"Émile Zola", "e", false},
        {"Árvíztűrő", "ÁRVÍZTŰRŐ", true},
        {"Ÿvonne", "ÿ", true},
        {"Борис Годунов", "б", true},
        {"Борис Годунов", "БОРИС г", true},
        {"Ёлка", "ё", true},
        {"Їжак", "ї", true},
        {"Борис", "в", false},
        {"Ωμέγα", "ω", true},
        {"Ωμέγα", "ΩΜΈΓΑ", true},
        {"Άλφα", "ά", true},
        {"東京 office", "東", true},
        {"東京 office", "東京 O", true},
        {"東京 office", "京", false},
        {"مرحبا", "مر", true},
        {"مرحبا", "ب", false},
        {"😀 smile", "😀", true},
        {"😃 smile", "😀", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rule->StartsWith(c.text, c.start), c.starts)
            << '"' << c.text << "\" starting with \"" << c.start << '"';
}

}  // namespace

/*
 * Checks that ParseCount turns text into a signed 16-bit count, and that it otherwise raises
 * AppError 13 for text that is no whole number and 6 for a whole number out of range, such as
 * 32768.
 */
#include <gtest/gtest.h>

#include "platform/AppError.h"
#include "store/CountText.h"

TEST(ParseCount, AcceptsWholeNumbersInSixteenBitsWithBlanksAround) {
    struct Case { const char* text; int value; } cases[] = {
        {"0", 0}, {"7", 7}, {" 12 ", 12}, {"\t3", 3}, {"+5", 5}, {"-1", -1},
        {"32767", 32767}, {"-32768", -32768}, {"007", 7}};
    for (const auto& c : cases) EXPECT_EQ(ParseCount(c.text), c.value) << c.text;
}

TEST(ParseCount, RaisesTypeMismatchOrOverflow) {
    struct Case { const char* text; int number; } cases[] = {
        {"", 13}, {"  ", 13}, {"abc", 13}, {"1.5", 13}, {"1e3", 13}, {"-", 13}, {"1 2", 13},
        {"32768", 6}, {"-32769", 6}, {"123456789012345678901234567890", 6}};
    for (const auto& c : cases) {
        try {
            ParseCount(c.text);
            // Reached only when ParseCount returns; without it, a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "accepted \"" << c.text << "\"";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.text;
            EXPECT_EQ(e.Description(), c.number == 13 ? "Type mismatch" : "Overflow");
        }
    }
}

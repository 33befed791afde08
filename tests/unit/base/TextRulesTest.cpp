// The two text rules every caller shares: names compared without regard to letter case, and
// decimal whole numbers read from text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/AppError.h"
#include "platform/IgnoringCase.h"
#include "platform/WholeNumber.h"

namespace {

TEST(IgnoringCase, PairsOnlyTheAsciiLetters) {
    struct Case { std::string a, b; bool equal; } cases[] = {
        {"mdbCount", "MDBCOUNT", true}, {"", "", true}, {"a", "", false}, {"ab", "abc", false},
        {"Software\\Torvane", "SOFTWARE\\torvane", true},
        // Neighbours of the letters in the code table are not letters.
        {"@", "`", false}, {"[", "{", false}, {"_", "\x7F", false},
        // Bytes above 127 stay as they are, whatever the code page makes of them.
        {"\xC4", "\xE4", false}, {"\xC4", "\xC4", true},
    };
    for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(IgnoringCase, FindsAPartAnywhere) {
    EXPECT_TRUE(ContainsIgnoringCase("C:\\OFFICE\\msaccess.EXE /x", "MSAccess.exe"));
    EXPECT_TRUE(ContainsIgnoringCase("C:\\mdwork\\a.mdb", "MDW"));
    EXPECT_TRUE(ContainsIgnoringCase("abc", ""));
    EXPECT_TRUE(ContainsIgnoringCase("", ""));
    EXPECT_FALSE(ContainsIgnoringCase("md", "mdw"));
    EXPECT_FALSE(ContainsIgnoringCase("", "a"));
}

constexpr int Ok = 0;

// What a caller handling 16 bits and one handling 32 bits get for the same texts.
TEST(WholeNumber, OneRuleForEveryRange) {
    struct Case { const char* text; int sixteen; std::int64_t value16; int thirtyTwo; std::int64_t value32; } cases[] = {
        {"0", Ok, 0, Ok, 0},
        {"007", Ok, 7, Ok, 7},
        {" 12 ", Ok, 12, Ok, 12},
        {"\t3\t", Ok, 3, Ok, 3},
        {"+5", Ok, 5, Ok, 5},
        {"-0", Ok, 0, Ok, 0},
        {"32767", Ok, 32767, Ok, 32767},
        {"-32768", Ok, -32768, Ok, -32768},
        {"32768", RuntimeError::Overflow, 0, Ok, 32768},
        {"-32769", RuntimeError::Overflow, 0, Ok, -32769},
        {"2147483647", RuntimeError::Overflow, 0, Ok, 2147483647},
        {"-2147483648", RuntimeError::Overflow, 0, Ok, -2147483648LL},
        {"2147483648", RuntimeError::Overflow, 0, RuntimeError::Overflow, 0},
        {"123456789012345678901234567890", RuntimeError::Overflow, 0, RuntimeError::Overflow, 0},
        {"", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {" \t ", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"-", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"- 5", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"--5", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"1 2", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"1.5", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"1e3", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"0x10", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"three", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"5\n", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
        {"99999999999999999999x", RuntimeError::TypeMismatch, 0, RuntimeError::TypeMismatch, 0},
    };
    auto outcome = [](auto parse, std::int64_t& value) {
        try {
            value = parse();
            return Ok;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Description(), e.Number() == RuntimeError::Overflow ? "Overflow" : "Type mismatch");
            return static_cast<int>(e.Number());
        }
    };
    for (const auto& c : cases) {
        std::int64_t v16 = 0, v32 = 0;
        EXPECT_EQ(outcome([&] { return ParseWholeNumberAs<std::int16_t>(c.text); }, v16), c.sixteen) << c.text;
        EXPECT_EQ(v16, c.value16) << c.text;
        EXPECT_EQ(outcome([&] { return ParseWholeNumberAs<std::int32_t>(c.text); }, v32), c.thirtyTwo) << c.text;
        EXPECT_EQ(v32, c.value32) << c.text;
    }
}

}  // namespace

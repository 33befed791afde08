// The lines a list's change replaces, on lists written as one letter a line.
#include <gtest/gtest.h>

#include <string>

#include "app/LineDiff.h"

namespace {

LineDiff Diff(const std::string& before, const std::string& after) {
    return DiffLines(before.size(), after.size(),
                     [&](std::size_t i, std::size_t j) { return before[i] == after[j]; });
}

TEST(LineDiff, ReplacesOnlyTheLinesBetweenTheSameStartAndEnd) {
    const struct {
        const char* name;
        std::string before, after;
        LineDiff diff;
    } cases[] = {
        {"nothing changed", "ABCD", "ABCD", {4, 0, 0, false}},
        {"both empty", "", "", {0, 0, 0, false}},
        {"into an empty list", "", "ABC", {0, 0, 3, false}},
        {"all taken out", "ABC", "", {0, 3, 0, false}},
        {"one changed in the middle", "ABCD", "ABXD", {2, 1, 1, false}},
        {"one put in at the top", "BCD", "ABCD", {0, 0, 1, false}},
        {"one put in at the end", "ABC", "ABCD", {3, 0, 1, false}},
        {"the first taken out", "ABCD", "BCD", {0, 1, 0, false}},
        {"the last taken out", "ABCD", "ABC", {3, 1, 0, false}},
        {"every line other", "ABCD", "WXYZ", {0, 4, 4, false}},
        // The start and the end never claim the same line twice.
        {"one of two equal lines goes", "AA", "A", {1, 1, 0, false}},
        {"an equal line comes", "A", "AA", {1, 0, 1, false}},
        {"the middle of a run goes", "AAAA", "AAA", {3, 1, 0, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(Diff(c.before, c.after), c.diff) << c.name;
}

// More than 64 lines to take out and put in, and less than half the new list kept: filling
// the list again costs less than moving the lines below each change.
TEST(LineDiff, RefillsWhenMostOfALongListChanges) {
    const auto Lines = [](char line, std::size_t count) { return std::string(count, line); };
    const std::string hundred = Lines('A', 100), other = Lines('B', 100);
    const struct {
        const char* name;
        std::string before, after;
        bool refill;
    } cases[] = {
        {"a long list replaced", hundred, other, true},
        {"a long list emptied", hundred, "", false},  // nothing is kept, and nothing to put in
        {"a long list filled", "", hundred, true},
        {"64 lines replaced", Lines('A', 32), Lines('B', 32), false},
        {"65 lines replaced", Lines('A', 33), Lines('B', 32), true},
        {"half the new list kept", Lines('C', 75) + Lines('A', 75), Lines('C', 75) + Lines('B', 75),
         false},
        {"less than half kept", Lines('C', 74) + Lines('A', 76), Lines('C', 74) + Lines('B', 76),
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(Diff(c.before, c.after).refill, c.refill) << c.name;
}

}  // namespace

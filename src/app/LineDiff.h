// Which lines of a list box to replace when the list it shows changes: the lines that stay at
// the start and at the end are left alone, and those between are taken out and put in. Each
// line taken out or put in moves the lines below it, so when most of a long list changes it is
// cheaper to fill the list again.
#pragma once
#include <cstddef>
#include <functional>

struct LineDiff {
    std::size_t first = 0;    // the lines before it stay
    std::size_t removed = 0;  // old lines from `first` on that go
    std::size_t added = 0;    // new lines from `first` on that come in their place
    bool refill = false;      // fill the list again from the start instead
    bool operator==(const LineDiff&) const = default;
};

// Old line i and new line j show the same entry.
using SameLine = std::function<bool(std::size_t oldLine, std::size_t newLine)>;

LineDiff DiffLines(std::size_t oldCount, std::size_t newCount, const SameLine& same);

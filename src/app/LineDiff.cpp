#include "app/LineDiff.h"

namespace {
// Replacing this many lines or fewer never refills, however short the list.
constexpr std::size_t FewLines = 64;
}  // namespace

LineDiff DiffLines(std::size_t oldCount, std::size_t newCount, const SameLine& same) {
    std::size_t atStart = 0, atEnd = 0;
    while (atStart < oldCount && atStart < newCount && same(atStart, atStart)) ++atStart;
    while (atEnd < oldCount - atStart && atEnd < newCount - atStart &&
           same(oldCount - 1 - atEnd, newCount - 1 - atEnd))
        ++atEnd;
    LineDiff diff{atStart, oldCount - atStart - atEnd, newCount - atStart - atEnd, false};
    diff.refill = diff.removed + diff.added > FewLines && atStart + atEnd < newCount / 2;
    return diff;
}

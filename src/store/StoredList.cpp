#include "store/StoredList.h"

#include <cstddef>

StoredList ListAfterDelete(const std::vector<EntryTexts>& entries,
                           const std::vector<EntryStamp>& stamps, const MovedEntries& moved) {
    const auto kept = static_cast<std::ptrdiff_t>(moved.from);
    StoredList list;
    list.found = true;
    list.entries.assign(entries.begin(), entries.begin() + kept);
    list.stamps.assign(stamps.begin(), stamps.begin() + kept);
    list.entries.insert(list.entries.end(), moved.entries.begin(), moved.entries.end());
    list.stamps.insert(list.stamps.end(), moved.stamps.begin(), moved.stamps.end());
    return list;
}

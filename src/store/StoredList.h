// The list as the store hands it out and takes it back: plain values, with what a read learnt
// of each entry's key, so that the list can be read again at the cost of what changed.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An entry as the caller last read it, for a change that must find it still stored so.
struct EntryTexts {
    EntryTexts(std::string description = {}, std::string path = {},
               std::optional<bool> expandable = {})
        : description(std::move(description)), path(std::move(path)), expandable(expandable) {}

    std::string description;
    std::string path;
    // Whether the path was read as an expandable value (REG_EXPAND_SZ), whose %NAME%
    // references stand for the variables' values. None for a path this program wrote without
    // reading it back: the key object writes text with a "%" as expandable, other text not.
    std::optional<bool> expandable;

    bool PathExpandable() const {
        return expandable.value_or(path.find('%') != std::string::npos);
    }
    bool operator==(const EntryTexts& other) const {
        return description == other.description && path == other.path &&
               PathExpandable() == other.PathExpandable();
    }
};

// What a read learnt of an entry's key besides its texts: when the key was last written, by
// the registry's clock (0: not known); whether that time tells any later change of the key (a
// second write within one tick of the clock leaves the time as it was, so a time that close
// to the read tells nothing); and whether the key held both values (a read of one that lacks a
// value shows the registry object's message).
struct EntryStamp {
    std::uint64_t written = 0;
    bool timeTellsChange = false;
    bool hadBothValues = true;
};

// Takes the entries of a read one by one, in index order.
using EntrySink = std::function<void(const std::string& description, const std::string& path)>;

// The whole list as one read gave it: found is false when the store does not exist yet; a
// read that failed part-way holds the entries read before the failure, and the failure.
struct StoredList {
    bool found = false;
    std::vector<EntryTexts> entries;
    std::vector<EntryStamp> stamps;  // beside the entries
    std::exception_ptr failure;
};

// A list read before (or as a change of this program left it), for reading the list again.
struct KnownList {
    const std::vector<EntryTexts>& entries;
    const std::vector<EntryStamp>& stamps;
    // Every entry was read or written under the store's lock by the change just made, so
    // nothing but the count can have changed since.
    bool justWritten = false;
};

// What a Delete moved: the entries from `from` on now hold these texts, in keys that got these
// stamps as they were written. The stamps tell a later change by their times alone; a tool that
// writes a moved key within the same tick of the registry's clock, not waiting for the lock, is
// not seen until the key is written again or the list is read in full.
struct MovedEntries {
    int from = -1;
    std::vector<EntryTexts> entries;
    std::vector<EntryStamp> stamps;
};

// The list a Delete left, from the list it was made on (`entries` beside `stamps`) and what it
// moved; `moved.from` must lie within the list.
StoredList ListAfterDelete(const std::vector<EntryTexts>& entries,
                           const std::vector<EntryStamp>& stamps, const MovedEntries& moved);

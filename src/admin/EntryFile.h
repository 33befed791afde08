// The list as a JSON document, as the administration tool writes and reads it: an array of
// objects, one an entry, with the members "source" ("policy" or "local"), "index",
// "description" and "path". A file to import needs only "description" and "path".
#pragma once
#include <string>
#include <vector>

#include "store/StoredList.h"

struct ListedEntry {
    bool policy = false;
    int index = 0;  // in its own list: the store's entry number, or the policy's order
    EntryTexts texts;
};

std::string EntriesAsJson(const std::vector<ListedEntry>& entries);

// What a file to import holds: its records in order, or why it cannot be imported (the first
// fault found, naming the record).
struct EntryFileRead {
    std::vector<EntryTexts> records;
    std::string fault;  // empty when the file can be imported whole
};

// Checks the whole document: well-formed JSON in UTF-8 (a leading byte order mark is passed
// over), an array of objects each with a text "description" and a non-blank text "path", no
// NUL in either, no record from the policy, each within the longest line an entry may make,
// and no more records than a list holds.
EntryFileRead ReadEntryFile(const std::string& bytes);

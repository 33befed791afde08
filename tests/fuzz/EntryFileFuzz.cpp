// The import file's reader: any bytes are either refused with a reason and no records, or give
// records that each have a non-blank path, no NUL and fit a list line; the tool's own writing
// of those records reads back as the same records.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "admin/EntryFile.h"
#include "store/PolicyList.h"

namespace {

void CheckRecords(const EntryFileRead& read) {
    FUZZ_CHECK(read.fault.empty() || read.records.empty());
    for (const EntryTexts& record : read.records) {
        FUZZ_CHECK(record.path.find_first_not_of(" \t") != std::string::npos);
        FUZZ_CHECK(record.description.find('\0') == std::string::npos);
        FUZZ_CHECK(record.path.find('\0') == std::string::npos);
        FUZZ_CHECK(record.description.size() + record.path.size() + 3 <= MaxLineLength);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const EntryFileRead read = ReadEntryFile(std::string(reinterpret_cast<const char*>(data), size));
    CheckRecords(read);
    if (!read.fault.empty()) return 0;

    std::vector<ListedEntry> entries;
    for (std::size_t i = 0; i < read.records.size(); ++i)
        entries.push_back({false, static_cast<int>(i), read.records[i]});
    const EntryFileRead again = ReadEntryFile(EntriesAsJson(entries));
    FUZZ_CHECK(again.fault.empty());
    FUZZ_CHECK(again.records.size() == read.records.size());
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        FUZZ_CHECK(again.records[i].description == read.records[i].description);
        FUZZ_CHECK(again.records[i].path == read.records[i].path);
    }
    return 0;
}

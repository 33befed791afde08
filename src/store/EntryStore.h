// The entry list in the registry, machine-wide:
//   HKLM\SOFTWARE\Torvane\AppInfo            AppName, Author, mdbCount, uninstall, version
//   HKLM\SOFTWARE\Torvane\FilePaths\mdb<i>   Name (path or command line), Desc (description)
// Entries are numbered densely from 0 and mdbCount holds their number as decimal text.
// Other tools and older copies of the program read the same keys, so the layout is fixed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/AppInfo.h"

class CRegistry;

namespace StoreError {
// A write the registry refused; nothing after it was attempted.
constexpr std::int32_t NotSaved = static_cast<std::int32_t>(0x80040301u);
// AddEntry on a list that already holds the most entries a list can hold.
constexpr std::int32_t ListFull = static_cast<std::int32_t>(0x80040302u);
// A key that a change is built from could not be read; nothing more was written.
constexpr std::int32_t NotRead = static_cast<std::int32_t>(0x80040303u);
}  // namespace StoreError

constexpr std::int16_t MaxEntries = 32767;

using EntrySink = std::function<void(const std::string& description, const std::string& path)>;

// Delivers every entry in index order, each before the next is read. Returns false, having
// delivered nothing, when the store does not exist yet (first use).
[[nodiscard]] bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver);
// Creates the store's keys and program values; call after ReadAllEntries found it missing.
// When a step fails, what the call created is removed again, so that the next start finds the
// store missing and offers the set-up again.
void InitialiseStore(CRegistry& reg, const AppInfo& app);
void AddEntry(CRegistry& reg, const std::string& path, const std::string& description);
// Rewrites entry `index`. A failed write leaves the entry's key with its old path and
// description (as far as the registry lets them be put back), never with one of each.
void ChangeEntry(CRegistry& reg, int index, const std::string& path, const std::string& description);
// Whether entry `index` is in the store with exactly this path and description; false when the
// list has been changed since it was read (it no longer holds the entry, or holds another).
[[nodiscard]] bool EntryStoredAs(CRegistry& reg, int index, const std::string& path,
                                 const std::string& description);
// Removes entry `index` and moves the later entries down by one. An index outside the list
// changes nothing. A failure part-way leaves the entries moved so far moved and the count as
// it was, so the next entry to move shows twice (deleting one of the two finishes the job);
// only the deleted entry is ever lost. An entry whose stored values cannot all be read as text
// is not moved: StoreError::NotRead.
void DeleteEntry(CRegistry& reg, int index);
// Removes all of the program's registry data; raises StoreError::NotSaved when the registry
// refused and the data, or part of it, is still there (Uninstall again removes the rest).
void UninstallStore(CRegistry& reg);

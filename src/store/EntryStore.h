// The entry list in the registry, machine-wide:
//   HKLM\SOFTWARE\Torvane\AppInfo            AppName, Author, mdbCount, uninstall, version
//   HKLM\SOFTWARE\Torvane\FilePaths\mdb<i>   Name (path or command line), Desc (description)
// Entries are numbered densely from 0 and mdbCount holds their number as decimal text.
// Other tools and older copies of the program read the same keys, so the layout is fixed.
//
// The list is one per machine, and copies of the program in several sessions (or any program
// that links the store) may change it at once: every change below holds the machine-wide lock
// StoreLockName while it reads what it builds on and writes, and waits for it at most
// StoreLockWaitMilliseconds. When the wait runs out, nothing is written: StoreError::Busy.
// Nothing that waits for a person runs while the lock is held: the registry object's messages
// during a change come once the lock is released, before the change's error is raised.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/AppInfo.h"
#include "store/StoreError.h"

class CRegistry;

constexpr std::int16_t MaxEntries = 32767;

inline constexpr const char* StoreLockName = "Torvane.Quorlin.EntryStore";
// Long enough for any ordinary change by another copy to end; the longest, a delete near the
// top of a list of thousands, may outlast it, and the user is asked to try again.
inline constexpr std::uint32_t StoreLockWaitMilliseconds = 3000;

// An entry as the caller last read it, for a change that must find it still stored so.
struct EntryTexts {
    std::string description;
    std::string path;
    bool operator==(const EntryTexts&) const = default;
};

// What a read learnt of an entry's key besides its texts: when the key was last written, by
// the registry's clock (0: not known); whether that time tells any later change of the key (a
// second write within one tick of the clock leaves the time as it was, so a time that close
// to the read tells nothing); and whether the key held both values (a read of one that lacks a
// value shows the registry object's message).
struct EntryStamp {
    std::uint64_t written = 0;
    bool telling = false;
    bool whole = true;
};

using EntrySink = std::function<void(const std::string& description, const std::string& path)>;

// Delivers every entry in index order, each before the next is read. Returns false, having
// delivered nothing, when the store does not exist yet (first use). A value an entry lacks is
// shown in the registry object's box and read as empty text.
[[nodiscard]] bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver);

// The whole list as one read gave it: found is false when the store does not exist yet; a
// read that failed part-way holds the entries read before the failure, and the failure.
struct StoredList {
    bool found = false;
    std::vector<EntryTexts> entries;
    std::vector<EntryStamp> stamps;  // beside the entries
    std::exception_ptr failure;
};
// ReadAllEntries into a value.
StoredList ReadStoredList(CRegistry& reg);
// The same read for a reload nobody asked for: a value an entry lacks reads as empty text
// without a box, and no other step of the read shows one.
StoredList ReadStoredListQuietly(CRegistry& reg);
// A list read before (or as a change of this program left it), for reading the list again.
struct KnownList {
    const std::vector<EntryTexts>& entries;
    const std::vector<EntryStamp>& stamps;
    // Every entry was read or written under the store's lock by the change just made, so
    // nothing but the count can have changed since.
    bool justWritten = false;
};
// The list as ReadStoredList would read it now, at the cost of what changed since `known`:
// the count is read, the entry keys' last-write times are listed (one registry call an entry)
// and only the entries whose times moved, or told nothing, are read again. Whenever the times
// cannot be trusted (a key missing below the count, keys coming or going while listed, a time
// ahead of the clock, an entry that could not be loaded) and where the known list lacks a value
// that a read would show a message for, the list is read in full instead.
StoredList ReadChangedList(CRegistry& reg, const KnownList& known);
// The same for the quiet read.
StoredList ReadChangedListQuietly(CRegistry& reg, const KnownList& known);
// Creates the store's keys and program values; call after ReadAllEntries found it missing.
// When a step fails, what the call created is removed again, so that the next start finds the
// store missing and offers the set-up again.
void InitialiseStore(CRegistry& reg, const AppInfo& app);
void AddEntry(CRegistry& reg, const std::string& path, const std::string& description);
// As AddEntry; a store that is not there yet (on a machine whose list Group Policy alone has
// set) is set up first as InitialiseStore sets it up, within the same holding of the lock.
void AddEntry(CRegistry& reg, const AppInfo& app, const std::string& path,
              const std::string& description);
// Rewrites entry `index`. A failed write leaves the entry's key with its old path and
// description (as far as the registry lets them be put back), never with one of each.
void ChangeEntry(CRegistry& reg, int index, const std::string& path, const std::string& description);
// As ChangeEntry, when entry `index` is still stored as `shown` (checked while the lock is
// held, so that nothing can change it between the check and the write); false, having written
// nothing, when the list has been changed elsewhere since it was read.
[[nodiscard]] bool ChangeEntry(CRegistry& reg, int index, const EntryTexts& shown,
                               const std::string& path, const std::string& description);
// Whether entry `index` is in the store with exactly this path and description; false when the
// list has been changed since it was read (it no longer holds the entry, or holds another). A
// value the entry lacks reads as the list shows it (empty text), without a message.
[[nodiscard]] bool EntryStoredAs(CRegistry& reg, int index, const std::string& path,
                                 const std::string& description);
// Removes entry `index` and moves the later entries down by one. An index outside the list
// changes nothing. Every entry to move is read before the first write: when one cannot be moved
// as it is stored (its key is not there, a value is not text), nothing is written:
// StoreError::NotRead. A write that fails part-way leaves the entries moved so far moved and
// the count as it was, so the next entry to move shows twice (deleting one of the two finishes
// the job): StoreError::DeletedInPart once anything was written, NotSaved before. Only the
// deleted entry is ever lost.
void DeleteEntry(CRegistry& reg, int index);
// What a Delete moved: the entries from `from` on now hold these texts, in keys that got these
// stamps as they were written. The stamps tell a later change by their times alone; a tool that
// writes a moved key within the same tick of the registry's clock, not waiting for the lock, is
// not seen until the key is written again or the list is read in full.
struct MovedEntries {
    int from = -1;
    std::vector<EntryTexts> entries;
    std::vector<EntryStamp> stamps;
};
// As DeleteEntry, when entry `index` is still stored as `shown` (false as for ChangeEntry),
// telling what it moved.
[[nodiscard]] bool DeleteEntry(CRegistry& reg, int index, const EntryTexts& shown,
                               MovedEntries& moved);
// The list a Delete left, from the list it was made on (`entries` beside `stamps`) and what it
// moved; `moved.from` must lie within the list.
StoredList ListAfterDelete(const std::vector<EntryTexts>& entries,
                           const std::vector<EntryStamp>& stamps, const MovedEntries& moved);
// Removes all of the program's registry data; raises StoreError::NotSaved when the registry
// refused and the data, or part of it, is still there (Uninstall again removes the rest).
void UninstallStore(CRegistry& reg);

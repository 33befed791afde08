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
#include <memory>
#include <string>
#include <vector>

#include "platform/AppInfo.h"
#include "store/StoreError.h"
#include "store/StoredList.h"

class CRegistry;
class IEnvironment;
class IMessageBox;
class IRegistry;
class ListReader;

constexpr std::int16_t MaxEntries = 32767;

inline constexpr const char* StoreLockName = "Torvane.Quorlin.EntryStore";
// Long enough for any ordinary change by another copy to end; the longest, a delete near the
// top of a list of thousands, may outlast it, and the user is asked to try again.
inline constexpr std::uint32_t StoreLockWaitMilliseconds = 3000;

// The store, reached through the one registry key object it owns (the main window's
// m_Registry), which shows its boxes through `boxes`: made with the store, gone with it. Reads
// on that object after its first never find the store missing (a failed load keeps the values
// loaded before); the refresh's read has an object of its own for that.
class EntryStore {
public:
    EntryStore(IRegistry& registry, IMessageBox& boxes, IEnvironment& environment);
    ~EntryStore();
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;

    // The keys below HKEY_LOCAL_MACHINE whose changes change the list: the store's and the
    // policy's.
    static std::vector<std::string> WatchedKeys();

    // Delivers every entry in index order, each before the next is read. Returns false, having
    // delivered nothing, when the store does not exist yet (first use). A value an entry lacks
    // is shown in the registry object's box and read as empty text.
    [[nodiscard]] bool ReadAllEntries(const EntrySink& deliver);
    // ReadAllEntries into a value.
    StoredList ReadStoredList();
    // The same read for news the user is given in a box of its own: a value an entry lacks
    // reads as empty text without a box, and no other step of the read shows one.
    StoredList ReadStoredListQuietly();
    // The list as ReadStoredList would read it now, at the cost of what changed since `known`:
    // the count is read, the entry keys' last-write times are listed (one registry call an
    // entry) and only the entries whose times moved, or told nothing, are read again. Whenever
    // the times cannot be trusted (a key missing below the count, keys coming or going while
    // listed, a time ahead of the clock, an entry that could not be loaded) and where the known
    // list lacks a value that a read would show a message for, the list is read in full.
    StoredList ReadChangedList(const KnownList& known);
    // The same for the quiet read.
    StoredList ReadChangedListQuietly(const KnownList& known);
    // Readers for a thread of their own (ListReader.h), each on a registry key object of its
    // own. The first reads as ReadStoredList does, in parts, keeping its boxes for the window's
    // thread to show. The second is the quiet read (of what changed since `known`, when given,
    // which it copies) for a refresh nobody asked for, in one part: it finds a store removed
    // elsewhere missing.
    std::unique_ptr<ListReader> FillReader();
    std::unique_ptr<ListReader> RefreshReader(const KnownList* known);
    // After a reader of its own found the store: the key object loads the store's keys as its
    // own first read would have, so that a later read on it that cannot load them reads what
    // they held, rather than finding the store missing.
    void StoreFoundElsewhere();
    // The entries Group Policy sets (PolicyList.h); nothing is raised or shown.
    std::vector<EntryTexts> ReadPolicyEntries();

    // Creates the store's keys and program values; call after ReadAllEntries found it missing.
    // When a step fails, what the call created is removed again, so that the next start finds
    // the store missing and offers the set-up again.
    void InitialiseStore(const AppInfo& app);
    void AddEntry(const std::string& path, const std::string& description);
    // As AddEntry; a store that is not there yet (on a machine whose list Group Policy alone
    // has set) is set up first as InitialiseStore sets it up, within the same holding of the
    // lock.
    void AddEntry(const AppInfo& app, const std::string& path, const std::string& description);
    // Rewrites entry `index`. A failed write leaves the entry's key with its old path and
    // description (as far as the registry lets them be put back), never with one of each.
    void ChangeEntry(int index, const std::string& path, const std::string& description);
    // As ChangeEntry, when entry `index` is still stored as `shown` (checked while the lock is
    // held, so that nothing can change it between the check and the write); false, having
    // written nothing, when the list has been changed elsewhere since it was read.
    [[nodiscard]] bool ChangeEntry(int index, const EntryTexts& shown, const std::string& path,
                                   const std::string& description);
    // Whether entry `index` is in the store with exactly this path and description; false when
    // the list has been changed since it was read (it no longer holds the entry, or holds
    // another). A value the entry lacks reads as the list shows it (empty text), without a
    // message.
    [[nodiscard]] bool EntryStoredAs(int index, const std::string& path,
                                     const std::string& description);
    // Removes entry `index` and moves the later entries down by one. An index outside the list
    // changes nothing. Every entry to move is read before the first write: when one cannot be
    // moved as it is stored (its key is not there, a value is not text), nothing is written:
    // StoreError::NotRead. A write that fails part-way leaves the entries moved so far moved and
    // the count as it was, so the next entry to move shows twice (deleting one of the two
    // finishes the job): StoreError::DeletedInPart once anything was written, NotSaved before.
    // Only the deleted entry is ever lost.
    void DeleteEntry(int index);
    // As DeleteEntry, when entry `index` is still stored as `shown` (false as for ChangeEntry),
    // telling what it moved.
    [[nodiscard]] bool DeleteEntry(int index, const EntryTexts& shown, MovedEntries& moved);
    // Removes all of the program's registry data; raises StoreError::NotSaved when the registry
    // refused and the data, or part of it, is still there (Uninstall again removes the rest).
    void UninstallStore();

private:
    IRegistry& m_platformRegistry;  // the seam's calls, past any key object
    IMessageBox& m_boxes;
    IEnvironment& m_environment;
    const std::unique_ptr<CRegistry> m_Registry;
};

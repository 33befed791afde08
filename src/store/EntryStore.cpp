#include "store/EntryStore.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/AppError.h"
#include "platform/IgnoringCase.h"
#include "platform/MachineLock.h"
#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "registry/DirectKey.h"
#include "store/CountText.h"
#include "store/StoreKey.h"

namespace {

const std::string StorePath = "SOFTWARE\\Torvane";
const std::string AppInfoKey = StorePath + "\\AppInfo";
const std::string FilePathsKey = StorePath + "\\FilePaths";

std::string EntryName(int index) { return "mdb" + std::to_string(index); }
std::string EntryKey(int index) { return FilePathsKey + "\\" + EntryName(index); }

// Every change holds the store's lock from before its first read to after its last write, so
// that no other copy of the program, in any session, changes the list in between.
[[nodiscard]] std::unique_ptr<IMachineLock> HoldStoreLock() {
    std::unique_ptr<IMachineLock> lock = OpenMachineLock(StoreLockName);
    if (!lock->Take(StoreLockWaitMilliseconds))
        throw AppError(StoreError::Busy, "EntryStore",
                       "The list is being changed elsewhere. Try again in a moment.");
    return lock;
}

// Removes SOFTWARE\Torvane with everything below it; the removal reports nothing.
void DeleteStoreKey(StoreKey& keys) {
    static_cast<void>(keys.Open("SOFTWARE"));  // the parent is there on every system
    keys.Remove("Torvane");
}

std::int16_t ReadCountForChange(StoreKey& keys) {
    keys.OpenForChange(AppInfoKey);
    return ParseCount(keys.Shown("mdbCount"));
}

void WriteCount(StoreKey& keys, int count) {
    // A count key that cannot be loaded still takes the write, or says why it cannot.
    static_cast<void>(keys.Open(AppInfoKey));
    keys.Write("mdbCount", std::to_string(count));
}

void Change(CRegistry& reg, int index, const std::string& path, const std::string& description) {
    StoreKey keys(reg);
    // An entry key that is not there is not created: the write raises the registry object's
    // open error. One that is there but could not be read has no old pair to fall back on.
    const StoreKey::Load load = keys.Open(EntryKey(index));
    if (load != StoreKey::Load::Loaded && load != StoreKey::Load::Missing)
        keys.OpenForChange(EntryKey(index));
    keys.WriteEntry(path, description);
}

// The rights a move asks for on each entry key: read it, and write into it as the key below.
constexpr std::uint32_t MoveRights = Reg::KeyRead | Reg::KeySetValue;

// A key a move reads from or writes into; the store's errors when it cannot be opened so.
std::unique_ptr<DirectKey> OpenForMove(CRegistry& reg, int index) {
    auto key = reg.OpenDirect(EntryKey(index), MoveRights);
    if (key->Opened()) return key;
    // Refused: for want of the right to read it, or only of the right to write it?
    if (key->Status() == Reg::AccessDenied && reg.OpenDirect(EntryKey(index), Reg::KeyRead)->Opened())
        StoreKey::RaiseNotSaved(true);
    StoreKey::RaiseNotRead();
}

std::string TextForMove(DirectKey& key, const char* name) {
    DirectKey::Found found = key.Read(name);
    if (!found.text) StoreKey::RaiseNotRead();
    return *found.text;
}

// Writes an entry's pair into the key, which held `old`; when the description cannot be
// written, the old path is put back (best effort), so that the key never pairs one entry's
// path with another's description.
void WritePair(DirectKey& key, const EntryTexts& entry, const DirectKey::Found& oldPath) {
    if (const long rc = key.WriteText("Name", entry.path)) StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
    if (const long rc = key.WriteText("Desc", entry.description)) {
        if (!oldPath.present) static_cast<void>(key.DeleteValue("Name"));
        else if (oldPath.text) static_cast<void>(key.WriteText("Name", *oldPath.text));
        StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
    }
}

void Delete(CRegistry& reg, int index, MovedEntries* moved) {
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    if (index < 0 || index >= count) return;
    if (moved) *moved = MovedEntries{index, {}, {}};

    // Move the later entries down from their stored values, one at a time: whatever step
    // fails, only the deleted entry is lost, and the count never names a missing key. Each key
    // stays open from its read to the write into it as the key below; the key object's cache,
    // which would be reloaded after every write, is left out of the way.
    if (index + 1 < count) {
        std::unique_ptr<DirectKey> below = OpenForMove(reg, index);
        DirectKey::Found belowPath = below->Read("Name");
        for (int i = index; i + 1 < count; ++i) {
            std::unique_ptr<DirectKey> above = OpenForMove(reg, i + 1);
            const EntryTexts entry{TextForMove(*above, "Desc"), TextForMove(*above, "Name")};
            WritePair(*below, entry, belowPath);
            if (moved) {
                const std::uint64_t written = below->LastWriteTime();
                moved->stamps.push_back({written, written != 0, true});
                moved->entries.push_back(entry);
            }
            below = std::move(above);
            belowPath = DirectKey::Found{true, entry.path};
        }
    }
    WriteCount(keys, count - 1);
    static_cast<void>(keys.Open(FilePathsKey));  // the removal below reports nothing either
    keys.Remove(EntryName(count - 1));
}

// How the entries' values are read: as the list shows them, or without any message.
using ValueReader = std::string (StoreKey::*)(const std::string& name) const;

// A time this close to the read, or closer, may be shared by a later write of the same key:
// more than a tick of any registry's clock.
constexpr std::uint64_t UntellingSpan = 10'000'000;  // 1 s in the clock's 100 ns units

// The start of every read: none when the store is not there (on a new object 0 values means
// no load got through), else the count. A key that cannot be loaded is read from what the
// cache holds, as the list always was.
std::optional<std::int16_t> ReadCount(StoreKey& keys, ValueReader read) {
    static_cast<void>(keys.Open(StorePath));
    if (keys.ValueCount() == 0) return std::nullopt;
    static_cast<void>(keys.Open(AppInfoKey));
    return ParseCount((keys.*read)("mdbCount"));
}

// Entry `index` as the list shows it; false when its key could not be loaded (its texts then
// come from what the cache held).
bool ReadEntry(StoreKey& keys, ValueReader read, int index, std::uint64_t readFrom,
               EntryTexts& entry, EntryStamp& stamp) {
    const bool loaded = keys.Open(EntryKey(index)) == StoreKey::Load::Loaded;
    const std::uint64_t written = loaded ? keys.LastWriteTime() : 0;
    stamp = {written, written != 0 && written + UntellingSpan <= readFrom,
             keys.Has("Desc") && keys.Has("Name")};
    entry.description = (keys.*read)("Desc");
    entry.path = (keys.*read)("Name");
    return loaded;
}

using StampedSink = std::function<void(EntryTexts&& entry, const EntryStamp& stamp)>;

bool ReadEntries(CRegistry& reg, ValueReader read, const StampedSink& deliver) {
    const std::uint64_t readFrom = reg.RegistryNow();
    StoreKey keys(reg);
    const std::optional<std::int16_t> count = ReadCount(keys, read);
    if (!count) return false;
    for (int i = 0; i < *count; ++i) {
        EntryTexts entry;
        EntryStamp stamp;
        static_cast<void>(ReadEntry(keys, read, i, readFrom, entry, stamp));
        deliver(std::move(entry), stamp);
    }
    return true;
}

StoredList ReadList(CRegistry& reg, ValueReader read) {
    StoredList list;
    try {
        list.found = ReadEntries(reg, read, [&](EntryTexts&& entry, const EntryStamp& stamp) {
            list.entries.push_back(std::move(entry));
            list.stamps.push_back(stamp);
        });
    } catch (...) {
        list.failure = std::current_exception();
    }
    return list;
}

// The index an entry key's name gives, as the list opens it ("mdb" and the index in decimal,
// letters in either case); -1 for any other name.
int EntryIndexOf(const std::string& name) {
    if (name.size() < 4 || name.size() > 8 || !EqualsIgnoringCase(name.substr(0, 3), "mdb")) return -1;
    const std::string digits = name.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (digits.size() > 1 && digits[0] == '0') return -1;
    return std::stoi(digits);
}

// The last-write times of entry keys 0..count-1; none when one of them is missing or the
// keys could not all be listed.
std::optional<std::vector<std::uint64_t>> EntryTimes(CRegistry& reg, int count) {
    const auto listed = reg.SubKeyTimes(FilePathsKey);
    if (!listed) return std::nullopt;
    std::vector<std::uint64_t> times(static_cast<std::size_t>(count), 0);
    std::vector<bool> found(times.size(), false);
    for (const CRegistry::SubKeyTime& key : *listed) {
        const int index = EntryIndexOf(key.name);
        if (index < 0 || index >= count) continue;
        times[static_cast<std::size_t>(index)] = key.lastWriteTime;
        found[static_cast<std::size_t>(index)] = true;
    }
    if (std::find(found.begin(), found.end(), false) != found.end()) return std::nullopt;
    return times;
}

StoredList ReadChanged(CRegistry& reg, ValueReader read, const KnownList& known) {
    const auto whole = [](const EntryStamp& s) { return s.whole; };
    if (known.stamps.size() != known.entries.size() ||
        (read == &StoreKey::Shown && !std::all_of(known.stamps.begin(), known.stamps.end(), whole)))
        return ReadList(reg, read);
    StoredList list;
    try {
        const std::uint64_t readFrom = reg.RegistryNow();
        StoreKey keys(reg);
        const std::optional<std::int16_t> count = ReadCount(keys, read);
        list.found = count.has_value();
        if (!count || *count <= 0) return list;
        const auto size = static_cast<std::size_t>(*count);
        if (known.justWritten && size == known.entries.size()) {
            list.entries = known.entries;
            list.stamps = known.stamps;
            return list;
        }
        const auto times = EntryTimes(reg, *count);
        if (!times) return ReadList(reg, read);
        const auto ahead = [&](std::uint64_t t) { return t > readFrom + UntellingSpan; };
        if (std::any_of(times->begin(), times->end(), ahead)) return ReadList(reg, read);  // the clock went back

        list.entries.reserve(size);
        list.stamps.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            if (i < known.entries.size() && known.stamps[i].telling &&
                known.stamps[i].written == (*times)[i]) {
                list.entries.push_back(known.entries[i]);
                list.stamps.push_back(known.stamps[i]);
                continue;
            }
            EntryTexts entry;
            EntryStamp stamp;
            if (!ReadEntry(keys, read, static_cast<int>(i), readFrom, entry, stamp)) return ReadList(reg, read);
            list.entries.push_back(std::move(entry));
            list.stamps.push_back(stamp);
        }
    } catch (...) {
        list.failure = std::current_exception();
    }
    return list;
}

}  // namespace

bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver) {
    return ReadEntries(reg, &StoreKey::Shown, [&](EntryTexts&& entry, const EntryStamp&) {
        deliver(entry.description, entry.path);
    });
}

StoredList ReadStoredList(CRegistry& reg) { return ReadList(reg, &StoreKey::Shown); }

StoredList ReadStoredListQuietly(CRegistry& reg) { return ReadList(reg, &StoreKey::Quiet); }

StoredList ReadChangedList(CRegistry& reg, const KnownList& known) {
    return ReadChanged(reg, &StoreKey::Shown, known);
}

StoredList ReadChangedListQuietly(CRegistry& reg, const KnownList& known) {
    return ReadChanged(reg, &StoreKey::Quiet, known);
}

void InitialiseStore(CRegistry& reg, const AppInfo& app) {
    const auto lock = HoldStoreLock();
    StoreKey keys(reg);
    // Another copy may have set the store up, and added to it, since this one found it
    // missing: that list stays as it is.
    if (keys.Open(AppInfoKey) == StoreKey::Load::Loaded && keys.Has("mdbCount")) return;

    const bool storeWasMissing = keys.Open(StorePath) == StoreKey::Load::Missing;
    try {
        keys.Create("AppInfo");
        keys.Write("AppName", app.productName);
        keys.Write("Author", app.companyName);
        keys.Write("mdbCount", "0");
        keys.Write("uninstall", "0");
        keys.Write("version", std::to_string(app.major) + "." + std::to_string(app.minor));
        static_cast<void>(keys.Open(StorePath));  // made above; Create says if it cannot be
        keys.Create("FilePaths");
    } catch (const AppError&) {
        // A store without its count would stop every later start with a conversion error and
        // never offer the set-up again: what this set-up created goes again (best effort).
        if (storeWasMissing) DeleteStoreKey(keys);
        throw;
    }
}

void AddEntry(CRegistry& reg, const std::string& path, const std::string& description) {
    const auto lock = HoldStoreLock();
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    // A negative count names no entry: adding after it would write "mdb-1" and a count of 0,
    // and the next Add would then overwrite mdb0.
    if (count < 0) StoreKey::RaiseNotRead();
    if (count >= MaxEntries)
        throw AppError(StoreError::ListFull, "EntryStore",
                       "The list is full: it cannot hold more than 32767 entries.");

    // The entry is written before the count, so it becomes visible only with the count.
    static_cast<void>(keys.Open(FilePathsKey));  // Create says if it cannot make the entry
    keys.Create(EntryName(count));
    keys.Write("Name", path);
    keys.Write("Desc", description);
    WriteCount(keys, count + 1);
}

void ChangeEntry(CRegistry& reg, int index, const std::string& path, const std::string& description) {
    const auto lock = HoldStoreLock();
    Change(reg, index, path, description);
}

bool ChangeEntry(CRegistry& reg, int index, const EntryTexts& shown, const std::string& path,
                 const std::string& description) {
    const auto lock = HoldStoreLock();
    if (!EntryStoredAs(reg, index, shown.path, shown.description)) return false;
    Change(reg, index, path, description);
    return true;
}

bool EntryStoredAs(CRegistry& reg, int index, const std::string& path,
                   const std::string& description) {
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    if (index < 0 || index >= count) return false;
    keys.OpenForChange(EntryKey(index));
    // In the order the list reads them.
    const std::string storedDescription = keys.Shown("Desc");
    const std::string storedPath = keys.Shown("Name");
    return storedPath == path && storedDescription == description;
}

void DeleteEntry(CRegistry& reg, int index) {
    const auto lock = HoldStoreLock();
    Delete(reg, index, nullptr);
}

bool DeleteEntry(CRegistry& reg, int index, const EntryTexts& shown) {
    const auto lock = HoldStoreLock();
    if (!EntryStoredAs(reg, index, shown.path, shown.description)) return false;
    Delete(reg, index, nullptr);
    return true;
}

bool DeleteEntry(CRegistry& reg, int index, const EntryTexts& shown, MovedEntries& moved) {
    const auto lock = HoldStoreLock();
    if (!EntryStoredAs(reg, index, shown.path, shown.description)) return false;
    Delete(reg, index, &moved);
    return true;
}

void UninstallStore(CRegistry& reg) {
    const auto lock = HoldStoreLock();
    StoreKey keys(reg);
    DeleteStoreKey(keys);
    // The removal keeps its result to itself: a store key that can still be opened, or fails
    // to open for any reason but its absence, was not removed.
    if (keys.Open(StorePath) == StoreKey::Load::Missing) return;
    // Asking for the rights a change needs tells a refusal for want of them from other failures.
    keys.AskForChangeRights();
    const StoreKey::Load again = keys.Open(StorePath);
    if (again == StoreKey::Load::Missing) return;
    StoreKey::RaiseNotSaved(again == StoreKey::Load::Refused);
}

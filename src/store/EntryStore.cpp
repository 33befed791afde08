#include "store/EntryStore.h"

#include <memory>
#include <optional>

#include "platform/AppError.h"
#include "platform/MachineLock.h"
#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "store/CountText.h"

namespace {

const std::string StoreKey = "SOFTWARE\\Torvane";
const std::string AppInfoKey = StoreKey + "\\AppInfo";
const std::string FilePathsKey = StoreKey + "\\FilePaths";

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

// Every operation starts the same way. Loads ask only for read rights, so that users who may
// not change the list still see it; the writes ask for their own rights.
void Begin(CRegistry& reg) {
    reg.SetRoot(Reg::LocalMachine);
    reg.SetAutoCreate(false);
    reg.SetAccess(Reg::KeyRead);
}

[[noreturn]] void RaiseNotSaved(bool deniedRights) {
    std::string description = "The change could not be saved in the registry.";
    if (deniedRights)
        description += " Changing the list needs administrator rights on this computer.";
    throw AppError(StoreError::NotSaved, "EntryStore", description);
}

[[noreturn]] void RaiseNotSaved(const CRegistry& reg) {
    RaiseNotSaved(reg.LastStatus() == Reg::AccessDenied);
}

// Removes SOFTWARE\Torvane with everything below it; DeleteKey reports nothing.
void DeleteStoreKey(CRegistry& reg) {
    reg.SetKey("SOFTWARE");
    reg.DeleteKey("Torvane");
}

[[noreturn]] void RaiseNotRead() {
    throw AppError(StoreError::NotRead, "EntryStore",
                   "The list could not be read from the registry, so it was not changed.");
}

// A refused write stops the operation at once, so nothing after it can look like success.
void Write(CRegistry& reg, const std::string& name, const std::string& value) {
    if (!reg.SetValue(name, value)) RaiseNotSaved(reg);
}

void CreateKey(CRegistry& reg, const std::string& name) {
    if (!reg.Create(name)) RaiseNotSaved(reg);
}

// A value of the current key as the cache holds it, to be put back if a change fails.
struct KeptValue {
    std::string name;
    bool present = false;
    std::optional<std::string> text;  // none for a value that is not text
};

KeptValue Keep(const CRegistry& reg, const std::string& name) {
    KeptValue kept{name, false, std::nullopt};
    try {
        kept.text = reg.GetTextValue(name);
        kept.present = true;
    } catch (const AppError&) {
        // Not in the key: putting it back means removing it again.
    }
    return kept;
}

// Best effort: the change has already failed, and that failure is the one reported.
void PutBack(CRegistry& reg, const KeptValue& kept) {
    try {
        if (!kept.present)
            static_cast<void>(reg.DeleteValue(kept.name));
        else if (kept.text)
            static_cast<void>(reg.SetValue(kept.name, *kept.text));
    } catch (const AppError&) {
    }
}

// Writes an entry's path and description into the current key. When the key was loaded and
// the second write fails (or the first fails after writing), the key's old pair is put back,
// so that no key pairs one entry's path with another entry's description.
void WriteEntry(CRegistry& reg, const std::string& path, const std::string& description) {
    const bool loaded = reg.LastLoadSucceeded();
    const KeptValue oldPath = Keep(reg, "Name");
    const KeptValue oldDescription = Keep(reg, "Desc");
    bool pathRefused = false;
    try {
        if (!reg.SetValue("Name", path))
            pathRefused = true;
        else if (reg.SetValue("Desc", description))
            return;
    } catch (const AppError&) {
        // A write that raised may or may not have reached the key: put both values back.
        if (loaded) {
            PutBack(reg, oldPath);
            PutBack(reg, oldDescription);
        }
        throw;
    }
    const bool deniedRights = reg.LastStatus() == Reg::AccessDenied;
    if (loaded && !pathRefused) PutBack(reg, oldPath);
    RaiseNotSaved(deniedRights);
}

// Loads a key whose values a change is built from. A load that fails is dropped by the
// registry object and leaves the values of the key loaded before, which must never be
// written back as if they were this key's.
void LoadForChange(CRegistry& reg, const std::string& key) {
    reg.SetKey(key);
    if (!reg.LastLoadSucceeded()) RaiseNotRead();
}

// A stored text a change copies: a value the load did not cache, or one that is not text, is
// never copied as empty text.
std::string StoredText(const CRegistry& reg, const std::string& name) {
    std::optional<std::string> text;
    try {
        text = reg.GetTextValue(name);
    } catch (const AppError&) {
    }
    if (!text) RaiseNotRead();
    return *text;
}

std::int16_t ReadCountForChange(CRegistry& reg) {
    LoadForChange(reg, AppInfoKey);
    return ParseCount(reg.GetValue("mdbCount"));
}

void WriteCount(CRegistry& reg, int count) {
    reg.SetKey(AppInfoKey);
    Write(reg, "mdbCount", std::to_string(count));
}

void Change(CRegistry& reg, int index, const std::string& path, const std::string& description) {
    Begin(reg);
    reg.SetKey(EntryKey(index));
    // An entry key that is not there is not created: the write raises the registry object's
    // open error. One that is there but could not be read has no old pair to fall back on.
    if (!reg.LastLoadSucceeded() && reg.LastStatus() != Reg::FileNotFound)
        LoadForChange(reg, EntryKey(index));
    WriteEntry(reg, path, description);
}

void Delete(CRegistry& reg, int index) {
    Begin(reg);
    const std::int16_t count = ReadCountForChange(reg);
    if (index < 0 || index >= count) return;

    // Move the later entries down from their stored values, one at a time: whatever step
    // fails, only the deleted entry is lost, and the count never names a missing key.
    for (int i = index; i + 1 < count; ++i) {
        LoadForChange(reg, EntryKey(i + 1));
        const std::string path = StoredText(reg, "Name");
        const std::string description = StoredText(reg, "Desc");
        LoadForChange(reg, EntryKey(i));
        WriteEntry(reg, path, description);
    }
    WriteCount(reg, count - 1);
    reg.SetKey(FilePathsKey);
    reg.DeleteKey(EntryName(count - 1));
}

using ValueReader = std::string (*)(const CRegistry& reg, const std::string& name);

std::string ShownValue(const CRegistry& reg, const std::string& name) { return reg.GetValue(name); }

// GetValue's text without its box: a value the key lacks reads as empty text.
std::string QuietValue(const CRegistry& reg, const std::string& name) {
    std::optional<std::string> text;
    try {
        text = reg.GetTextValue(name);
    } catch (const AppError&) {
        return {};
    }
    if (text) return *text;
    return reg.GetValueType(name) == Reg::Dword ? std::to_string(reg.GetLongValue(name)) : std::string();
}

bool ReadEntries(CRegistry& reg, ValueReader read, const EntrySink& deliver) {
    Begin(reg);
    reg.SetKey(StoreKey);
    // Only a load that got through sets the count; on a new object 0 means no key.
    if (reg.ValueCount() == 0) return false;

    reg.SetKey(AppInfoKey);
    const std::int16_t count = ParseCount(read(reg, "mdbCount"));
    for (int i = 0; i < count; ++i) {
        reg.SetKey(EntryKey(i));
        const std::string description = read(reg, "Desc");
        const std::string path = read(reg, "Name");
        deliver(description, path);
    }
    return true;
}

StoredList ReadList(CRegistry& reg, ValueReader read) {
    StoredList list;
    try {
        list.found = ReadEntries(reg, read, [&](const std::string& description, const std::string& path) {
            list.entries.push_back({description, path});
        });
    } catch (...) {
        list.failure = std::current_exception();
    }
    return list;
}

}  // namespace

bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver) {
    return ReadEntries(reg, ShownValue, deliver);
}

StoredList ReadStoredList(CRegistry& reg) { return ReadList(reg, ShownValue); }

StoredList ReadStoredListQuietly(CRegistry& reg) { return ReadList(reg, QuietValue); }

void InitialiseStore(CRegistry& reg, const AppInfo& app) {
    const auto lock = HoldStoreLock();
    Begin(reg);
    // Another copy may have set the store up, and added to it, since this one found it
    // missing: that list stays as it is.
    reg.SetKey(AppInfoKey);
    if (reg.LastLoadSucceeded() && Keep(reg, "mdbCount").present) return;

    reg.SetKey(StoreKey);
    const bool storeWasMissing = !reg.LastLoadSucceeded() && reg.LastStatus() == Reg::FileNotFound;
    try {
        CreateKey(reg, "AppInfo");
        Write(reg, "AppName", app.productName);
        Write(reg, "Author", app.companyName);
        Write(reg, "mdbCount", "0");
        Write(reg, "uninstall", "0");
        Write(reg, "version", std::to_string(app.major) + "." + std::to_string(app.minor));
        reg.SetKey(StoreKey);
        CreateKey(reg, "FilePaths");
    } catch (const AppError&) {
        // A store without its count would stop every later start with a conversion error and
        // never offer the set-up again: what this set-up created goes again (best effort).
        if (storeWasMissing) DeleteStoreKey(reg);
        throw;
    }
}

void AddEntry(CRegistry& reg, const std::string& path, const std::string& description) {
    const auto lock = HoldStoreLock();
    Begin(reg);
    const std::int16_t count = ReadCountForChange(reg);
    // A negative count names no entry: adding after it would write "mdb-1" and a count of 0,
    // and the next Add would then overwrite mdb0.
    if (count < 0)
        throw AppError(StoreError::NotRead, "EntryStore",
                       "The list could not be read from the registry, so it was not changed.");
    if (count >= MaxEntries)
        throw AppError(StoreError::ListFull, "EntryStore",
                       "The list is full: it cannot hold more than 32767 entries.");

    // The entry is written before the count, so it becomes visible only with the count.
    reg.SetKey(FilePathsKey);
    CreateKey(reg, EntryName(count));
    Write(reg, "Name", path);
    Write(reg, "Desc", description);
    WriteCount(reg, count + 1);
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
    Begin(reg);
    const std::int16_t count = ReadCountForChange(reg);
    if (index < 0 || index >= count) return false;
    LoadForChange(reg, EntryKey(index));
    // In the order the list reads them.
    const std::string storedDescription = reg.GetValue("Desc");
    const std::string storedPath = reg.GetValue("Name");
    return storedPath == path && storedDescription == description;
}

void DeleteEntry(CRegistry& reg, int index) {
    const auto lock = HoldStoreLock();
    Delete(reg, index);
}

bool DeleteEntry(CRegistry& reg, int index, const EntryTexts& shown) {
    const auto lock = HoldStoreLock();
    if (!EntryStoredAs(reg, index, shown.path, shown.description)) return false;
    Delete(reg, index);
    return true;
}

void UninstallStore(CRegistry& reg) {
    const auto lock = HoldStoreLock();
    Begin(reg);
    DeleteStoreKey(reg);
    // DeleteKey keeps its result to itself: a store key that can still be opened, or fails to
    // open for any reason but its absence, was not removed.
    reg.SetKey(StoreKey);
    if (!reg.LastLoadSucceeded() && reg.LastStatus() == Reg::FileNotFound) return;
    // Asking for the rights a change needs tells a refusal for want of them from other failures.
    reg.SetAccess(Reg::KeyReadWrite);
    reg.SetKey(StoreKey);
    if (!reg.LastLoadSucceeded() && reg.LastStatus() == Reg::FileNotFound) return;
    RaiseNotSaved(!reg.LastLoadSucceeded() && reg.LastStatus() == Reg::AccessDenied);
}

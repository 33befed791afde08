#include "store/EntryStore.h"

#include <exception>
#include <functional>
#include <memory>

#include "platform/AppError.h"
#include "platform/MachineLock.h"
#include "platform/Registry.h"
#include "platform/UiText.h"
#include "registry/CRegistry.h"
#include "store/CountText.h"
#include "store/EntryMove.h"
#include "store/ListRead.h"
#include "store/PolicyList.h"
#include "store/StoreKey.h"
#include "store/StoreLayout.h"

using namespace StoreLayout;

namespace {

// Every change holds the store's lock from before its first read to after its last write, so
// that no other copy of the program, in any session, changes the list in between.
[[nodiscard]] std::unique_ptr<IMachineLock> HoldStoreLock() {
    std::unique_ptr<IMachineLock> lock = OpenMachineLock(StoreLockName);
    if (!lock->Take(StoreLockWaitMilliseconds))
        throw AppError(StoreError::Busy, "EntryStore", UiText(IDS_STORE_BUSY));
    return lock;
}

// Runs a change under the store's lock. Nothing that waits for a person runs while the lock is
// held, for every other copy of the program would wait with it: the key object's messages
// wait until the lock is released, and the change's own error comes after them.
void Locked(CRegistry& reg, const std::function<void(CRegistry&)>& change) {
    reg.HoldMessages();
    std::exception_ptr failure;
    try {
        const auto lock = HoldStoreLock();
        change(reg);
    } catch (...) {
        failure = std::current_exception();
    }
    reg.ShowHeldMessages();
    if (failure) std::rethrow_exception(failure);
}

// Removes SOFTWARE\Torvane with everything below it; the removal reports nothing.
void DeleteStoreKey(StoreKey& keys) {
    static_cast<void>(keys.Open(StoreParentKey));  // the parent is there on every system
    keys.Remove(StoreName);
}

std::int16_t ReadCountForChange(StoreKey& keys) {
    keys.OpenForChange(AppInfoKey);
    return ParseCount(keys.ListTextOrMessage(CountValue));
}

void WriteCount(StoreKey& keys, int count) {
    // A count key that cannot be loaded still takes the write, or says why it cannot.
    static_cast<void>(keys.Open(AppInfoKey));
    keys.Write(CountValue, std::to_string(count));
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


void Delete(CRegistry& reg, int index, MovedEntries* moved) {
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    if (index < 0 || index >= count) return;
    if (moved) *moved = MovedEntries{index, {}, {}};
    // Whatever step of the move fails, only the deleted entry is lost, and the count never
    // names a missing key.
    MoveEntriesDown(reg, index, count, moved);
    try {
        WriteCount(keys, count - 1);
    } catch (const AppError& e) {
        // With every later entry moved down, the last one now shows twice.
        if (e.Number() == StoreError::NotSaved && index + 1 < count)
            StoreKey::RaiseDeletedInPart(reg.LastStatus() == Reg::AccessDenied);
        throw;
    }
    static_cast<void>(keys.Open(FilePathsKey));  // the removal below reports nothing either
    keys.Remove(EntryName(count - 1));
}


void Initialise(CRegistry& reg, const AppInfo& app) {
    StoreKey keys(reg);
    // Another copy may have set the store up, and added to it, since this one found it
    // missing: that list stays as it is.
    if (keys.Open(AppInfoKey) == StoreKey::Load::Loaded && keys.Has(CountValue)) return;

    const bool storeWasMissing = keys.Open(StorePath) == StoreKey::Load::Missing;
    try {
        keys.Create(AppInfoName);
        keys.Write(AppNameValue, app.productName);
        keys.Write(AuthorValue, app.companyName);
        keys.Write(CountValue, "0");
        keys.Write(UninstallValue, "0");
        keys.Write(VersionValue, std::to_string(app.major) + "." + std::to_string(app.minor));
        static_cast<void>(keys.Open(StorePath));  // made above; Create says if it cannot be
        keys.Create(FilePathsName);
    } catch (const AppError&) {
        // A store without its count would stop every later start with a conversion error and
        // never offer the set-up again: what this set-up created goes again (best effort).
        if (storeWasMissing) DeleteStoreKey(keys);
        throw;
    }
}

void Add(CRegistry& reg, const std::string& path, const std::string& description) {
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    // A negative count names no entry: adding after it would write "mdb-1" and a count of 0,
    // and the next Add would then overwrite mdb0.
    if (count < 0) StoreKey::RaiseNotRead();
    if (count >= MaxEntries)
        throw AppError(StoreError::ListFull, "EntryStore", UiText(IDS_STORE_FULL));

    // The entry is written before the count, so it becomes visible only with the count.
    static_cast<void>(keys.Open(FilePathsKey));  // Create says if it cannot make the entry
    keys.Create(EntryName(count));
    keys.Write(PathValue, path);
    keys.Write(DescriptionValue, description);
    WriteCount(keys, count + 1);
}

void Uninstall(CRegistry& reg) {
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

bool StoredAs(CRegistry& reg, int index, const std::string& path, const std::string& description) {
    StoreKey keys(reg);
    const std::int16_t count = ReadCountForChange(keys);
    if (index < 0 || index >= count) return false;
    keys.OpenForChange(EntryKey(index));
    // In the order the list reads them, and quietly: a value the entry lacks reads as the list
    // shows it, empty, and what to tell the user is the caller's.
    const std::string storedDescription = keys.ListTextOrEmpty(DescriptionValue);
    const std::string storedPath = keys.ListTextOrEmpty(PathValue);
    return storedPath == path && storedDescription == description;
}

}  // namespace


EntryStore::EntryStore(IRegistry& registry, IMessageBox& boxes, IEnvironment& environment)
    : m_platformRegistry(registry), m_boxes(boxes), m_environment(environment),
      m_Registry(std::make_unique<CRegistry>(registry, boxes, environment)) {}

EntryStore::~EntryStore() = default;

std::vector<std::string> EntryStore::WatchedKeys() { return {StorePath, PolicyWatchPath}; }

bool EntryStore::ReadAllEntries(const EntrySink& deliver) {
    return ::ReadAllEntries(*m_Registry, deliver);
}

StoredList EntryStore::ReadStoredList() {
    return ::ReadStoredList(*m_Registry, ListReading::WithMessages);
}

StoredList EntryStore::ReadStoredListQuietly() {
    return ::ReadStoredList(*m_Registry, ListReading::Silently);
}

StoredList EntryStore::ReadChangedList(const KnownList& known) {
    return ::ReadChangedList(*m_Registry, ListReading::WithMessages, known);
}

StoredList EntryStore::ReadChangedListQuietly(const KnownList& known) {
    return ::ReadChangedList(*m_Registry, ListReading::Silently, known);
}

void EntryStore::StoreFoundElsewhere() {
    StoreKey keys(*m_Registry);
    static_cast<void>(keys.Open(StorePath));
    static_cast<void>(keys.Open(AppInfoKey));
}

std::vector<EntryTexts> EntryStore::ReadPolicyEntries() {
    return ::ReadPolicyEntries(m_platformRegistry);
}

void EntryStore::InitialiseStore(const AppInfo& app) {
    Locked(*m_Registry, [&](CRegistry& reg) { Initialise(reg, app); });
}

void EntryStore::AddEntry(const std::string& path, const std::string& description) {
    Locked(*m_Registry, [&](CRegistry& reg) { Add(reg, path, description); });
}

void EntryStore::AddEntry(const AppInfo& app, const std::string& path,
                          const std::string& description) {
    // The set-up and the Add under one holding of the lock, so that no other copy's change
    // comes between the two.
    Locked(*m_Registry, [&](CRegistry& reg) {
        if (StoreKey(reg).Open(StorePath) == StoreKey::Load::Missing) Initialise(reg, app);
        Add(reg, path, description);
    });
}

void EntryStore::ChangeEntry(int index, const std::string& path, const std::string& description) {
    Locked(*m_Registry, [&](CRegistry& reg) { Change(reg, index, path, description); });
}

bool EntryStore::ChangeEntry(int index, const EntryTexts& shown, const std::string& path,
                             const std::string& description) {
    bool stored = false;
    Locked(*m_Registry, [&](CRegistry& reg) {
        stored = StoredAs(reg, index, shown.path, shown.description);
        if (stored) Change(reg, index, path, description);
    });
    return stored;
}

bool EntryStore::EntryStoredAs(int index, const std::string& path,
                               const std::string& description) {
    return StoredAs(*m_Registry, index, path, description);
}

void EntryStore::DeleteEntry(int index) {
    Locked(*m_Registry, [&](CRegistry& reg) { Delete(reg, index, nullptr); });
}

bool EntryStore::DeleteEntry(int index, const EntryTexts& shown, MovedEntries& moved) {
    bool stored = false;
    Locked(*m_Registry, [&](CRegistry& reg) {
        stored = StoredAs(reg, index, shown.path, shown.description);
        if (stored) Delete(reg, index, &moved);
    });
    return stored;
}

void EntryStore::UninstallStore() {
    Locked(*m_Registry, [&](CRegistry& reg) { Uninstall(reg); });
}

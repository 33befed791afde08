#include "store/EntryStore.h"

#include "platform/AppError.h"
#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "store/CountText.h"

namespace {

const std::string StoreKey = "SOFTWARE\\Torvane";
const std::string AppInfoKey = StoreKey + "\\AppInfo";
const std::string FilePathsKey = StoreKey + "\\FilePaths";

std::string EntryName(int index) { return "mdb" + std::to_string(index); }
std::string EntryKey(int index) { return FilePathsKey + "\\" + EntryName(index); }

// Every operation starts the same way. Loads ask only for read rights, so that users who may
// not change the list still see it; the writes ask for their own rights.
void Begin(CRegistry& reg) {
    reg.SetRoot(Reg::LocalMachine);
    reg.SetAutoCreate(false);
    reg.SetAccess(Reg::KeyRead);
}

[[noreturn]] void RaiseNotSaved(const CRegistry& reg) {
    std::string description = "The change could not be saved in the registry.";
    if (reg.LastStatus() == Reg::AccessDenied)
        description += " Changing the list needs administrator rights on this computer.";
    throw AppError(StoreError::NotSaved, "EntryStore", description);
}

// A refused write stops the operation at once, so nothing after it can look like success.
void Write(CRegistry& reg, const std::string& name, const std::string& value) {
    if (!reg.SetValue(name, value)) RaiseNotSaved(reg);
}

void CreateKey(CRegistry& reg, const std::string& name) {
    if (!reg.Create(name)) RaiseNotSaved(reg);
}

// Loads a key whose values a change is built from. A load that fails is dropped by the
// registry object and leaves the values of the key loaded before, which must never be
// written back as if they were this key's.
void LoadForChange(CRegistry& reg, const std::string& key) {
    reg.SetKey(key);
    if (!reg.LastLoadSucceeded())
        throw AppError(StoreError::NotRead, "EntryStore",
                       "The list could not be read from the registry, so it was not changed.");
}

std::int16_t ReadCount(CRegistry& reg) {
    reg.SetKey(AppInfoKey);
    return ParseCount(reg.GetValue("mdbCount"));
}

std::int16_t ReadCountForChange(CRegistry& reg) {
    LoadForChange(reg, AppInfoKey);
    return ParseCount(reg.GetValue("mdbCount"));
}

void WriteCount(CRegistry& reg, int count) {
    reg.SetKey(AppInfoKey);
    Write(reg, "mdbCount", std::to_string(count));
}

}  // namespace

bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver) {
    Begin(reg);
    reg.SetKey(StoreKey);
    // Only a load that got through sets the count; on a new object 0 means no key.
    if (reg.ValueCount() == 0) return false;

    const std::int16_t count = ReadCount(reg);
    for (int i = 0; i < count; ++i) {
        reg.SetKey(EntryKey(i));
        const std::string description = reg.GetValue("Desc");
        const std::string path = reg.GetValue("Name");
        deliver(description, path);
    }
    return true;
}

void InitialiseStore(CRegistry& reg, const AppInfo& app) {
    Begin(reg);
    reg.SetKey(StoreKey);
    CreateKey(reg, "AppInfo");
    Write(reg, "AppName", app.productName);
    Write(reg, "Author", app.companyName);
    Write(reg, "mdbCount", "0");
    Write(reg, "uninstall", "0");
    Write(reg, "version", std::to_string(app.major) + "." + std::to_string(app.minor));
    reg.SetKey(StoreKey);
    CreateKey(reg, "FilePaths");
}

void AddEntry(CRegistry& reg, const std::string& path, const std::string& description) {
    Begin(reg);
    const std::int16_t count = ReadCountForChange(reg);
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
    Begin(reg);
    reg.SetKey(EntryKey(index));
    Write(reg, "Name", path);
    Write(reg, "Desc", description);
}

void DeleteEntry(CRegistry& reg, int index) {
    Begin(reg);
    const std::int16_t count = ReadCountForChange(reg);
    if (index < 0 || index >= count) return;

    // Move the later entries down from their stored values, one at a time: whatever step
    // fails, only the deleted entry is lost, and the count never names a missing key.
    for (int i = index; i + 1 < count; ++i) {
        LoadForChange(reg, EntryKey(i + 1));
        const std::string path = reg.GetValue("Name");
        const std::string description = reg.GetValue("Desc");
        reg.SetKey(EntryKey(i));
        Write(reg, "Name", path);
        Write(reg, "Desc", description);
    }
    WriteCount(reg, count - 1);
    reg.SetKey(FilePathsKey);
    reg.DeleteKey(EntryName(count - 1));
}

void UninstallStore(CRegistry& reg) {
    Begin(reg);
    reg.SetKey("SOFTWARE");
    reg.DeleteKey("Torvane");
}

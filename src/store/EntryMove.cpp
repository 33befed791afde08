#include "store/EntryMove.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "registry/DirectKey.h"
#include "store/EntryPair.h"
#include "store/StoredList.h"
#include "store/StoreKey.h"
#include "store/StoreLayout.h"

using namespace StoreLayout;

namespace {

// The rights a move asks for on each entry key: read it, and write into it as the key below.
constexpr std::uint32_t MoveRights = Reg::KeyRead | Reg::KeySetValue;

// A key a move reads from or writes into; the store's errors when it cannot be opened so.
std::unique_ptr<DirectKey> OpenForMove(CRegistry& reg, int index) {
    auto key = reg.OpenDirect(EntryKey(index), MoveRights);
    if (key->Opened()) return key;
    // Refused: for want of the right to read it, or only of the right to write it?
    const bool refused = key->Status() == Reg::AccessDenied;
    if (refused && reg.OpenDirect(EntryKey(index), Reg::KeyRead)->Opened())
        StoreKey::RaiseNotSaved(true);
    StoreKey::RaiseNotRead();
}

// An entry as the move found it: its texts, each of the type it is stored as.
struct StoredEntry {
    EntryPair values;
    EntryTexts Texts() const {
        return {values.description, values.path, values.pathType == Reg::ExpandSz};
    }
    KeptValue Path() const { return {true, values.path, values.pathType}; }
    KeptValue Description() const { return {true, values.description, values.descriptionType}; }
};

std::string TextForMove(DirectKey& key, const std::string& name, std::uint32_t& type) {
    DirectKey::Found found = key.Read(name);
    if (!found.text) StoreKey::RaiseNotRead();
    type = found.type;
    return *found.text;
}

StoredEntry ReadForMove(DirectKey& key) {
    StoredEntry entry;
    EntryPair& v = entry.values;
    // In the order the list reads them.
    v.description = TextForMove(key, DescriptionValue, v.descriptionType);
    v.path = TextForMove(key, PathValue, v.pathType);
    return entry;
}

// A key held open from its read to the write into it as the key below.
class HeldEntryKey : public EntryPairKey {
public:
    explicit HeldEntryKey(DirectKey& key) : m_key(key) {}
    long WriteText(const std::string& name, const std::string& text, std::uint32_t type) override {
        return m_key.WriteText(name, text, type);
    }
    long DeleteValue(const std::string& name) override { return m_key.DeleteValue(name); }

private:
    DirectKey& m_key;
};

}  // namespace

// Each key stays open from its read to the write into it as the key below; the key object's
// cache, which would be reloaded after every write, is left out of the way.
void MoveEntriesDown(CRegistry& reg, int index, int count, MovedEntries* moved) {
    if (index + 1 >= count) return;
    const auto first = static_cast<std::size_t>(index), end = static_cast<std::size_t>(count);
    std::vector<std::unique_ptr<DirectKey>> keys;
    std::vector<StoredEntry> entries;  // beside keys, from the first entry moved
    keys.reserve(end - first);
    entries.reserve(end - first - 1);
    keys.push_back(OpenForMove(reg, index));
    const DirectKey::Found found = keys.back()->Read(PathValue);
    const KeptValue deletedPath{found.present, found.text, found.type};
    for (int i = index + 1; i < count; ++i) {
        keys.push_back(OpenForMove(reg, i));
        entries.push_back(ReadForMove(*keys.back()));
    }

    for (std::size_t k = 0; k < entries.size(); ++k) {
        // The deleted entry's description was never read: it is not needed unless a write
        // raises, and then the entry is gone anyway.
        const KeptValue oldPath = k == 0 ? deletedPath : entries[k - 1].Path();
        const std::optional<KeptValue> oldDescription =
            k == 0 ? std::nullopt : std::optional(entries[k - 1].Description());
        HeldEntryKey key(*keys[k]);
        if (const long rc = WriteEntryPair(key, entries[k].values, &oldPath,
                                           oldDescription ? &*oldDescription : nullptr)) {
            if (k == 0) StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
            StoreKey::RaiseDeletedInPart(rc == Reg::AccessDenied);
        }
        if (moved) {
            const std::uint64_t written = keys[k]->LastWriteTime();
            moved->stamps.push_back({written, written != 0, true});
            moved->entries.push_back(entries[k].Texts());
        }
        keys[k].reset();
    }
}

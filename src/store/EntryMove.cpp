#include "store/EntryMove.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "registry/DirectKey.h"
#include "store/EntryStore.h"
#include "store/StoreKey.h"
#include "store/StoreLayout.h"

using StoreLayout::EntryKey;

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

// An entry as the move found it: its texts, and the type each is stored as.
struct StoredEntry {
    EntryTexts texts;
    std::uint32_t descriptionType = Reg::None, pathType = Reg::None;
};

std::string TextForMove(DirectKey& key, const char* name, std::uint32_t& type) {
    DirectKey::Found found = key.Read(name);
    if (!found.text) StoreKey::RaiseNotRead();
    type = found.type;
    return *found.text;
}

StoredEntry ReadForMove(DirectKey& key) {
    StoredEntry entry;
    // In the order the list reads them.
    entry.texts.description = TextForMove(key, "Desc", entry.descriptionType);
    entry.texts.path = TextForMove(key, "Name", entry.pathType);
    return entry;
}

// Writes an entry's pair into the key, whose path was `oldPath`; when the description cannot be
// written, the old path is put back (best effort), so that the key never pairs one entry's
// path with another's description. The status of the write that failed, or 0.
long WritePair(DirectKey& key, const StoredEntry& entry, const DirectKey::Found& oldPath) {
    if (const long rc = key.WriteText("Name", entry.texts.path, entry.pathType)) return rc;
    const long rc = key.WriteText("Desc", entry.texts.description, entry.descriptionType);
    if (rc) {
        if (!oldPath.present) static_cast<void>(key.DeleteValue("Name"));
        else if (oldPath.text) static_cast<void>(key.WriteText("Name", *oldPath.text, oldPath.type));
    }
    return rc;
}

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
    const DirectKey::Found deletedPath = keys.back()->Read("Name");
    for (int i = index + 1; i < count; ++i) {
        keys.push_back(OpenForMove(reg, i));
        entries.push_back(ReadForMove(*keys.back()));
    }

    for (std::size_t k = 0; k < entries.size(); ++k) {
        const DirectKey::Found oldPath =
            k == 0 ? deletedPath
                   : DirectKey::Found{true, entries[k - 1].texts.path, entries[k - 1].pathType};
        if (const long rc = WritePair(*keys[k], entries[k], oldPath)) {
            if (k == 0) StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
            StoreKey::RaiseDeletedInPart(rc == Reg::AccessDenied);
        }
        if (moved) {
            const std::uint64_t written = keys[k]->LastWriteTime();
            moved->stamps.push_back({written, written != 0, true});
            moved->entries.push_back(entries[k].texts);
        }
        keys[k].reset();
    }
}

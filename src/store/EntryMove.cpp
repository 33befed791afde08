#include "store/EntryMove.h"

#include <memory>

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

std::string TextForMove(DirectKey& key, const char* name) {
    DirectKey::Found found = key.Read(name);
    if (!found.text) StoreKey::RaiseNotRead();
    return *found.text;
}

// Writes an entry's pair into the key, whose path was `oldPath`; when the description cannot be
// written, the old path is put back (best effort), so that the key never pairs one entry's
// path with another's description.
void WritePair(DirectKey& key, const EntryTexts& entry, const DirectKey::Found& oldPath) {
    if (const long rc = key.WriteText("Name", entry.path))
        StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
    if (const long rc = key.WriteText("Desc", entry.description)) {
        if (!oldPath.present) static_cast<void>(key.DeleteValue("Name"));
        else if (oldPath.text) static_cast<void>(key.WriteText("Name", *oldPath.text));
        StoreKey::RaiseNotSaved(rc == Reg::AccessDenied);
    }
}

}  // namespace

// Each key stays open from its read to the write into it as the key below; the key object's
// cache, which would be reloaded after every write, is left out of the way.
void MoveEntriesDown(CRegistry& reg, int index, int count, MovedEntries* moved) {
    if (index + 1 >= count) return;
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

#include "store/PolicyList.h"

#include <optional>
#include <string>

#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "platform/Registry.h"

namespace {

// The values of the policy's key, in the order of enumeration, into `entries`.
void ReadInto(IRegistry& registry, std::vector<EntryTexts>& entries) {
    OwnedRegKey owned(registry);
    if (owned.Open(Reg::LocalMachine, PolicyKeyPath, Reg::KeyQueryValue) != Reg::Success) return;
    const RegKey key = owned.Get();
    for (std::uint32_t index = 0;; ++index) {
        const NamedRegValue value = ReadRegValueAt(registry, key, index);
        if (value.status == Reg::MoreData) continue;  // still growing: left out
        if (value.status != Reg::Success) return;     // the end, or a key that went away
        std::optional<std::string> path = TextOf(value, TextRule::OneText);
        if (value.name.empty() || !path || path->empty()) continue;
        if (value.name.size() + path->size() + 3 > MaxLineLength) continue;
        entries.push_back({value.name, std::move(*path), value.type == Reg::ExpandSz});
    }
}

}  // namespace

std::vector<EntryTexts> ReadPolicyEntries(IRegistry& registry) {
    std::vector<EntryTexts> entries;
    // Whatever goes wrong with the policy, the machine's own list still loads.
    try {
        ReadInto(registry, entries);
    } catch (...) {
    }
    return entries;
}

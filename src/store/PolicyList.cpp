#include "store/PolicyList.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "platform/Registry.h"

namespace {

// The length of UTF-8 text in UTF-16 units: one for each character, two for one of four bytes.
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;  // a character's first byte
        if (byte >= 0xF0) ++units;           // its second unit
    }
    return units;
}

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
        if (!FitsOneLine(value.name, *path)) continue;
        entries.push_back({value.name, std::move(*path), value.type == Reg::ExpandSz});
    }
}

}  // namespace

bool FitsOneLine(std::string_view description, std::string_view path) {
    return Utf16Length(description) + Utf16Length(path) + 3 <= MaxLineLength;
}

std::vector<EntryTexts> ReadPolicyEntries(IRegistry& registry) {
    std::vector<EntryTexts> entries;
    // Whatever goes wrong with the policy, the machine's own list still loads.
    try {
        ReadInto(registry, entries);
    } catch (...) {
    }
    return entries;
}

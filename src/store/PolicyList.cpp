#include "store/PolicyList.h"

#include <string>

#include "platform/OwnedRegKey.h"
#include "platform/Registry.h"

namespace {

// A value name is at most 16,383 characters; as UTF-8 each may take three bytes.
constexpr std::uint32_t NameCapacity = 16383 * 3 + 1;
// A value that keeps growing between the size and the read is left out after this many tries.
constexpr int ReadTries = 3;

struct PolicyValue {
    long status = Reg::Success;
    std::string name;
    std::uint32_t type = Reg::None;
    std::string data;
};

// Value `index` with its data: its size first, then the data into room for it, again with
// the size a read that found less room reports.
PolicyValue ReadValue(IRegistry& registry, RegKey key, std::uint32_t index) {
    PolicyValue value;
    std::string name(NameCapacity, '\0');
    std::uint32_t nameLen = NameCapacity, size = 0;
    value.status = registry.EnumValue(key, index, name.data(), nameLen, value.type, nullptr, size);
    for (int attempt = 0; attempt < ReadTries && value.status == Reg::Success; ++attempt) {
        nameLen = NameCapacity;
        value.data.assign(std::size_t{size} + 1, '\0');
        std::uint32_t dataLen = size + 1;
        value.status = registry.EnumValue(key, index, name.data(), nameLen, value.type,
                                          reinterpret_cast<std::uint8_t*>(value.data.data()), dataLen);
        if (value.status == Reg::Success) {
            value.name.assign(name.data(), nameLen);
            value.data.resize(dataLen);
            return value;
        }
        if (value.status == Reg::MoreData) {
            size = dataLen;
            value.status = Reg::Success;
        }
    }
    if (value.status == Reg::Success) value.status = Reg::MoreData;
    return value;
}

// The text of a value, without the NULs that end it; none when it is not one whole text.
bool TextOf(const PolicyValue& value, std::string& text) {
    if (value.type != Reg::Sz && value.type != Reg::ExpandSz) return false;
    text = value.data;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return !text.empty() && text.find('\0') == std::string::npos;
}

// The values of the policy's key, in the order of enumeration, into `entries`.
void ReadInto(IRegistry& registry, std::vector<EntryTexts>& entries) {
    OwnedRegKey owned(registry);
    if (owned.Open(Reg::LocalMachine, PolicyKeyPath, Reg::KeyQueryValue) != Reg::Success) return;
    const RegKey key = owned.Get();
    for (std::uint32_t index = 0;; ++index) {
        const PolicyValue value = ReadValue(registry, key, index);
        if (value.status == Reg::MoreData) continue;  // still growing: left out
        if (value.status != Reg::Success) return;     // the end, or a key that went away
        std::string path;
        if (value.name.empty() || !TextOf(value, path)) continue;
        if (value.name.size() + path.size() + 3 > MaxLineLength) continue;
        entries.push_back({value.name, std::move(path), value.type == Reg::ExpandSz});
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

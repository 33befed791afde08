#include "platform/RegValue.h"

#include <algorithm>

namespace {

// Reads after the first while the value does not fit: a value still growing after these many
// is given up.
constexpr int ReadTries = 3;
// A value name is at most 16,383 characters; as UTF-8 each may take three bytes.
constexpr std::uint32_t NameCapacity = 16383 * 3 + 1;

std::uint8_t* Bytes(std::string& buffer) { return reinterpret_cast<std::uint8_t*>(buffer.data()); }

// `call(data, size, type)` is one registry call that reads the value into the `size` bytes at
// `data` (null: its size alone) and leaves in `size` the value's size and in `type` its type.
template <typename Call>
RegValue ReadWhole(Call call, std::uint32_t firstRoom) {
    RegValue value;
    std::string buffer(firstRoom, '\0');
    std::uint32_t size = firstRoom;
    value.status = call(firstRoom ? Bytes(buffer) : nullptr, size, value.type);
    // The size alone was asked for: the data is still to come.
    if (firstRoom == 0 && value.status == Reg::Success) value.status = Reg::MoreData;
    for (int read = 0;; ++read) {
        // A size beyond the room means the data in the buffer is not all of it.
        if (value.status == Reg::Success && size > buffer.size()) value.status = Reg::MoreData;
        if (value.status == Reg::Success) {
            buffer.resize(size);
            value.data = std::move(buffer);
            return value;
        }
        if (value.status != Reg::MoreData || read == ReadTries) return value;
        buffer.assign(std::size_t{size} + 1, '\0');
        size = static_cast<std::uint32_t>(buffer.size());
        value.status = call(Bytes(buffer), size, value.type);
    }
}

}  // namespace

RegValue ReadRegValue(IRegistry& registry, RegKey key, const std::string& name,
                      std::uint32_t firstRoom) {
    return ReadWhole(
        [&](std::uint8_t* data, std::uint32_t& size, std::uint32_t& type) {
            return registry.QueryValueEx(key, name, &type, data, &size);
        },
        firstRoom);
}

NamedRegValue ReadRegValueAt(IRegistry& registry, RegKey key, std::uint32_t index) {
    std::string name(NameCapacity, '\0');
    std::uint32_t nameLen = 0;
    NamedRegValue value;
    static_cast<RegValue&>(value) = ReadWhole(
        [&](std::uint8_t* data, std::uint32_t& size, std::uint32_t& type) {
            nameLen = NameCapacity;
            return registry.EnumValue(key, index, name.data(), nameLen, type, data, size);
        },
        0);
    if (value.status == Reg::Success)
        value.name.assign(name.data(), std::min<std::size_t>(nameLen, name.size()));
    return value;
}

std::optional<std::string> TextOf(const RegValue& value, TextRule rule) {
    if (value.status != Reg::Success) return std::nullopt;
    const bool oneText = value.type == Reg::Sz || value.type == Reg::ExpandSz;
    if (rule == TextRule::LastByteEnds) {
        if (!oneText && value.type != Reg::MultiSz) return std::nullopt;
        return TextOfValue(value.type, value.data.data(), value.data.size());
    }
    if (!oneText) return std::nullopt;
    std::string text = value.data;
    text.erase(text.find_last_not_of('\0') + 1);  // all of it when it is NULs alone
    if (text.find('\0') != std::string::npos) return std::nullopt;
    return text;
}

std::optional<std::uint32_t> DwordOf(const RegValue& value) {
    if (value.status != Reg::Success || value.type != Reg::Dword || value.data.size() != 4)
        return std::nullopt;
    std::uint32_t n = 0;
    for (std::size_t i = 4; i-- > 0;) n = n << 8 | static_cast<unsigned char>(value.data[i]);
    return n;
}

std::string TextOfValue(std::uint32_t type, const char* data, std::size_t size) {
    std::string text(data, size);
    if (type != Reg::MultiSz && !text.empty()) text.pop_back();
    return text;
}

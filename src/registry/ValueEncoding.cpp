#include "registry/ValueEncoding.h"

#include <cstring>

#include "platform/Registry.h"

std::optional<EncodedValue> EncodeValue(const RegData& value, std::int16_t regType) {
    const auto* text = std::get_if<std::string>(&value);
    const auto* bytes = std::get_if<RegBytes>(&value);
    std::uint32_t type = static_cast<std::uint32_t>(regType);
    if (regType == 0) {
        if (bytes) type = Reg::Binary;
        else if (!text) type = Reg::Dword;
        else if (text->find('\0') != std::string::npos) type = Reg::MultiSz;
        else if (text->find('%') != std::string::npos) type = Reg::ExpandSz;
        else type = Reg::Sz;
    }
    switch (type) {
    case Reg::Sz:
    case Reg::ExpandSz:
    case Reg::MultiSz:
        if (bytes) return std::nullopt;
        return EncodedValue{type, ToText(value)};
    case Reg::Dword: {
        if (bytes) return std::nullopt;
        const std::int32_t n = ToLong(value);
        std::string data(sizeof n, '\0');
        std::memcpy(data.data(), &n, sizeof n);
        return EncodedValue{type, data};
    }
    case Reg::Binary:
        if (!bytes) return std::nullopt;
        return EncodedValue{type, std::string(bytes->begin(), bytes->end())};
    default: return std::nullopt;
    }
}

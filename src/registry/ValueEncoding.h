// How values go into the registry, shared by the cached key object and the direct key, so that
// a value copied either way is written alike; both read text by one rule too
// (TextRule::LastByteEnds, platform/RegValue.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "registry/RegData.h"

// The type and the bytes a write stores. Text keeps its std::string storage, so the byte
// after the data is a NUL, as the registry calls expect of text written without one.
struct EncodedValue {
    std::uint32_t type;
    std::string data;
};

// What a write stores for a value and a requested type (0: chosen by the kind of value:
// integers REG_DWORD; text REG_MULTI_SZ when it holds a NUL, else REG_EXPAND_SZ when it holds
// "%", else REG_SZ; bytes REG_BINARY); nothing for a kind of value that does not go with the
// type, or a type that is not written.
std::optional<EncodedValue> EncodeValue(const RegData& value, std::int16_t regType);

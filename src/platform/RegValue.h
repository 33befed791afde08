// A registry value read whole, for the program's own reads past the registry key object (the
// direct key, the policy's entries, the settings): the buffer juggling of a read and the checks
// of a value's type and terminator, each in this one place, where the registry data of any other
// program meets the program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Registry.h"

struct RegValue {
    // Success when the data was read whole; FileNotFound when there is no such value; MoreData
    // when it kept growing (or the registry said it had read more than it had room for); any
    // other status of the read calls as it came.
    long status = Reg::FileNotFound;
    // As the last call reported it (Reg::None when none said).
    std::uint32_t type = Reg::None;
    // The bytes read, as the registry holds them (with their NULs); only with Success.
    std::string data;
};

// A value read by its index, with its name (only with Success).
struct NamedRegValue : RegValue {
    std::string name;
};

// Value `name` of the open key: the first read into room for `firstRoom` bytes (0: a read of
// the size alone), then, while the value does not fit, up to three reads into room for the
// size last reported, with a byte to spare. A guess that is usually right saves the size's call.
RegValue ReadRegValue(IRegistry& registry, RegKey key, const std::string& name,
                      std::uint32_t firstRoom = 0);
// Value `index` of the open key, as ReadRegValue reads with firstRoom 0; NoMoreItems past the
// last value. Names of any length the registry allows fit.
NamedRegValue ReadRegValueAt(IRegistry& registry, RegKey key, std::uint32_t index);

// The two ways the program takes text from a value; only ever through TextOf.
enum class TextRule {
    // REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ, as the registry key object caches them: the last
    // byte of a REG_SZ or REG_EXPAND_SZ is its terminator, a REG_MULTI_SZ keeps every NUL.
    LastByteEnds,
    // One text: REG_SZ or REG_EXPAND_SZ without the NULs that end it; none when a NUL is left
    // inside, where a reader of text that ends at its first NUL would see less.
    OneText,
};

// The text of a value read whole by the rule; none when it was not read or is not text.
std::optional<std::string> TextOf(const RegValue& value, TextRule rule);
// The number of a REG_DWORD value read whole, of exactly four bytes; none for anything else.
std::optional<std::uint32_t> DwordOf(const RegValue& value);

// The key object's text (TextRule::LastByteEnds) of bytes its own load read: `size` bytes at
// `data` of a value of type 1, 2 or 7.
std::string TextOfValue(std::uint32_t type, const char* data, std::size_t size);

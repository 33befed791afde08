// A key held open for a run of value reads and writes that leave the key object's cache alone:
// for a change of many keys, where a reload after every write would cost more than the change.
// Values are read and written as the key object reads and writes them (RegValue.h's
// TextRule::LastByteEnds, ValueEncoding.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/OwnedRegKey.h"
#include "platform/Registry.h"

class DirectKey {
public:
    // Opens root\path with the rights; Status() says how it went.
    DirectKey(IRegistry& registry, RegKey root, const std::string& path, std::uint32_t rights);

    long Status() const { return m_status; }
    bool Opened() const { return m_status == Reg::Success; }

    // A value as it was found: not there, there as text (types 1, 2 and 7) of its type, or
    // there as another type or unreadable (no text).
    struct Found {
        bool present = false;
        std::optional<std::string> text;
        std::uint32_t type = Reg::None;
    };
    Found Read(const std::string& name);
    // Writes text, of the type given (1, 2 or 7), or of the type the key object chooses for
    // it (0); the call's status.
    [[nodiscard]] long WriteText(const std::string& name, const std::string& text,
                                 std::uint32_t type = 0);
    [[nodiscard]] long DeleteValue(const std::string& name);
    // When the key was last written; 0 when the registry does not say.
    std::uint64_t LastWriteTime();

private:
    IRegistry& m_registry;
    OwnedRegKey m_key;
    long m_status;
};

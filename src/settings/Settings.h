// What the program keeps besides the entry list (a user's choices in a dialog, say), as the
// values of one key: a flag or a text, each read with the default that stands for it when it
// is missing or not of its type, so that reading one is one call. Nothing is cached: every call
// opens the key for itself.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace SettingsError {
// A setting that could not be written or removed; it is as it was.
constexpr std::int32_t NotSaved = static_cast<std::int32_t>(0x80040401u);
}  // namespace SettingsError

// How a text setting is stored: REG_SZ, whatever it holds ("%" included), unless it is asked
// to be REG_EXPAND_SZ.
enum class TextKind { Plain, Expandable };

class Settings {
public:
    // The settings in the values of root\path (created by the first write).
    Settings(IRegistry& registry, RegKey root, std::string path);

    // A REG_DWORD of four bytes: false for 0, true for any other number.
    bool ReadFlag(const std::string& name, bool byDefault) const;
    // A REG_SZ or REG_EXPAND_SZ holding one text (not expanded), without the NULs that end it.
    std::string ReadText(const std::string& name, const std::string& byDefault) const;

    // Each raises SettingsError::NotSaved, naming the setting, when the registry refuses or
    // fails the change. A flag is stored as REG_DWORD 0 or 1; a text (which holds no NUL) with
    // its terminator, as its kind says.
    void WriteFlag(const std::string& name, bool value);
    void WriteText(const std::string& name, const std::string& text,
                   TextKind kind = TextKind::Plain);
    // A setting that is not there is removed already.
    void Remove(const std::string& name);

private:
    void Write(const std::string& name, std::uint32_t type, const std::string& data);

    IRegistry& m_registry;
    RegKey m_root;
    std::string m_path;
};

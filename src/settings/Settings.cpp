#include "settings/Settings.h"

#include <optional>
#include <utility>

#include "platform/AppError.h"
#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"

namespace {

[[noreturn]] void RaiseNotSaved(const std::string& name) {
    throw AppError(SettingsError::NotSaved, "Settings",
                   "The setting \"" + name + "\" could not be saved.");
}

RegValue ReadValue(IRegistry& registry, RegKey root, const std::string& path,
                   const std::string& name) {
    OwnedRegKey key(registry);
    RegValue missing;
    missing.status = key.Open(root, path, Reg::KeyQueryValue);
    if (missing.status != Reg::Success) return missing;
    return ReadRegValue(registry, key.Get(), name);
}

}  // namespace

Settings::Settings(IRegistry& registry, RegKey root, std::string path)
    : m_registry(registry), m_root(root), m_path(std::move(path)) {}

bool Settings::ReadFlag(const std::string& name, bool byDefault) const {
    const std::optional<std::uint32_t> n = DwordOf(ReadValue(m_registry, m_root, m_path, name));
    return n ? *n != 0 : byDefault;
}

std::string Settings::ReadText(const std::string& name, const std::string& byDefault) const {
    return TextOf(ReadValue(m_registry, m_root, m_path, name), TextRule::OneText)
        .value_or(byDefault);
}

void Settings::WriteFlag(const std::string& name, bool value) {
    Write(name, Reg::Dword, std::string{value ? '\1' : '\0', '\0', '\0', '\0'});
}

void Settings::WriteText(const std::string& name, const std::string& text, TextKind kind) {
    Write(name, kind == TextKind::Expandable ? Reg::ExpandSz : Reg::Sz, text + '\0');
}

void Settings::Write(const std::string& name, std::uint32_t type, const std::string& data) {
    OwnedRegKey key(m_registry);
    RegKey opened = 0;
    std::uint32_t disposition = 0;
    if (m_registry.CreateKeyEx(m_root, m_path, "", Reg::OptionNonVolatile, Reg::KeySetValue,
                               opened, disposition) != Reg::Success)
        RaiseNotSaved(name);
    key.Reset(opened);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (m_registry.SetValueEx(key.Get(), name, type, bytes,
                              static_cast<std::uint32_t>(data.size())) != Reg::Success)
        RaiseNotSaved(name);
}

void Settings::Remove(const std::string& name) {
    OwnedRegKey key(m_registry);
    long rc = key.Open(m_root, m_path, Reg::KeySetValue);
    if (rc == Reg::Success) rc = m_registry.DeleteValue(key.Get(), name);
    if (rc != Reg::Success && rc != Reg::FileNotFound) RaiseNotSaved(name);
}

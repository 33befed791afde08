#include "registry/DirectKey.h"

#include "platform/RegValue.h"
#include "registry/ValueEncoding.h"

namespace {
// Room for a path or a description in one read; a longer value takes another.
constexpr std::uint32_t FirstReadBytes = 512;
}  // namespace

DirectKey::DirectKey(IRegistry& registry, RegKey root, const std::string& path,
                     std::uint32_t rights)
    : m_registry(registry), m_key(registry), m_status(m_key.Open(root, path, rights)) {}

DirectKey::Found DirectKey::Read(const std::string& name) {
    const RegValue value = ReadRegValue(m_registry, m_key.Get(), name, FirstReadBytes);
    if (value.status == Reg::FileNotFound) return {};
    return {true, TextOf(value, TextRule::LastByteEnds), value.type};
}

long DirectKey::WriteText(const std::string& name, const std::string& text,
                          std::uint32_t type) {
    const std::optional<EncodedValue> encoded = EncodeValue(text, static_cast<std::int16_t>(type));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded->data.c_str());
    return m_registry.SetValueEx(m_key.Get(), name, encoded->type, bytes,
                                 static_cast<std::uint32_t>(encoded->data.size()));
}

long DirectKey::DeleteValue(const std::string& name) {
    return m_registry.DeleteValue(m_key.Get(), name);
}

std::uint64_t DirectKey::LastWriteTime() {
    RegKeyInfo info;
    return m_registry.QueryInfoKey(m_key.Get(), info) == Reg::Success ? info.lastWriteTime : 0;
}

#include "registry/DirectKey.h"

#include <vector>

#include "registry/ValueEncoding.h"

namespace {
// Room for a path or a description in one read; longer values take a second.
constexpr std::uint32_t FirstReadBytes = 512;
}  // namespace

DirectKey::DirectKey(IRegistry& registry, RegKey root, const std::string& path,
                     std::uint32_t rights)
    : m_registry(registry), m_key(registry), m_status(m_key.Open(root, path, rights)) {}

DirectKey::Found DirectKey::Read(const std::string& name) {
    std::vector<std::uint8_t> data(FirstReadBytes);
    std::uint32_t type = Reg::None, size = FirstReadBytes;
    long rc = m_registry.QueryValueEx(m_key.Get(), name, &type, data.data(), &size);
    if (rc == Reg::MoreData) {
        data.assign(std::size_t{size} + 1, 0);
        size = static_cast<std::uint32_t>(data.size());
        rc = m_registry.QueryValueEx(m_key.Get(), name, &type, data.data(), &size);
    }
    Found found;
    if (rc == Reg::FileNotFound) return found;
    found.present = true;
    found.type = type;
    const bool text = type == Reg::Sz || type == Reg::ExpandSz || type == Reg::MultiSz;
    if (rc == Reg::Success && text && size <= data.size())
        found.text = TextOfValue(type, reinterpret_cast<const char*>(data.data()), size);
    return found;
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

#include "platform/portable/NotifyingRegistry.h"

#include <sstream>

namespace {
RegPath Append(RegPath path, const std::string& subKey) {
    std::string part;
    std::istringstream parts(subKey);
    // Doubled and trailing separators name no key, as the wrapped registry treats them.
    while (std::getline(parts, part, '\\')) {
        if (part.empty()) continue;
        for (char& c : part)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        path.push_back(part);
    }
    return path;
}

RegPath Parent(RegPath path) {
    path.pop_back();
    return path;
}
}  // namespace

RegPath NotifyingRegistry::PathOf(RegKey root, const std::string& subKey) {
    return Append({std::to_string(root)}, subKey);
}

RegPath NotifyingRegistry::PathOfHandle(RegKey key, const std::string& subKey) const {
    const auto open = m_handles.find(key);
    return Append(open != m_handles.end() ? open->second : RegPath{std::to_string(key)}, subKey);
}

bool NotifyingRegistry::Exists(const RegPath& path) {
    std::string subKey;
    for (std::size_t i = 1; i < path.size(); ++i) subKey += (i > 1 ? "\\" : "") + path[i];
    RegKey key = 0;
    if (m_inner.OpenKeyEx(static_cast<RegKey>(std::stoul(path[0])), subKey, Reg::KeyRead, key) !=
        Reg::Success)
        return false;
    (void)m_inner.CloseKey(key);  // only looked at
    return true;
}

void NotifyingRegistry::Tell(const RegPath& changed, bool subKeys) {
    // A copy: a listener may stop listening.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(changed, subKeys);
}

long NotifyingRegistry::OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                                  RegKey& result) {
    const long status = m_inner.OpenKeyEx(key, subKey, samDesired, result);
    if (status == Reg::Success) m_handles[result] = PathOfHandle(key, subKey);
    return status;
}

long NotifyingRegistry::CreateKeyEx(RegKey key, const std::string& subKey,
                                    const std::string& keyClass, std::uint32_t options,
                                    std::uint32_t samDesired, RegKey& result,
                                    std::uint32_t& disposition) {
    const RegPath path = PathOfHandle(key, subKey);
    const auto prefix = [&](std::size_t length) {
        return RegPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length));
    };
    // The keys the creation adds: from the shortest part of the path that is missing.
    std::size_t firstMissing = 2;
    while (firstMissing <= path.size() && Exists(prefix(firstMissing))) ++firstMissing;
    const long status =
        m_inner.CreateKeyEx(key, subKey, keyClass, options, samDesired, result, disposition);
    if (status != Reg::Success) return status;
    m_handles[result] = path;
    if (disposition == Reg::CreatedNewKey)
        for (std::size_t made = firstMissing; made <= path.size(); ++made) Tell(prefix(made - 1), true);
    return status;
}

long NotifyingRegistry::CloseKey(RegKey key) {
    const long status = m_inner.CloseKey(key);
    if (status == Reg::Success) m_handles.erase(key);
    return status;
}

long NotifyingRegistry::SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                                   const std::uint8_t* data, std::uint32_t size) {
    const long status = m_inner.SetValueEx(key, valueName, type, data, size);
    if (status == Reg::Success) Tell(PathOfHandle(key, ""), false);
    return status;
}

long NotifyingRegistry::DeleteKey(RegKey key, const std::string& subKey) {
    const long status = m_inner.DeleteKey(key, subKey);
    if (status == Reg::Success) Tell(Parent(PathOfHandle(key, subKey)), true);
    return status;
}

long NotifyingRegistry::DeleteValue(RegKey key, const std::string& valueName) {
    const long status = m_inner.DeleteValue(key, valueName);
    if (status == Reg::Success) Tell(PathOfHandle(key, ""), false);
    return status;
}

#include "platform/portable/MemoryKeyWatch.h"

#include <algorithm>
#include <utility>

namespace {
bool Below(const RegPath& path, const RegPath& key) {
    return path.size() > key.size() && std::equal(key.begin(), key.end(), path.begin());
}
RegPath ParentOf(RegPath path) {
    if (path.size() > 1) path.pop_back();
    return path;
}
}  // namespace

MemoryKeyWatch::MemoryKeyWatch(NotifyingRegistry& registry, RegKey root, const std::string& path)
    : MemoryKeyWatch(registry, root, std::vector<std::string>{path}) {}

MemoryKeyWatch::MemoryKeyWatch(NotifyingRegistry& registry, RegKey root,
                               const std::vector<std::string>& paths)
    : m_registry(registry) {
    for (const std::string& path : paths) {
        RegPath key = NotifyingRegistry::PathOf(root, path);
        m_keys.push_back({key, ParentOf(key)});
    }
    m_registry.Listen(this, [this](const RegPath& changed, bool subKeys) { Heard(changed, subKeys); });
}

MemoryKeyWatch::~MemoryKeyWatch() { m_registry.StopListening(this); }

bool MemoryKeyWatch::Rearm() {
    m_signalled = false;
    bool changed = false;
    for (Watched& watched : m_keys) {
        const bool wasOnKey = watched.onKey;
        watched.onParent = watched.parent.size() > 1 && m_registry.Exists(watched.parent);
        watched.onKey = m_registry.Exists(watched.key);
        changed = changed || wasOnKey || watched.onKey;
    }
    return changed;
}

bool MemoryKeyWatch::TakeSignal() { return std::exchange(m_signalled, false); }

// A parent is watched for its sub-keys only, a key for everything at it or below it.
void MemoryKeyWatch::Heard(const RegPath& changed, bool subKeys) {
    for (const Watched& watched : m_keys)
        if ((watched.onKey && (changed == watched.key || Below(changed, watched.key))) ||
            (watched.onParent && subKeys && changed == watched.parent))
            m_signalled = true;
}

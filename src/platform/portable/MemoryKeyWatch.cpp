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
    : m_registry(registry), m_key(NotifyingRegistry::PathOf(root, path)),
      m_parent(ParentOf(m_key)) {
    m_registry.Listen(this, [this](const RegPath& changed, bool subKeys) { Heard(changed, subKeys); });
}

MemoryKeyWatch::~MemoryKeyWatch() { m_registry.StopListening(this); }

bool MemoryKeyWatch::Rearm() {
    const bool wasOnKey = m_onKey;
    m_signalled = false;
    m_onParent = m_parent.size() > 1 && m_registry.Exists(m_parent);
    m_onKey = m_registry.Exists(m_key);
    return wasOnKey || m_onKey;
}

bool MemoryKeyWatch::TakeSignal() { return std::exchange(m_signalled, false); }

// The parent is watched for its sub-keys only, the key for everything at it or below it.
void MemoryKeyWatch::Heard(const RegPath& changed, bool subKeys) {
    if ((m_onKey && (changed == m_key || Below(changed, m_key))) ||
        (m_onParent && subKeys && changed == m_parent))
        m_signalled = true;
}

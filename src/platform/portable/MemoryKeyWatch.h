// The registry watch on the notifying stand-in: it watches the key with its sub-keys and the
// key's parent for sub-keys coming and going, from one arming to the next, as the real watch
// does. Its event is a flag that TakeSignal reads and clears, as a wait on the real event does.
#pragma once
#include <string>

#include "platform/KeyWatch.h"
#include "platform/portable/NotifyingRegistry.h"

class MemoryKeyWatch : public IKeyWatch {
public:
    static constexpr WindowHandle EventHandle = 0x4B57;

    MemoryKeyWatch(NotifyingRegistry& registry, RegKey root, const std::string& path);
    ~MemoryKeyWatch() override;
    MemoryKeyWatch(const MemoryKeyWatch&) = delete;
    MemoryKeyWatch& operator=(const MemoryKeyWatch&) = delete;

    WindowHandle Event() const override { return EventHandle; }
    bool Rearm() override;
    bool WatchingKey() const { return m_onKey; }
    // Whether the event was signalled since the last call, clearing it.
    bool TakeSignal();

private:
    void Heard(const RegPath& changed, bool subKeys);

    NotifyingRegistry& m_registry;
    const RegPath m_key;
    const RegPath m_parent;
    bool m_onKey = false;
    bool m_onParent = false;
    bool m_signalled = false;
};

// The registry watch on the notifying stand-in: it watches each key with its sub-keys and the
// key's parent for sub-keys coming and going, from one arming to the next, as the real watch
// does. Its event is a flag that TakeSignal reads and clears, as a wait on the real event does.
#pragma once
#include <string>
#include <vector>

#include "platform/KeyWatch.h"
#include "platform/portable/NotifyingRegistry.h"

class MemoryKeyWatch : public IKeyWatch {
public:
    static constexpr WindowHandle EventHandle = 0x4B57;

    MemoryKeyWatch(NotifyingRegistry& registry, RegKey root, const std::string& path);
    MemoryKeyWatch(NotifyingRegistry& registry, RegKey root, const std::vector<std::string>& paths);
    ~MemoryKeyWatch() override;
    MemoryKeyWatch(const MemoryKeyWatch&) = delete;
    MemoryKeyWatch& operator=(const MemoryKeyWatch&) = delete;

    WindowHandle Event() const override { return EventHandle; }
    bool Rearm() override;
    // Whether the first key itself is watched (false: only its parent, waiting for it to appear).
    bool WatchingKey() const { return WatchingKey(0); }
    bool WatchingKey(std::size_t which) const { return m_keys.at(which).onKey; }
    // Whether the event was signalled since the last call, clearing it.
    bool TakeSignal();

private:
    struct Watched {
        RegPath key;
        RegPath parent;
        bool onKey = false;
        bool onParent = false;
    };
    void Heard(const RegPath& changed, bool subKeys);

    NotifyingRegistry& m_registry;
    std::vector<Watched> m_keys;
    bool m_signalled = false;
};

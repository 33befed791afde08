// The registry watch a contract test runs against, with the registry its changes are made in:
// each platform's KeyWatchBackend.cpp makes one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/KeyWatch.h"
#include "platform/Registry.h"

class KeyWatchBackend {
public:
    virtual ~KeyWatchBackend() = default;
    // Where changes are made; the same registry the watch hears of.
    virtual IRegistry& Registry() = 0;
    virtual IKeyWatch& Watch() = 0;
    // Whether the watch's event is signalled within the time, consuming the signal as a wait on
    // it does. Immediate changes only need a short time; the real registry is given longer.
    virtual bool Signalled(unsigned milliseconds) = 0;
    // Whether the key (the first, or the one at `which`) is watched itself.
    bool WatchingKey() const { return WatchingKey(0); }
    virtual bool WatchingKey(std::size_t which) const = 0;
};

// One watch on the keys below root, which do not exist yet; nothing is watched before the
// first Rearm.
std::unique_ptr<KeyWatchBackend> MakeKeyWatchBackend(RegKey root, const std::vector<std::string>& keys);

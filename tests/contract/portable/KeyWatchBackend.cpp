#include "contract/KeyWatchBackend.h"

#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"

namespace {
class MemoryBackend : public KeyWatchBackend {
public:
    MemoryBackend(RegKey root, const std::vector<std::string>& keys)
        : m_watch(m_notifying, root, keys) {}
    IRegistry& Registry() override { return m_notifying; }
    IKeyWatch& Watch() override { return m_watch; }
    bool Signalled(unsigned /*milliseconds*/) override { return m_watch.TakeSignal(); }
    bool WatchingKey(std::size_t which) const override { return m_watch.WatchingKey(which); }

private:
    MemoryRegistry m_memory;
    NotifyingRegistry m_notifying{m_memory};
    MemoryKeyWatch m_watch;
};
}  // namespace

std::unique_ptr<KeyWatchBackend> MakeKeyWatchBackend(RegKey root,
                                                     const std::vector<std::string>& keys) {
    return std::make_unique<MemoryBackend>(root, keys);
}

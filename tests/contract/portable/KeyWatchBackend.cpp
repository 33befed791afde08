#include "contract/KeyWatchBackend.h"

#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"

namespace {
class MemoryBackend : public KeyWatchBackend {
public:
    MemoryBackend(RegKey root, const std::string& key) : m_watch(m_notifying, root, key) {}
    IRegistry& Registry() override { return m_notifying; }
    IKeyWatch& Watch() override { return m_watch; }
    bool Signalled(unsigned /*milliseconds*/) override { return m_watch.TakeSignal(); }
    bool WatchingKey() const override { return m_watch.WatchingKey(); }

private:
    MemoryRegistry m_memory;
    NotifyingRegistry m_notifying{m_memory};
    MemoryKeyWatch m_watch;
};
}  // namespace

std::unique_ptr<KeyWatchBackend> MakeKeyWatchBackend(RegKey root, const std::string& key) {
    return std::make_unique<MemoryBackend>(root, key);
}

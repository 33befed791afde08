#include "contract/KeyWatchBackend.h"

#include "platform/win32/Win32KeyWatch.h"
#include "platform/win32/Win32Registry.h"

namespace {
class RealBackend : public KeyWatchBackend {
public:
    RealBackend(RegKey root, const std::vector<std::string>& keys) : m_watch(root, keys) {}
    IRegistry& Registry() override { return m_registry; }
    IKeyWatch& Watch() override { return m_watch; }
    bool Signalled(unsigned milliseconds) override {
        return WaitForSingleObject(reinterpret_cast<HANDLE>(m_watch.Event()), milliseconds) ==
               WAIT_OBJECT_0;
    }
    bool WatchingKey(std::size_t which) const override { return m_watch.WatchingKey(which); }

private:
    Win32Registry m_registry;
    Win32KeyWatch m_watch;
};
}  // namespace

std::unique_ptr<KeyWatchBackend> MakeKeyWatchBackend(RegKey root,
                                                     const std::vector<std::string>& keys) {
    return std::make_unique<RealBackend>(root, keys);
}

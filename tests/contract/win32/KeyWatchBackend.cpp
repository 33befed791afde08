#include "contract/KeyWatchBackend.h"

#include "platform/win32/Win32KeyWatch.h"
#include "platform/win32/Win32Registry.h"

namespace {
class RealBackend : public KeyWatchBackend {
public:
    RealBackend(RegKey root, const std::string& key) : m_watch(root, key) {}
    IRegistry& Registry() override { return m_registry; }
    IKeyWatch& Watch() override { return m_watch; }
    bool Signalled(unsigned milliseconds) override {
        return WaitForSingleObject(reinterpret_cast<HANDLE>(m_watch.Event()), milliseconds) ==
               WAIT_OBJECT_0;
    }
    bool WatchingKey() const override { return m_watch.WatchingKey(); }

private:
    Win32Registry m_registry;
    Win32KeyWatch m_watch;
};
}  // namespace

std::unique_ptr<KeyWatchBackend> MakeKeyWatchBackend(RegKey root, const std::string& key) {
    return std::make_unique<RealBackend>(root, key);
}

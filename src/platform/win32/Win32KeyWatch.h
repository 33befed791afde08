// The registry watch on real keys: RegNotifyChangeKeyValue on each key with its sub-keys,
// asynchronous with one event that the message loop waits for. Each key's parent is watched for
// sub-keys coming and going too, with the same event: so a key is heard of when it appears (the
// first use, an import, a policy set) and when it goes (another tool's uninstall, a policy
// withdrawn), even while a tool is still removing what is below it. Watching the key itself then
// starts again when it is back.
// Arming a notification resets the event it is given (measured under Wine), so a change of a key
// armed earlier that comes while the later ones are armed would go unheard: each key is also
// watched through a second handle with an event of its own, looked at once all are armed.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/KeyWatch.h"
#include "platform/Registry.h"
#include "platform/win32/OwnedHandle.h"

class Win32KeyWatch : public IKeyWatch {
public:
    // Each path is below one of the predefined roots and has a parent key ("SOFTWARE\Torvane"
    // below Reg::LocalMachine). Nothing is watched until the first Rearm.
    Win32KeyWatch(RegKey root, std::string path);
    Win32KeyWatch(RegKey root, const std::vector<std::string>& paths);
    ~Win32KeyWatch() override;
    Win32KeyWatch(const Win32KeyWatch&) = delete;
    Win32KeyWatch& operator=(const Win32KeyWatch&) = delete;

    WindowHandle Event() const override { return reinterpret_cast<WindowHandle>(m_event.Get()); }
    bool Rearm() override;
    // Whether the first key itself is watched (false: only its parent, waiting for it to appear).
    bool WatchingKey() const { return WatchingKey(0); }
    bool WatchingKey(std::size_t which) const { return m_keys.at(which).key.key != nullptr; }

private:
    // One key watched: through the handle that signals the shared event, and through a second
    // one that tells whether it changed since it was armed.
    struct Notified {
        HKEY key = nullptr;
        HKEY probeKey = nullptr;
        OwnedHandle probe{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    };
    struct Watched {
        std::string path;
        std::string parent;
        Notified key;
        Notified parentKey;
    };
    void Arm(Notified& notified, const std::string& path, BOOL subtree, DWORD filter);
    // The handle of the key, watched with the event; null when it cannot be opened or watched.
    [[nodiscard]] HKEY Watch(const std::string& path, BOOL subtree, DWORD filter, HANDLE event) const;
    void Close();

    HKEY m_root;
    std::vector<Watched> m_keys;
    OwnedHandle m_event;
};

// The registry watch on real keys: RegNotifyChangeKeyValue on each key with its sub-keys,
// asynchronous with one event that the message loop waits for. Each key's parent is watched for
// sub-keys coming and going too, with the same event: so a key is heard of when it appears (the
// first use, an import, a policy set) and when it goes (another tool's uninstall, a policy
// withdrawn), even while a tool is still removing what is below it. Watching the key itself then
// starts again when it is back.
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
    bool WatchingKey(std::size_t which) const { return m_keys.at(which).key != nullptr; }

private:
    struct Watched {
        std::string path;
        std::string parent;
        HKEY key = nullptr;
        HKEY parentKey = nullptr;
    };
    // The handle of the key, watched; null when it cannot be opened or watched.
    [[nodiscard]] HKEY Watch(const std::string& path, BOOL subtree, DWORD filter) const;
    void Close();

    HKEY m_root;
    std::vector<Watched> m_keys;
    OwnedHandle m_event;
};

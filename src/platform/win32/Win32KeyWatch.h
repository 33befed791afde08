// The registry watch on real keys: RegNotifyChangeKeyValue on the key with its sub-keys,
// asynchronous with an event that the message loop waits for. Its parent is watched for sub-keys
// coming and going too, with the same event: so the key is heard of when it appears (the first
// use, an import) and when it goes (another tool's uninstall), even while a tool is still
// removing what is below it. Watching the key itself then starts again when it is back.
#pragma once
#include <windows.h>

#include <string>

#include "platform/KeyWatch.h"
#include "platform/Registry.h"
#include "platform/win32/OwnedHandle.h"

class Win32KeyWatch : public IKeyWatch {
public:
    // path is below one of the predefined roots and has a parent key ("SOFTWARE\Torvane"
    // below Reg::LocalMachine). Nothing is watched until the first Rearm.
    Win32KeyWatch(RegKey root, std::string path);
    ~Win32KeyWatch() override;
    Win32KeyWatch(const Win32KeyWatch&) = delete;
    Win32KeyWatch& operator=(const Win32KeyWatch&) = delete;

    WindowHandle Event() const override { return reinterpret_cast<WindowHandle>(m_event.Get()); }
    bool Rearm() override;
    // Whether the key itself is watched (false: only its parent, waiting for it to appear).
    bool WatchingKey() const { return m_key != nullptr; }

private:
    // The handle of the key, watched; null when it cannot be opened or watched.
    [[nodiscard]] HKEY Watch(const std::string& path, BOOL subtree, DWORD filter) const;
    void Close();

    HKEY m_root;
    std::string m_path;
    std::string m_parent;
    OwnedHandle m_event;
    HKEY m_key = nullptr;
    HKEY m_parentKey = nullptr;
};

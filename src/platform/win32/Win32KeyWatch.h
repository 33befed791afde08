// The registry watch on real keys: RegNotifyChangeKeyValue on the key with its sub-keys,
// asynchronous with an event that the message loop waits for. While the key does not exist
// (before the first use, after another tool removed it) its parent is watched for new
// sub-keys instead, and the watch moves back onto the key when it appears.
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
    // Whether the key itself is watched (false: its parent, waiting for it to appear).
    bool WatchingKey() const { return m_onKey; }

private:
    [[nodiscard]] bool Watch(const std::string& path, BOOL subtree, DWORD filter);
    void Close();

    HKEY m_root;
    std::string m_path;
    std::string m_parent;
    OwnedHandle m_event;
    HKEY m_watched = nullptr;
    bool m_onKey = false;
};

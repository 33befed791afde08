#include "platform/win32/Win32KeyWatch.h"

#include <utility>

namespace {
std::string ParentOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
}  // namespace

Win32KeyWatch::Win32KeyWatch(RegKey root, std::string path)
    : m_root(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root))), m_path(std::move(path)), m_parent(ParentOf(m_path)),
      m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

Win32KeyWatch::~Win32KeyWatch() { Close(); }

// Each call watches from handles opened now: a handle to a key that was deleted meanwhile
// would never hear of the key that replaces it.
bool Win32KeyWatch::Rearm() {
    const bool wasOnKey = WatchingKey();
    Close();
    // Closing may count as a change of the old handles; only what happens from here on counts.
    if (m_event) ResetEvent(m_event.Get());
    // Without a parent to watch (it never goes on Windows) nothing signals, so nothing spins.
    if (!m_parent.empty()) m_parentKey = Watch(m_parent, FALSE, REG_NOTIFY_CHANGE_NAME);
    m_key = Watch(m_path, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
    // While the key is missing, a signal is about another key beside it.
    return wasOnKey || WatchingKey();
}

HKEY Win32KeyWatch::Watch(const std::string& path, BOOL subtree, DWORD filter) const {
    if (!m_event) return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, path.c_str(), 0, KEY_NOTIFY, &key) != ERROR_SUCCESS) return nullptr;
    if (RegNotifyChangeKeyValue(key, subtree, filter, m_event.Get(), TRUE) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return nullptr;
    }
    return key;
}

void Win32KeyWatch::Close() {
    if (m_key) (void)RegCloseKey(std::exchange(m_key, nullptr));
    if (m_parentKey) (void)RegCloseKey(std::exchange(m_parentKey, nullptr));
}

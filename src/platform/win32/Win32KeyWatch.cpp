#include "platform/win32/Win32KeyWatch.h"

#include <utility>

namespace {
std::string ParentOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
}  // namespace

Win32KeyWatch::Win32KeyWatch(RegKey root, std::string path)
    : Win32KeyWatch(root, std::vector<std::string>{std::move(path)}) {}

Win32KeyWatch::Win32KeyWatch(RegKey root, const std::vector<std::string>& paths)
    : m_root(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root))),
      m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    for (const std::string& path : paths) m_keys.push_back({path, ParentOf(path)});
}

Win32KeyWatch::~Win32KeyWatch() { Close(); }

// Each call watches from handles opened now: a handle to a key that was deleted meanwhile
// would never hear of the key that replaces it.
bool Win32KeyWatch::Rearm() {
    std::vector<bool> wasOnKey;
    for (const Watched& watched : m_keys) wasOnKey.push_back(watched.key != nullptr);
    Close();
    // Closing may count as a change of the old handles; only what happens from here on counts.
    if (m_event) ResetEvent(m_event.Get());
    bool changed = false;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        Watched& watched = m_keys[i];
        // Without a parent to watch (it never goes on Windows) nothing signals, so nothing spins.
        if (!watched.parent.empty())
            watched.parentKey = Watch(watched.parent, FALSE, REG_NOTIFY_CHANGE_NAME);
        watched.key = Watch(watched.path, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
        // While a key is missing, a signal is about another key beside it.
        changed = changed || wasOnKey[i] || watched.key != nullptr;
    }
    return changed;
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
    for (Watched& watched : m_keys) {
        if (watched.key) (void)RegCloseKey(std::exchange(watched.key, nullptr));
        if (watched.parentKey) (void)RegCloseKey(std::exchange(watched.parentKey, nullptr));
    }
}

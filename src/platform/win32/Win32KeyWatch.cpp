#include "platform/win32/Win32KeyWatch.h"

#include <utility>

namespace {
std::string ParentOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

bool Signalled(const OwnedHandle& event) { return WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0; }

void CloseKey(HKEY& key) {
    if (key) (void)RegCloseKey(std::exchange(key, nullptr));
}
}  // namespace

Win32KeyWatch::Win32KeyWatch(RegKey root, std::string path)
    : Win32KeyWatch(root, std::vector<std::string>{std::move(path)}) {}

Win32KeyWatch::Win32KeyWatch(RegKey root, const std::vector<std::string>& paths)
    : m_root(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root))), m_keys(paths.size()),
      m_event(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        m_keys[i].path = paths[i];
        m_keys[i].parent = ParentOf(paths[i]);
    }
}

Win32KeyWatch::~Win32KeyWatch() { Close(); }

// Each call watches from handles opened now: a handle to a key that was deleted meanwhile
// would never hear of the key that replaces it.
bool Win32KeyWatch::Rearm() {
    std::vector<bool> wasOnKey;
    for (const Watched& watched : m_keys) wasOnKey.push_back(watched.key.key != nullptr);
    Close();
    // Closing may count as a change of the old handles; only what happens from here on counts.
    if (m_event) ResetEvent(m_event.Get());
    bool changed = false;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        Watched& watched = m_keys[i];
        // Without a parent to watch (it never goes on Windows) nothing signals, so nothing spins.
        if (!watched.parent.empty()) Arm(watched.parentKey, watched.parent, FALSE, REG_NOTIFY_CHANGE_NAME);
        Arm(watched.key, watched.path, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
        // While a key is missing, a signal is about another key beside it.
        changed = changed || wasOnKey[i] || watched.key.key != nullptr;
    }
    // A change that came while the keys after it were armed: its signal was reset.
    for (const Watched& watched : m_keys)
        for (const Notified* notified : {&watched.key, &watched.parentKey})
            if (notified->probeKey && Signalled(notified->probe)) SetEvent(m_event.Get());
    return changed;
}

void Win32KeyWatch::Arm(Notified& notified, const std::string& path, BOOL subtree, DWORD filter) {
    if (notified.probe) {
        ResetEvent(notified.probe.Get());
        notified.probeKey = Watch(path, subtree, filter, notified.probe.Get());
    }
    notified.key = Watch(path, subtree, filter, m_event.Get());
}

HKEY Win32KeyWatch::Watch(const std::string& path, BOOL subtree, DWORD filter, HANDLE event) const {
    if (!event) return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, path.c_str(), 0, KEY_NOTIFY, &key) != ERROR_SUCCESS) return nullptr;
    if (RegNotifyChangeKeyValue(key, subtree, filter, event, TRUE) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return nullptr;
    }
    return key;
}

void Win32KeyWatch::Close() {
    for (Watched& watched : m_keys) {
        for (Notified* notified : {&watched.key, &watched.parentKey}) {
            CloseKey(notified->key);
            CloseKey(notified->probeKey);
        }
    }
}

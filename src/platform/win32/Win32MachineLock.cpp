#include "platform/win32/Win32MachineLock.h"

namespace {

// Opens the mutex of that name, making it when it does not exist yet. One that exists but
// grants this user less than everything can still be opened for waiting and releasing.
HANDLE OpenNamedMutex(const std::string& name) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex && GetLastError() == ERROR_ACCESS_DENIED)
        mutex = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
    return mutex;
}

}  // namespace

Win32MachineLock::Win32MachineLock(const std::string& name)
    : m_mutex(OpenNamedMutex("Global\\" + name)) {
    m_machineWide = static_cast<bool>(m_mutex);
    if (!m_mutex) m_mutex = OwnedHandle(OpenNamedMutex("Local\\" + name));
}

Win32MachineLock::~Win32MachineLock() {
    while (m_holdings > 0) Release();
}

bool Win32MachineLock::Take(std::uint32_t milliseconds) {
    if (!m_mutex) return true;
    switch (WaitForSingleObject(m_mutex.Get(), milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended while holding it: it is this thread's now
        ++m_holdings;
        return true;
    case WAIT_TIMEOUT:
        return false;
    default:
        return true;  // a wait that fails guards nothing, as a mutex that could not be made
    }
}

void Win32MachineLock::Release() {
    if (m_holdings == 0) return;
    --m_holdings;
    // Fails only for a mutex this thread does not own, which an object never releases.
    (void)ReleaseMutex(m_mutex.Get());
}

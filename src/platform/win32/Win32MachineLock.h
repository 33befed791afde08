// The machine lock as a named mutex. Its name is in the global namespace, so that the copies
// in every session of a terminal server share it; where that mutex cannot be made or opened
// (creating global objects needs a right that ordinary users lack, and a mutex made by an
// administrator may refuse them), the session's own mutex of that name is used instead.
#pragma once
#include <string>

#include "platform/MachineLock.h"
#include "platform/win32/OwnedHandle.h"

class Win32MachineLock : public IMachineLock {
public:
    explicit Win32MachineLock(const std::string& name);
    ~Win32MachineLock() override;
    Win32MachineLock(const Win32MachineLock&) = delete;
    Win32MachineLock& operator=(const Win32MachineLock&) = delete;

    // A mutex that the system could not make at all does not stop the caller: Take then
    // reports the lock taken, and the caller runs unguarded, as it would with no lock.
    [[nodiscard]] bool Take(std::uint32_t milliseconds) override;
    void Release() override;
    // True when the mutex is the global one, shared by every session.
    bool MachineWide() const { return m_machineWide; }

private:
    OwnedHandle m_mutex;
    bool m_machineWide = false;
    int m_holdings = 0;
};

// A registry key handle that closes itself: opened through IRegistry (or handed over by the
// call that created it), closed by the destructor.
#pragma once
#include <utility>

#include "platform/Registry.h"

class OwnedRegKey {
public:
    explicit OwnedRegKey(IRegistry& registry) : m_registry(registry) {}
    ~OwnedRegKey() { Close(); }
    OwnedRegKey(const OwnedRegKey&) = delete;
    OwnedRegKey& operator=(const OwnedRegKey&) = delete;

    // Opens subKey below parent; the handle held before, if any, is closed first.
    [[nodiscard]] long Open(RegKey parent, const std::string& subKey, std::uint32_t access) {
        Close();
        RegKey key = 0;
        const long status = m_registry.OpenKeyEx(parent, subKey, access, key);
        if (status == Reg::Success) m_key = key;
        return status;
    }
    // Takes over a handle opened elsewhere; the handle held before, if any, is closed first.
    void Reset(RegKey key) {
        Close();
        m_key = key;
    }
    // Closing can only fail for a handle that is already gone, so its result is of no use.
    void Close() {
        if (m_key) (void)m_registry.CloseKey(std::exchange(m_key, 0));
    }
    RegKey Get() const { return m_key; }
    explicit operator bool() const { return m_key != 0; }

private:
    IRegistry& m_registry;
    RegKey m_key = 0;
};

// A kernel object handle (process, thread, mutex) that closes itself.
#pragma once
#include <windows.h>

#include <utility>

class OwnedHandle {
public:
    OwnedHandle() = default;
    // Takes over h; the null and INVALID_HANDLE_VALUE failure results both mean no handle.
    explicit OwnedHandle(HANDLE h) : m_handle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~OwnedHandle() { Close(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    // Closing a handle this object owns fails only for one that is already gone.
    void Close() {
        if (m_handle) (void)CloseHandle(std::exchange(m_handle, nullptr));
    }

    HANDLE m_handle = nullptr;
};

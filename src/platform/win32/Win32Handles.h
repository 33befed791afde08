// Owners for the GDI and menu handles the toolkit makes: each is released when its owner goes,
// whatever way the code leaves.
#pragma once
#include <windows.h>

#include <utility>

// A menu or icon the toolkit made, destroyed when its owner goes.
template <typename Handle, BOOL(WINAPI* Destroy)(Handle)>
class OwnedUserObject {
public:
    OwnedUserObject() = default;
    explicit OwnedUserObject(Handle object) : m_object(object) {}
    ~OwnedUserObject() {
        if (m_object) Destroy(m_object);
    }
    OwnedUserObject(OwnedUserObject&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    OwnedUserObject& operator=(OwnedUserObject&& other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    Handle Get() const { return m_object; }

private:
    Handle m_object = nullptr;
};

using OwnedMenu = OwnedUserObject<HMENU, DestroyMenu>;
using OwnedIcon = OwnedUserObject<HICON, DestroyIcon>;

// A pen, brush or font made for a while and deleted after.
template <typename Handle>
class OwnedGdiObject {
public:
    explicit OwnedGdiObject(Handle object) : m_object(object) {}
    ~OwnedGdiObject() {
        if (m_object) DeleteObject(m_object);
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;
    Handle Get() const { return m_object; }

private:
    Handle m_object;
};

// A window's device context, released to the window.
class WindowDC {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// The device context of one WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {}
    ~PaintDC() { EndPaint(m_window, &m_paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// An object selected into a device context; the one it replaced goes back at the end, before
// the object itself may be deleted.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (m_old) SelectObject(m_dc, m_old);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Owners for the GDI and menu handles the toolkit makes: each is released when its owner goes,
// whatever way the code leaves.
#pragma once
#include <windows.h>

#include <utility>

class OwnedMenu {
public:
    OwnedMenu() = default;
    explicit OwnedMenu(HMENU menu) : m_menu(menu) {}
    ~OwnedMenu() {
        if (m_menu) DestroyMenu(m_menu);
    }
    OwnedMenu(OwnedMenu&& other) noexcept : m_menu(std::exchange(other.m_menu, nullptr)) {}
    OwnedMenu& operator=(OwnedMenu&& other) noexcept {
        std::swap(m_menu, other.m_menu);
        return *this;
    }
    HMENU Get() const { return m_menu; }

private:
    HMENU m_menu = nullptr;
};

// An icon the toolkit made (a copy at another size), destroyed when its owner goes.
class OwnedIcon {
public:
    OwnedIcon() = default;
    explicit OwnedIcon(HICON icon) : m_icon(icon) {}
    ~OwnedIcon() {
        if (m_icon) DestroyIcon(m_icon);
    }
    OwnedIcon(OwnedIcon&& other) noexcept : m_icon(std::exchange(other.m_icon, nullptr)) {}
    OwnedIcon& operator=(OwnedIcon&& other) noexcept {
        std::swap(m_icon, other.m_icon);
        return *this;
    }
    HICON Get() const { return m_icon; }

private:
    HICON m_icon = nullptr;
};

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

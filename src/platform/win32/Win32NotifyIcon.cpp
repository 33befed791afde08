#include "platform/win32/Win32NotifyIcon.h"

#include <shellapi.h>

#include <cstring>
#include <system_error>
#include <utility>

#include "platform/Forms.h"

namespace {
bool Notify(DWORD message, const NotifyIconData& data) {
    // The record is the shell's own 88-byte layout; pass it as it is.
    static_assert(sizeof(NotifyIconData) == NOTIFYICONDATAA_V1_SIZE);
    NOTIFYICONDATAA record = {};
    std::memcpy(&record, &data, sizeof data);
    return Shell_NotifyIconA(message, &record) != FALSE;
}

// Adds the icon and asks for the notifications of version 3: the keyboard's select and
// context-menu messages besides the mouse messages, which still come as the callback's lParam
// (version 4 would move them into its low word, beside the icon's id). The version travels in
// a record of the second published layout (NOTIFYICONDATAA_V2_SIZE, 488 bytes, the first with
// uVersion); the shell takes it as well as the 88-byte one, and knows the icon by window and id.
bool AddWithKeyboard(const NotifyIconData& data) {
    if (!Notify(NIM_ADD, data)) return false;
    NOTIFYICONDATAA version = {};
    version.cbSize = NOTIFYICONDATAA_V2_SIZE;
    version.hWnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(data.hWnd));
    version.uID = data.uID;
    version.uVersion = NOTIFYICON_VERSION;
    // Without it the icon still works by mouse, as it always has.
    static_cast<void>(Shell_NotifyIconA(NIM_SETVERSION, &version));
    return true;
}
}  // namespace

Win32NotifyIcon::Win32NotifyIcon() : m_taskbarCreated(RegisterWindowMessageA("TaskbarCreated")) {}

Win32NotifyIcon::~Win32NotifyIcon() { Settle(); }

bool Win32NotifyIcon::Settle() {
    return m_adding.valid() && m_adding.get();
}

bool Win32NotifyIcon::Add(IForm& window, const NotifyIconData& record,
                          std::function<void(IconAction)> acted) {
    Settle();
    StopListening();
    m_window = &window;
    m_record = record;
    m_acted = std::move(acted);
    window.Listen(record.uCallbackMessage, Senders::Equals,
                  [this](std::uintptr_t wParam, std::intptr_t lParam) {
                      CallbackHeard(static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
                  });
    // The notification area runs with less rights than an elevated copy.
    window.Listen(m_taskbarCreated, Senders::LowerRightsToo, [this](std::uintptr_t, std::intptr_t) {
        // The result is not read, as at the first adding.
        Settle();
        static_cast<void>(AddWithKeyboard(m_record));
    });
    // The shell's calls need no window of this thread: the callbacks are posted to the
    // record's window whichever thread added it.
    try {
        m_adding = std::async(std::launch::async, AddWithKeyboard, record);
        return true;
    } catch (const std::system_error&) {
        return AddWithKeyboard(record);  // no thread to be had: here, then
    }
}

bool Win32NotifyIcon::Delete(const NotifyIconData& record) {
    Settle();
    StopListening();
    return Notify(NIM_DELETE, record);
}

bool Win32NotifyIcon::ReturnFocus(const NotifyIconData& record) {
    Settle();
    return Notify(NIM_SETFOCUS, record);
}

void Win32NotifyIcon::StopListening() {
    if (!m_window) return;
    m_window->Listen(m_record.uCallbackMessage, Senders::Equals, nullptr);
    m_window->Listen(m_taskbarCreated, Senders::Equals, nullptr);
    m_window = nullptr;
}

// The callback carries the icon's id as wParam and the mouse message as lParam. When the record
// chose WM_MOUSEMOVE for it, the pointer's own moves over the window arrive too: those stand at
// the pointer's position of their message and are not the icon's, so that no move over a wide
// window reads as a click on the icon.
void Win32NotifyIcon::CallbackHeard(WPARAM /*wParam*/, LPARAM lParam) {
    if (m_record.uCallbackMessage == WM_MOUSEMOVE && m_window) {
        const DWORD at = GetMessagePos();
        POINT pointer{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        ScreenToClient(reinterpret_cast<HWND>(m_window->Handle()), &pointer);
        if (pointer.x == static_cast<short>(LOWORD(lParam)) &&
            pointer.y == static_cast<short>(HIWORD(lParam)))
            return;
    }
    if (const auto action = m_callbacks.Heard(LOWORD(lParam)); action && m_acted) {
        // A copy: the handler may delete the icon.
        const std::function<void(IconAction)> acted = m_acted;
        acted(*action);
    }
}

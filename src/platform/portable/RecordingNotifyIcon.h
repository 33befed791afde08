// A notification-area stand-in for tests: records every record the program adds and deletes
// and every return of the focus to the icon, and lets the test rebuild the notification area
// or act on the icon as the user does, by mouse or keyboard.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/NotifyIcon.h"

class RecordingNotifyIcon : public INotifyIcon {
public:
    struct Notify { std::uint32_t message; NotifyIconData data; };

    [[nodiscard]] bool Add(IForm& /*window*/, const NotifyIconData& record,
                           std::function<void(IconAction)> acted) override {
        notifications.push_back({Nim::Add, record});
        m_record = record;
        m_acted = std::move(acted);
        m_shown = m_added = true;
        return true;
    }
    [[nodiscard]] bool Delete(const NotifyIconData& record) override {
        notifications.push_back({Nim::Delete, record});
        m_shown = m_added = false;
        return true;
    }
    [[nodiscard]] bool ReturnFocus(const NotifyIconData& record) override {
        notifications.push_back({Nim::SetFocus, record});
        return m_shown;
    }

    // The notification area starts again without its icons, and the icon still added is
    // added again, as the real one is.
    void Rebuild() {
        m_shown = false;
        if (!m_added) return;
        notifications.push_back({Nim::Add, m_record});
        m_shown = true;
    }
    // The icon's callback with this message (WM_LBUTTONUP, NIN_KEYSELECT, ...) reaches the
    // window, after the ones before it as the shell sends them.
    void Callback(unsigned message) {
        const auto action = m_callbacks.Heard(message);
        // A copy: the handler may delete the icon.
        const std::function<void(IconAction)> acted = m_acted;
        if (m_added && action && acted) acted(*action);
    }
    // The shell shows the icon.
    bool Shown() const { return m_shown; }

    std::vector<Notify> notifications;

private:
    NotifyIconData m_record{};
    std::function<void(IconAction)> m_acted;
    IconCallbacks m_callbacks;
    bool m_added = false;
    bool m_shown = false;
};

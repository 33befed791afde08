// A message box stand-in for tests: records every box it is asked to show and answers each
// from a script of button ids (OK for a box with only an OK button when the script is empty).
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

struct ShownMessageBox {
    std::string text;
    unsigned style;
    std::string title;  // as the caller passed it; empty means the application's title
};

class ScriptedMessageBox : public IMessageBox {
public:
    explicit ScriptedMessageBox(std::string appTitle = "Quorlin") : m_appTitle(std::move(appTitle)) {}

    int MsgBox(const std::string& text, unsigned style, const std::string& title) override;

    // Answers for the next boxes, in order.
    void Answer(int buttonId) { m_script.push_back(buttonId); }
    // Runs what the user does elsewhere while the next box is up, before it is answered.
    void WhileShowing(std::function<void()> action) { m_whileShowing = std::move(action); }
    // Runs the check on every box from now on, as it comes up.
    void CheckEveryBox(std::function<void(const ShownMessageBox&)> check) {
        m_checkEach = std::move(check);
    }

    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }
    // The title the user saw: the caller's or, for none, the application's.
    std::string TitleSeen(const ShownMessageBox& box) const {
        return box.title.empty() ? m_appTitle : box.title;
    }
    void Clear() { m_shown.clear(); }

private:
    std::string m_appTitle;
    std::deque<int> m_script;
    std::function<void()> m_whileShowing;
    std::function<void(const ShownMessageBox&)> m_checkEach;
    std::vector<ShownMessageBox> m_shown;
};

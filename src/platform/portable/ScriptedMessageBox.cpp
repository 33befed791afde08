#include "platform/portable/ScriptedMessageBox.h"

#include <stdexcept>
#include <utility>

int ScriptedMessageBox::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    m_shown.push_back({text, style, title});
    if (m_checkEach) m_checkEach(m_shown.back());
    if (auto action = std::exchange(m_whileShowing, nullptr)) action();
    if (!m_script.empty()) {
        int answer = m_script.front();
        m_script.pop_front();
        return answer;
    }
    if ((style & 0x0F) == Mb::OkOnly) return Mb::IdOk;
    // A question nobody scripted an answer for is a fault in the test.
    throw std::logic_error("unscripted message box: " + text);
}

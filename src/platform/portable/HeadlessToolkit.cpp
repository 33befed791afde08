#include "platform/portable/HeadlessToolkit.h"

#include <stdexcept>
#include <utility>

std::unique_ptr<IForm> HeadlessToolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    auto form = std::make_unique<HeadlessForm>(m_nextHandle += 0x10, m_modal, layout, events,
                                               m_twipsPerPixel);
    m_lastForm = form.get();
    return form;
}

int HeadlessToolkit::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    ModalScope modal(m_modal);
    return m_boxes.MsgBox(text, style, title);
}

void HeadlessToolkit::Run(IForm& mainForm) {
    static_cast<HeadlessForm&>(mainForm).Open();
}

ModalResult HeadlessToolkit::ShowModal(IForm& modalForm, IForm* /*owner*/) {
    auto& form = static_cast<HeadlessForm&>(modalForm);
    ModalScope modal(m_modal);
    form.Open();
    while (!form.Unloaded()) {
        if (m_modalSteps.empty())
            throw std::logic_error(std::string("the modal form ") + form.Layout().caption +
                                   " is still up when the test's script has run out");
        // Taken first: the step may show another modal form, which takes the next steps.
        const std::function<void()> step = std::move(m_modalSteps.front());
        m_modalSteps.pop_front();
        step();
        form.ReturnToLoop();
    }
    return form.Result();
}

void HeadlessToolkit::WaitFor(WindowHandle object, std::function<void()> signalled) {
    m_waitObject = object;
    m_signalled = object ? std::move(signalled) : nullptr;
}

void HeadlessToolkit::CallAfter(int milliseconds, std::function<void()> due) {
    m_dueMilliseconds = milliseconds;
    m_dueAt = m_now + static_cast<std::uint64_t>(milliseconds > 0 ? milliseconds : 0);
    m_due = std::move(due);
}

bool HeadlessToolkit::Signal(WindowHandle object) {
    if (!object || object != m_waitObject || !m_signalled) return false;
    // A copy: the handler may replace what is waited for.
    const std::function<void()> signalled = m_signalled;
    signalled();
    return true;
}

bool HeadlessToolkit::CallDue() {
    if (!m_due) return false;
    if (m_now < m_dueAt) m_now = m_dueAt;
    // Taken first: the call may ask for another one.
    const std::function<void()> due = std::exchange(m_due, nullptr);
    due();
    return true;
}

void HeadlessToolkit::AdvanceClock(std::uint64_t milliseconds) {
    const std::uint64_t until = m_now + milliseconds;
    while (m_due && m_dueAt <= until) CallDue();
    m_now = until;
}

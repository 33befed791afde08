#include "platform/portable/HeadlessToolkit.h"

#include <utility>

namespace {
// Counts a box or modal form as up while it is shown, whatever ends it.
class ModalScope {
public:
    explicit ModalScope(HeadlessModalState& state) : m_state(state) { ++m_state.depth; }
    ~ModalScope() { --m_state.depth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HeadlessModalState& m_state;
};
}  // namespace

std::unique_ptr<IForm> HeadlessToolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    auto form = std::make_unique<HeadlessForm>(m_nextHandle += 0x10, m_modal, layout, events);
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

void HeadlessToolkit::ShowModal(IForm& form, IForm* /*owner*/) {
    ModalScope modal(m_modal);
    static_cast<HeadlessForm&>(form).Open();
}

void HeadlessToolkit::WaitFor(WindowHandle object, std::function<void()> signalled) {
    m_waitObject = object;
    m_signalled = object ? std::move(signalled) : nullptr;
}

void HeadlessToolkit::CallAfter(int milliseconds, std::function<void()> due) {
    m_dueMilliseconds = milliseconds;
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
    // Taken first: the call may ask for another one.
    const std::function<void()> due = std::exchange(m_due, nullptr);
    due();
    return true;
}

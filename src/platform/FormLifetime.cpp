#include "platform/FormLifetime.h"

#include "platform/Forms.h"

bool FormLifetime::Close(ModalResult how) {
    if (m_ended) return false;
    if (SomethingUpAbove()) {
        // The handler under the box is still running and may be using what QueryUnload
        // releases.
        m_held = how;
        return false;
    }
    m_held.reset();
    ++m_queryUnloads;
    if (m_events.QueryUnload()) return false;
    m_result = how;
    return true;
}

std::optional<ModalResult> FormLifetime::HeldCloseDue() const {
    if (m_ended || SomethingUpAbove()) return std::nullopt;
    return m_held;
}

void RaiseClick(FormEvents& events, IForm& form, const ControlSpec& control) {
    if (control.kind == ControlKind::CommandButton && (control.flags & Ctl::Default))
        events.Ok(form);
    else if (control.kind == ControlKind::CommandButton && (control.flags & Ctl::Cancel))
        events.Cancel(form);
    else
        events.Click(control.name);
}

// The part of a form's life that is the same on every toolkit: the count of boxes and modal
// forms up, the close that waits while something is up above the form, how the form ended, and
// the event a click raises.
#pragma once
#include <functional>
#include <optional>

#include "platform/ModalResult.h"

class FormEvents;
class IForm;
struct ControlSpec;

// A click on a control, raised as the event it stands for: Ok or Cancel for the buttons
// flagged so, Click for any other.
void RaiseClick(FormEvents& events, IForm& form, const ControlSpec& control);

// Message boxes and modal forms up, innermost last. A form shown at one depth carries out a
// close request only when nothing is up above it.
struct ModalState {
    int depth = 0;
    // Called each time a box or modal form has gone, so that the toolkit's loop wakes and
    // carries out a close held back meanwhile.
    std::function<void()> scopeEnded;
};

// Counts a message box or modal form as up for as long as it is shown, whatever ends it.
class ModalScope {
public:
    explicit ModalScope(ModalState& state) : m_state(state) { ++m_state.depth; }
    ~ModalScope() {
        --m_state.depth;
        if (m_state.scopeEnded) m_state.scopeEnded();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    ModalState& m_state;
};

// One form's way from opening to its end. The form asks it before it destroys its window, and
// tells it when the window is gone.
class FormLifetime {
public:
    // modal is the toolkit's and outlives the form.
    FormLifetime(ModalState& modal, FormEvents& events) : m_modal(modal), m_events(events) {}

    // The form opens at the depth of boxes and modal forms up now.
    void Open() { m_level = m_modal.depth; }
    // A request to close the form, ending it with the result. True when the form is to go now:
    // nothing is up above it and QueryUnload let it. Asked while something is up above, the
    // request is held (CloseHeld) until the handler under the box has returned to the loop.
    [[nodiscard]] bool Close(ModalResult how);
    bool CloseHeld() const { return m_held.has_value(); }
    // Back in the loop: the held request, when it may be carried out now.
    std::optional<ModalResult> HeldCloseDue() const;
    // The form's window is gone.
    void Ended() {
        m_ended = true;
        m_held.reset();
    }
    bool HasEnded() const { return m_ended; }
    ModalResult Result() const { return m_result; }
    int QueryUnloadCount() const { return m_queryUnloads; }

private:
    bool SomethingUpAbove() const { return m_modal.depth > m_level; }

    ModalState& m_modal;
    FormEvents& m_events;
    int m_level = 0;
    std::optional<ModalResult> m_held;
    ModalResult m_result = ModalResult::Closed;
    int m_queryUnloads = 0;
    bool m_ended = false;
};

#include "platform/portable/HeadlessToolkit.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

class HeadlessToolkit::Task : public IBackgroundTask {
public:
    Task(HeadlessToolkit& toolkit, int id) : m_toolkit(toolkit), m_id(id) {}
    ~Task() override { m_toolkit.EndTask(m_id); }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

private:
    HeadlessToolkit& m_toolkit;
    const int m_id;
};

std::unique_ptr<IForm> HeadlessToolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    // Handles step by 0x10, leaving room for the icon handle: the first form is 0x10010, its icon
    // 0x10011.
    auto form = std::make_unique<HeadlessForm>(m_nextHandle += 0x10, m_modal, layout, events,
                                               m_twipsPerPixel);
    // The caller owns the form, so this pointer is good only while that form lives.
    m_lastForm = form.get();
    return form;
}

int HeadlessToolkit::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    ModalScope modal(m_modal);
    return m_boxes.MsgBox(text, style, title);
}

void HeadlessToolkit::Run(IForm& mainForm) {
    // The cast is unchecked: the form must come from CreateForm.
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
    // A zero object ends the wait.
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
    // The wait stays set, so the object can be signalled again, whereas CallDue uses its call up.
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

std::unique_ptr<IBackgroundTask> HeadlessToolkit::StartTask(std::function<TaskStep()> step) {
    const int id = ++m_nextTask;
    if (m_tasksByHand) {
        m_tasks.push_back({id, std::move(step)});
    } else {
        // At once, as a reader that takes no time and a window that takes what it hands over
        // straight away.
        for (bool more = true; more;) {
            TaskStep next = step();
            more = next.more;
            if (next.then) next.then();
        }
    }
    return std::make_unique<Task>(*this, id);
}

bool HeadlessToolkit::RunTaskStep() {
    const auto task = std::find_if(m_tasks.begin(), m_tasks.end(),
                                   [](const TaskSteps& t) { return t.more; });
    if (task == m_tasks.end()) return false;
    TaskStep step = task->step();
    task->more = step.more;
    if (step.then) m_handed.push_back({task->id, std::move(step.then)});
    return true;
}

bool HeadlessToolkit::RunHandedWork() {
    if (m_handed.empty()) return false;
    // Taken first: the work may end its own task, or start another.
    const std::function<void()> work = std::move(m_handed.front().work);
    m_handed.pop_front();
    work();
    return true;
}

void HeadlessToolkit::FinishTasks() {
    while (RunHandedWork() || RunTaskStep()) {
    }
}

bool HeadlessToolkit::TasksIdle() const {
    return m_handed.empty() &&
           std::none_of(m_tasks.begin(), m_tasks.end(), [](const TaskSteps& t) { return t.more; });
}

void HeadlessToolkit::EndTask(int id) {
    std::erase_if(m_tasks, [id](const TaskSteps& t) { return t.id == id; });
    std::erase_if(m_handed, [id](const Handed& h) { return h.task == id; });
}

// The toolkit without windows, for native tests: forms keep plain state, message boxes are
// recorded and answered from the test's script, and text is measured deterministically.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/FormLifetime.h"
#include "platform/Forms.h"
#include "platform/portable/HeadlessForm.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "platform/portable/TableCaseRule.h"

class HeadlessToolkit : public IToolkit {
public:
    static constexpr double CharWidthTwips = HeadlessForm::CharWidthTwips;

    explicit HeadlessToolkit(double twipsPerPixel = 15) : m_twipsPerPixel(twipsPerPixel) {}

    ScriptedMessageBox& Boxes() { return m_boxes; }
    // The last form created, as its headless type.
    HeadlessForm* LastForm() { return m_lastForm; }

    int MsgBox(const std::string& text, unsigned style, const std::string& title) override;
    std::unique_ptr<IForm> CreateForm(const FormSpec& layout, FormEvents& events) override;
    double TwipsPerPixelX() const override { return m_twipsPerPixel; }
    double TwipsPerPixelY() const override { return m_twipsPerPixel; }
    // Runs Load and shows the form unless Load unloaded it; events are then raised by the test.
    void Run(IForm& mainForm) override;
    // As Run, counted as a modal form while it is up: runs the steps of the test's modal script
    // in turn, each as one pass of the modal loop, until the form is unloaded, and returns how
    // it ended. A form still up when the script has run out is the test's mistake: it throws
    // std::logic_error.
    ModalResult ShowModal(IForm& form, IForm* owner) override;
    // Adds a step to the modal script: what the user does while a modal form is up.
    void AddModalStep(std::function<void()> step) { m_modalSteps.push_back(std::move(step)); }
    bool ModalActive() const override { return m_modal.depth > 0; }
    const ICaseRule& CaseRule() const override { return m_caseRule; }
    void WaitFor(WindowHandle object, std::function<void()> signalled) override;
    void CallAfter(int milliseconds, std::function<void()> due) override;

    // The object waited for is signalled: raises its handler as the loop would. False when
    // nothing waits for that object.
    bool Signal(WindowHandle object);
    // The time of the call waiting in CallAfter, -1 when none waits.
    int PendingCallMilliseconds() const { return m_due ? m_dueMilliseconds : -1; }
    // The time has passed: the clock moves on to the waiting call's time, if it is not there
    // yet, and the call is made as the loop would make it. False when none waits.
    bool CallDue();
    // The clock moves only when a test moves it, or a due call is made.
    std::uint64_t Milliseconds() const override { return m_now; }
    // The time passes as it would in the loop: a call that falls due meanwhile is made at its
    // time.
    void AdvanceClock(std::uint64_t milliseconds);

    // Tasks run on the test's thread. Unless run by hand, a task runs to its end as it starts,
    // each step's work handed back done before the next step, all before StartTask returns.
    // By hand, the test runs them piece by piece, in any order it likes between its own
    // actions.
    std::unique_ptr<IBackgroundTask> StartTask(std::function<TaskStep()> step) override;
    void RunTasksByHand(bool byHand) { m_tasksByHand = byHand; }
    // The test's clock does not move: only work handed back already runs.
    bool RunHandedWorkWithin(int /*milliseconds*/) override { return RunHandedWork(); }
    // One step of the task started first of those with steps left; false when none has.
    bool RunTaskStep();
    // The oldest piece of work handed back; false when none waits.
    bool RunHandedWork();
    // Steps and handed work until none is left.
    void FinishTasks();
    // Tasks run by hand that have not been destroyed.
    std::size_t TasksAlive() const { return m_tasks.size(); }
    // No task has steps left and no work handed back waits.
    bool TasksIdle() const;

private:
    class Task;
    struct Handed {
        int task;
        std::function<void()> work;
    };
    void EndTask(int id);

    double m_twipsPerPixel;
    ScriptedMessageBox m_boxes;
    TableCaseRule m_caseRule;
    HeadlessForm* m_lastForm = nullptr;
    WindowHandle m_nextHandle = 0x10000;
    ModalState m_modal;
    std::deque<std::function<void()>> m_modalSteps;
    WindowHandle m_waitObject = 0;
    std::function<void()> m_signalled;
    int m_dueMilliseconds = -1;
    std::uint64_t m_dueAt = 0;
    std::function<void()> m_due;
    std::uint64_t m_now = 0;
    bool m_tasksByHand = false;
    int m_nextTask = 0;
    // The tasks with steps left or not yet destroyed, oldest first.
    struct TaskSteps {
        int id;
        std::function<TaskStep()> step;
        bool more = true;
    };
    std::deque<TaskSteps> m_tasks;
    std::deque<Handed> m_handed;
};

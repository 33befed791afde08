// The forms toolkit on real windows: the message loop with key preview and dialog keys, modal
// forms and message boxes. Everything runs on the thread that made it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/FormLifetime.h"
#include "platform/Forms.h"
#include "platform/win32/Win32CaseRule.h"
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Tasks.h"

class Win32Form;

class Win32Toolkit : public IToolkit {
public:
    Win32Toolkit(void* hInstance, std::string appTitle);

    int MsgBox(const std::string& text, unsigned style, const std::string& title) override;
    std::unique_ptr<IForm> CreateForm(const FormSpec& layout, FormEvents& events) override;
    double TwipsPerPixelX() const override { return m_display.twipsPerPixelX; }
    double TwipsPerPixelY() const override { return m_display.twipsPerPixelY; }
    void Run(IForm& mainForm) override;
    ModalResult ShowModal(IForm& form, IForm* owner) override;
    bool ModalActive() const override { return m_modal.depth > 0; }
    const ICaseRule& CaseRule() const override { return m_caseRule; }
    void WaitFor(WindowHandle object, std::function<void()> signalled) override;
    void CallAfter(int milliseconds, std::function<void()> due) override;
    std::uint64_t Milliseconds() const override { return GetTickCount64(); }
    std::unique_ptr<IBackgroundTask> StartTask(std::function<TaskStep()> step) override {
        return m_handedWork.Start(std::move(step));
    }
    bool RunHandedWorkWithin(int milliseconds) override;

    // Handles every message already waiting, the way the running loop would, and returns.
    void DoEvents();
    // The count of boxes and modal forms up, for the system's modal dialogs to be counted in.
    ModalState& Modal() { return m_modal; }

private:
    enum class Work { None, Message, Signalled, Handed, Due };

    void RunForm(Win32Form& form);
    // Waits (or with block false only looks) for a message, the object or the due time.
    Work WaitForWork(bool block);
    // Handles one piece of work; false when it was the end of the loop (WM_QUIT).
    bool Handle(Work work);
    void Dispatch(MSG& msg);
    void DispatchCharacter(Win32Form& form, MSG& msg);
    void CarryOutHeldCloses();

    Win32Display m_display;
    ModalState m_modal;
    Win32CaseRule m_caseRule;
    std::vector<Win32Form*> m_running;  // innermost last: Run's form, then modal ones
    HANDLE m_waitObject = nullptr;
    std::function<void()> m_signalled;
    ULONGLONG m_dueAt = 0;
    std::function<void()> m_due;
    Win32HandedWork m_handedWork;
    // After handed work, the messages waiting go first, so that work handed back in a fast
    // stream never keeps the window from answering.
    bool m_messagesFirst = false;
    // The first surrogate of a character typed, while its second is on its way.
    MSG m_firstHalf{};
};

// The one-copy rule's Windows side: a named mutex as the mark, the token elevation of this
// process and of the running copy's, and the requests posted to the running copy's window.
#pragma once
#include <windows.h>

#include <functional>

#include "platform/Forms.h"
#include "platform/OneCopy.h"
#include "platform/win32/OwnedHandle.h"

inline constexpr const char* OneCopyMarkName = "Local\\Torvane.Quorlin.SingleInstance";

class SingleInstance : public IRunningCopy {
public:
    // The mark of that name, and the running copy's main window of that class. The object
    // holds the mark for as long as it lives: keep it for the whole run.
    SingleInstance(const char* markName, const char* mainWindowClass);

    [[nodiscard]] MarkState ClaimMark() override;
    [[nodiscard]] bool FindRunningWindow() override;
    [[nodiscard]] Elevation ThisCopyElevation() override;
    [[nodiscard]] Elevation RunningCopyElevation() override;
    void BringForward() override;
    void AskToComeForward() override;
    void AskToExit() override;
    [[nodiscard]] bool WaitUntilEnded(std::uint32_t milliseconds) override;

    // This copy runs on: from now on the requests of copies started later reach its main
    // window and are handed on. Come forward is heard from a copy started with less rights
    // too; the request to end is not, so that only an equal or an elevated copy may end it.
    void HearRequests(IForm& mainWindow, std::function<void()> comeForward,
                      std::function<void()> exit);

private:
    const char* m_markName;
    const char* m_windowClass;
    OwnedHandle m_mark;
    HWND m_window = nullptr;
    DWORD m_processId = 0;
    OwnedHandle m_process;  // the running copy's, for its token and for waiting on it
};

// The shell and process start over shell32 and kernel32.
#pragma once
#include "platform/Shell.h"
#include "platform/win32/Win32NotifyIcon.h"

class Win32Shell : public IShell {
public:
    // The shell may hand a file to a handler that is a COM object, which needs the calling
    // thread in a single-threaded apartment for as long as the shell is used: from the first
    // open on, until the end.
    Win32Shell() = default;
    ~Win32Shell() override;
    Win32Shell(const Win32Shell&) = delete;
    Win32Shell& operator=(const Win32Shell&) = delete;

    [[nodiscard]] std::int32_t OpenThroughShell(WindowHandle owner, const std::string& file,
                                                int showCmd) override;
    std::uint32_t StartProcess(const std::string& applicationName, const std::string& commandLine,
                               int showCmd) override;
    [[nodiscard]] std::string ErrorText(std::int32_t code) override;
    [[nodiscard]] std::string SystemDirectory() override;
    INotifyIcon& NotificationArea() override { return m_icon; }

private:
    bool m_triedCom = false;
    bool m_comInitialised = false;
    Win32NotifyIcon m_icon;
};

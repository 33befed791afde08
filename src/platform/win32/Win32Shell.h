// The shell and process start over shell32 and kernel32.
#pragma once
#include "platform/Shell.h"

class Win32Shell : public IShell {
public:
    std::int32_t ShellExecute(WindowHandle owner, const std::string& file, int showCmd) override;
    std::uint32_t StartProcess(const std::string& applicationName, const std::string& commandLine,
                               int showCmd) override;
    std::string SystemDirectory() override;
    bool NotifyIcon(std::uint32_t message, const NotifyIconData& data) override;
};

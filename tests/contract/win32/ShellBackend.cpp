#include "contract/ShellBackend.h"

#include <windows.h>

#include <fstream>

#include "platform/win32/Win32Shell.h"

namespace {

// Files of the suite's own in the temporary folder, removed afterwards.
class Win32ShellBackend : public ShellBackend {
public:
    Win32ShellBackend() {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        m_folder = folder;
        m_odd = m_folder + "quorlin-contract-" + std::to_string(GetCurrentProcessId()) + ".qzx9";
    }
    ~Win32ShellBackend() override { DeleteFileA(m_odd.c_str()); }

    IShell& Shell() override { return m_shell; }
    std::string MissingFile() override { return m_folder + "quorlin-contract-missing.mdb"; }
    std::string FileOfAnUnknownType() override {
        std::ofstream(m_odd) << "contract";
        return m_odd;
    }
    std::string ProgramThatEndsAtOnce() override { return "cmd.exe /c exit"; }
    std::string MissingProgram() override { return "C:\\no such folder\\nothing.exe /x"; }

private:
    Win32Shell m_shell;
    std::string m_folder;
    std::string m_odd;
};

}  // namespace

std::unique_ptr<ShellBackend> MakeShellBackend() { return std::make_unique<Win32ShellBackend>(); }

#include "contract/ShellBackend.h"

#include "platform/portable/RecordingShell.h"

namespace {

class RecordingShellBackend : public ShellBackend {
public:
    IShell& Shell() override { return m_shell; }
    std::string MissingFile() override {
        m_shell.shellResult = 2;
        return "C:\\db\\missing.mdb";
    }
    std::string FileOfAnUnknownType() override {
        m_shell.shellResult = 31;
        return "C:\\db\\notes.qzx9";
    }
    std::string ProgramThatEndsAtOnce() override {
        m_shell.startFailure.reset();
        return "cmd.exe /c exit";
    }
    std::string MissingProgram() override {
        m_shell.startFailure = RecordingShell::ProgramNotFound();
        return "C:\\no such folder\\nothing.exe /x";
    }

private:
    RecordingShell m_shell;
};

}  // namespace

std::unique_ptr<ShellBackend> MakeShellBackend() { return std::make_unique<RecordingShellBackend>(); }

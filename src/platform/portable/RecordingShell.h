// A shell stand-in for tests: records every call and answers from what the test set up. The
// answers it is given for a situation are the real shell's for it (tests/contract/ShellContract):
// 2 for a missing file, 31 for a file whose type has no program, a nonzero process id, and
// ProgramNotFound() for a command line whose program does not exist, and the system's texts
// of the errors the launcher raises itself.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/AppError.h"
#include "platform/Shell.h"
#include "platform/portable/RecordingNotifyIcon.h"

class RecordingShell : public IShell {
public:
    struct Open { WindowHandle owner; std::string file; int showCmd; };
    struct Start { std::string applicationName; std::string commandLine; int showCmd; };

    [[nodiscard]] std::int32_t OpenThroughShell(WindowHandle owner, const std::string& file,
                                                int showCmd) override {
        opens.push_back({owner, file, showCmd});
        return shellResult;
    }
    std::uint32_t StartProcess(const std::string& applicationName, const std::string& commandLine,
                               int showCmd) override {
        starts.push_back({applicationName, commandLine, showCmd});
        if (startFailure) throw *startFailure;
        return processId;
    }
    [[nodiscard]] std::string ErrorText(std::int32_t code) override { return SystemText(code); }
    [[nodiscard]] std::string SystemDirectory() override { return "C:\\windows\\system32"; }
    INotifyIcon& NotificationArea() override { return icon; }

    // What the process start raises, as the system says it, for a program that does not exist.
    static AppError ProgramNotFound() {
        return AppError(2, "Quorlin", SystemText(2));
    }
    // The system's texts of the errors the program meets.
    static std::string SystemText(std::int32_t code) {
        switch (code) {
        case 2: return "The system cannot find the file specified.";
        case 206: return "The filename or extension is too long.";
        default: return "Error " + std::to_string(code);
        }
    }

    // What the calls answer.
    std::int32_t shellResult = 42;
    std::uint32_t processId = 1234;
    std::optional<AppError> startFailure;

    std::vector<Open> opens;
    std::vector<Start> starts;
    // The notification area, with what the program added to it and deleted.
    RecordingNotifyIcon icon;
};

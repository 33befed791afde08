// The shell a contract test runs against: each platform's ShellBackend.cpp makes one. Each
// situation is arranged by the backend, which returns the file or command line that meets it:
// the real shell meets it on disk, the stand-in is told what to answer, as the unit tests tell it.
#pragma once
#include <memory>
#include <string>

#include "platform/Shell.h"

class ShellBackend {
public:
    virtual ~ShellBackend() = default;
    virtual IShell& Shell() = 0;

    // A file that does not exist, in a folder that does.
    virtual std::string MissingFile() = 0;
    // An existing file of a type no program is registered for.
    virtual std::string FileOfAnUnknownType() = 0;
    // A command line whose program exists and ends at once.
    virtual std::string ProgramThatEndsAtOnce() = 0;
    // A command line whose program does not exist.
    virtual std::string MissingProgram() = 0;
};

std::unique_ptr<ShellBackend> MakeShellBackend();

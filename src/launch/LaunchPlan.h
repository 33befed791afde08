// What the Run command starts for an entry, and how: plain decisions on the entry's text and
// what the file system holds, so that every way of starting can be tested without Windows.
//
// A command line that starts Access with a workgroup information file runs as a process; a
// file that exists goes to the shell as it is; a line that is no file as a whole but starts
// with an existing program (ProgramLine.h) runs that program with the rest as its arguments;
// everything else goes to the shell, which opens what it can and says what it cannot.
#pragma once
#include <string>

class IEnvironment;
class IFileSystem;

struct LaunchPlan {
    enum class Way { Shell, Process };
    Way way = Way::Shell;
    std::string file;             // for the shell: what it opens
    std::string applicationName;  // for a process: the program's full path; empty for the
                                  // process start to find the program the command line names
    std::string commandLine;      // for a process
    bool operator==(const LaunchPlan&) const = default;
};

// The text that an entry's path starts: with its %NAME% references expanded when the path
// was stored as expandable (REG_EXPAND_SZ), as Windows reads such values. A path that names an
// existing file as stored, or that cannot be expanded, is started as it is.
std::string TextToStart(const std::string& path, bool expandable, IEnvironment& environment,
                        IFileSystem& files);

LaunchPlan PlanLaunch(const std::string& text, IFileSystem& files);

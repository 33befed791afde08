// The administration tool's commands over the entry store: a command line in, text on the
// console and an exit code out. Nothing here shows a window.
#pragma once
#include <string>
#include <vector>

#include "platform/AppInfo.h"

class EntryStore;
class IConsole;
class IEnvironment;
class IFileSystem;
class IRegistry;
class ITextFiles;

// The exit codes, for scripts: each tells what to do next.
namespace AdminExit {
constexpr int Done = 0;
constexpr int Failed = 1;       // anything else; the message says what
constexpr int Usage = 2;        // the command line is wrong
constexpr int Refused = 3;      // the registry refused a change: not run as an administrator
constexpr int Busy = 4;         // the list was being changed elsewhere for too long
constexpr int Stale = 5;        // the entry is not (or no longer) the one named
constexpr int BadFile = 6;      // the file to import cannot be imported; nothing was written
constexpr int Broken = 7;       // check found entries whose target is not there
}  // namespace AdminExit

struct AdminWorld {
    EntryStore& store;
    IRegistry& registry;  // the store's own, asked whether a change may be made
    IEnvironment& environment;
    IFileSystem& files;
    ITextFiles& textFiles;
    IConsole& console;
    AppInfo app;  // written into a store the tool sets up
};

extern const char* const AdminUsage;

// Runs the command the arguments (without the program's name) give.
int RunAdminCommand(const std::vector<std::string>& arguments, AdminWorld& world);

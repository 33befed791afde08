// What the shell and the process start can take. ShellExecuteA copies the file into a buffer
// of its own, and CreateProcessA turns its texts into counted Unicode strings: a longer text is
// never handed to them (one that long overwrote the shell's stack). Lengths are in bytes of
// the ANSI text, never fewer than the UTF-16 units the calls count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class IShell;

namespace CallLimit {
// A file or folder for the shell, and a program's path: MAX_PATH with its terminating NUL.
constexpr std::size_t Path = 259;
// A process's whole command line: 32,767 characters with its terminating NUL.
constexpr std::size_t CommandLine = 32766;
}  // namespace CallLimit

// The system's number for a text too long for the call it is meant for.
constexpr std::int32_t FilenameTooLong = 206;

// Raises FilenameTooLong, with the system's text for it, unless the shell can open `file`.
void RequireShellCanOpen(IShell& shell, const std::string& file);

// Starts the command line through the shell's process start (applicationName as there), having
// raised FilenameTooLong instead when the program's path or the command line is too long.
std::uint32_t StartProgram(IShell& shell, const std::string& applicationName,
                           const std::string& commandLine, int showCmd);

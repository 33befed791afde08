// The console program's edge: its arguments from the wide command line, and its output as
// UTF-16 to a console window (whatever the console's code page) or as UTF-8 bytes to a pipe or
// a file.
#pragma once
#include <string>
#include <vector>

#include "platform/Console.h"

// The arguments after the program's name, as the program's text.
std::vector<std::string> CommandArguments();

class Win32Console : public IConsole {
public:
    void Out(const std::string& text) override;
    void Err(const std::string& text) override;
};

// Where a console program's text goes: its standard output and standard error, given as UTF-8.
#pragma once
#include <string>

class IConsole {
public:
    virtual ~IConsole() = default;
    virtual void Out(const std::string& text) = 0;
    virtual void Err(const std::string& text) = 0;
};

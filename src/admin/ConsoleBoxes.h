// The registry object's messages for a console program: each box becomes one line on standard
// error, and nobody is asked to press a button.
#pragma once
#include "platform/MessageBox.h"

class IConsole;

class ConsoleBoxes : public IMessageBox {
public:
    explicit ConsoleBoxes(IConsole& console) : m_console(console) {}
    int MsgBox(const std::string& text, unsigned style, const std::string& title) override;

private:
    IConsole& m_console;
};

// The line every message of the tool is written as: its name, then the text on one line.
std::string AdminMessageLine(const std::string& text);

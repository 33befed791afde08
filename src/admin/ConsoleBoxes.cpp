#include "admin/ConsoleBoxes.h"

#include "platform/Console.h"

std::string AdminMessageLine(const std::string& text) {
    std::string line = "quorlin-admin: ";
    bool blank = false;
    for (const char c : text) {
        const bool breaks = c == '\r' || c == '\n';
        if (breaks && !blank) line += ' ';
        if (!breaks) line += c;
        blank = breaks;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

int ConsoleBoxes::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    m_console.Err(AdminMessageLine(text));
    // The store's boxes only tell; none asks a question.
    return (style & 0x0F) == Mb::YesNo ? Mb::IdNo : Mb::IdOk;
}

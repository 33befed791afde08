// The program a command line starts, found as the line means it rather than as the system
// would guess it. Given "C:\Program Files\Office\MSACCESS.EXE C:\db\a.mdb", the system tries
// C:\Program.exe first (and runs it, if someone put one there); here a program is only ever a
// part of the line that ends in a program's extension as written, and of those the longest
// that names an existing file, so a file planted at a shorter prefix is never the program.
#pragma once
#include <optional>
#include <string>

class IFileSystem;

struct LineProgram {
    std::string program;    // as the line writes it, without quotes
    std::string arguments;  // the rest of the line as written, from just after the program
    bool quoted = false;    // the line wrote the program in quotes
    // The program is a full path naming an existing ordinary file. Otherwise it is the first
    // program the line could mean, left for the process start to find or fail on.
    bool exists = false;
};

// The program at the start of the line (leading blanks passed over): the quoted part of a
// line that starts with a quote, else a part followed by a blank, a tab or the end; either way
// one that ends in ".exe" or ".com" (any case). None when the line starts with no such program.
std::optional<LineProgram> ProgramOfLine(const std::string& line, IFileSystem& files);

// The command line that starts the program with its arguments: the program in quotes when the
// line quoted it or when it holds a blank or a tab, so that it cannot be read another way.
std::string CommandLineOf(const LineProgram& program);

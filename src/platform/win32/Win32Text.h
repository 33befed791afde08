// The program's texts at the windows' edge. The program keeps text in the process's code page
// (UTF-8 by its manifest), the code page of the ANSI calls it makes to the registry, the shell
// and the file dialog; its windows are Unicode windows and hold UTF-16. Every text crosses
// between the two here, so a character of any script arrives whole.
#pragma once
#include <string>
#include <string_view>

std::wstring WideText(std::string_view text);
std::string ProgramText(std::wstring_view text);

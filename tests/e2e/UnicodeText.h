// Text in any script between the driver and the program. The driver runs in the machine's
// ANSI code page while the program runs in UTF-8, so everything here crosses in UTF-16 and is
// handed to the tests as UTF-8.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "RegTool.h"
#include "WindowDriver.h"

namespace UnicodeText {
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// Quotes one argument so that the C runtime's argv parsing gives it back unchanged.
std::wstring Quote(const std::wstring& argument);

// A window's text, a list's lines and a message box as they show.
std::string Text(HWND window);
std::vector<std::string> ListLines(HWND list);
MessageBoxView ReadMessageBox(HWND box);
// Sets an edit control's text as a paste would.
void SetText(HWND window, const std::string& utf8);

// Creates (or empties) a file whose name may hold any character.
bool CreateTextFile(const std::string& path, const std::string& content);
bool RemoveFile(const std::string& path);
// The lines of a file written as UTF-8.
std::vector<std::string> ReadLines(const std::string& path);
}  // namespace UnicodeText

// Wine's reg.exe with text in any script. `reg query` prints in the OEM code page into a
// pipe (other characters become "?"), so the key is read back with `reg export`, whose file is
// UTF-16.
namespace UnicodeReg {
// Runs reg.exe with the given arguments; returns its exit code. The limit is a fast machine's
// (support/TestTime.h).
int Run(const std::vector<std::string>& args, DWORD timeoutMs = WindowDriver::kTimeoutMs);
void Add(const std::string& key, const std::string& name, const std::string& type,
         const std::string& data);
// The key and everything below it, as RegTool::Query gives it (data of REG_DWORD as 0x...,
// REG_BINARY as hex digits), with texts in UTF-8.
RegTree Query(const std::string& key);
// Imports a .reg file's text (written as UTF-16 here).
bool Import(const std::string& regText);
}  // namespace UnicodeReg

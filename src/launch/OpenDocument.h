// The document launcher (the module modMain of the program's description): opening documents
// through the Windows shell, with the Open With dialog as the fallback for files whose type has
// no program.
#pragma once
#include <string>

#include "platform/Forms.h"

class IShell;

// Asks the shell to open `file` and returns the status text: "-1" when the open was started,
// else the shell's code and, for the codes that have one, ", " and a message. A file type
// without a program starts the Open With dialog instead; a failure to start it is thrown, and
// so is a file too long for the shell (CallLimits.h), which is then never asked.
std::string OpenDocument(IShell& shell, WindowHandle owner, const std::string& file, int showCmd);

// The text to show the user for a status other than "-1".
std::string FailedOpenText(const std::string& status);

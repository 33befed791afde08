// Functions of system libraries that only a later command needs (the file dialog's, COM for
// the shell's handlers and the screen readers' services), found at their first use instead of
// loaded with the program: every library loaded at start delays the window's first paint.
#pragma once
#include <windows.h>

// The function `name` of the library `dll` of the system folder (never one beside the program
// or in the current folder), loaded on the first call and kept for the rest of the run;
// nullptr when either is missing.
FARPROC SystemLibraryFunction(const char* dll, const char* name);

template <typename Function>
Function SystemFunction(const char* dll, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemLibraryFunction(dll, name)));
}

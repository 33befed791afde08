#include "platform/win32/Win32SystemLibrary.h"

#include <string>

FARPROC SystemLibraryFunction(const char* dll, const char* name) {
    HMODULE library = GetModuleHandleA(dll);
    if (!library) {
        char folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return nullptr;
        library = LoadLibraryA((std::string(folder, length) + "\\" + dll).c_str());
    }
    return library ? GetProcAddress(library, name) : nullptr;
}

/*
 * Removes a folder tree through the shell, with prompts, progress and error boxes switched off so
 * that none can hold up a run.
 */
#include "TestFolder.h"

#include <windows.h>
#include <shellapi.h>

void DeleteTree(const std::string& folder) {
    const std::string from = folder + '\0';  // a list of names, ended by an empty one
    SHFILEOPSTRUCTA remove{};
    remove.wFunc = FO_DELETE;
    // The NUL that c_str() adds follows the appended one, and the two end the list.
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationA(&remove);
}

void DeleteTree(const std::wstring& folder) {
    const std::wstring from = folder + L'\0';
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&remove);
}

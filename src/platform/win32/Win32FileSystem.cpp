/*
 * Asks kernel32 about folders and files, and reports failure as an empty string or false, without
 * an error code.
 */
#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include <vector>

std::string Win32FileSystem::CurrentDirectory() {
    // The first call tells the size needed, terminator included.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return std::string();
    std::vector<char> folder(needed);
    const DWORD length = GetCurrentDirectoryA(needed, folder.data());
    // Success gives a length without the terminator, so below needed; if the directory grew longer
    // between the calls, the answer is empty.
    return length < needed ? std::string(folder.data(), length) : std::string();
}

std::string Win32FileSystem::FirstFileName(const std::string& path) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::string();
    std::string name;
    do {
        // A pattern can match several entries; the first ordinary one wins, and its name comes
        // without the folder.
        if (!(found.dwFileAttributes & FileAttribute::NotOrdinary)) {
            name = found.cFileName;
            break;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return name;
}

bool Win32FileSystem::OrdinaryFileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FileAttribute::NotOrdinary);
}

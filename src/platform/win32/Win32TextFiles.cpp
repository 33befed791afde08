#include "platform/win32/Win32TextFiles.h"

#include <windows.h>

#include "platform/win32/OwnedHandle.h"
#include "platform/win32/Win32Text.h"

std::optional<std::string> Win32TextFiles::Read(const std::string& path) {
    const HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const OwnedHandle owned(file);
    LARGE_INTEGER size{};
    // A list file is far smaller than this; a larger one is no list.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 256 * 1024 * 1024) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    for (std::size_t at = 0; at < bytes.size(); at += read)
        if (!ReadFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &read,
                      nullptr) ||
            read == 0)
            return std::nullopt;
    return bytes;
}

bool Win32TextFiles::Write(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const OwnedHandle owned(file);
    DWORD written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += written)
        if (!WriteFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written,
                       nullptr) ||
            written == 0)
            return false;
    return FlushFileBuffers(file) != 0;
}

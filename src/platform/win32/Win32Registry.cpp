/*
 * Passes registry calls on to the ANSI functions of advapi32, turning RegKey into HKEY on the way
 * in and back on the way out. The calls on keys return the Windows code unchanged and throw
 * nothing themselves, so the caller compares it with ERROR_SUCCESS before using what was filled
 * in. Times leave here as one 64-bit number, whether they come from a key or from the clock.
 */
#include "platform/win32/Win32Registry.h"

#include <windows.h>

namespace {

// FromHkey narrows a handle to RegKey; a build with wider handles stops here instead of losing
// their upper half.
static_assert(sizeof(HKEY) == sizeof(RegKey), "key handles are 32-bit values in this build");

HKEY ToHkey(RegKey key) { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(key)); }
RegKey FromHkey(HKEY key) { return static_cast<RegKey>(reinterpret_cast<ULONG_PTR>(key)); }
// Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
// give 4294967301.
std::uint64_t FileTime(const FILETIME& t) {
    return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
}

}  // namespace

long Win32Registry::OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                              RegKey& result) {
    HKEY h = nullptr;
    const LONG rc = RegOpenKeyExA(ToHkey(key), subKey.c_str(), 0, samDesired, &h);
    // On failure the caller's result keeps its earlier value.
    if (rc == ERROR_SUCCESS) result = FromHkey(h);
    return rc;
}

long Win32Registry::CreateKeyEx(RegKey key, const std::string& subKey,
                                const std::string& keyClass, std::uint32_t options,
                                std::uint32_t samDesired, RegKey& result,
                                std::uint32_t& disposition) {
    SECURITY_ATTRIBUTES security{};  // all fields 0: the default security
    // The class parameter is a non-const char pointer, so the call gets a copy it could write to.
    std::string cls = keyClass;
    HKEY h = nullptr;
    DWORD disp = 0;
    const LONG rc = RegCreateKeyExA(ToHkey(key), subKey.c_str(), 0, cls.data(), options,
                                    samDesired, &security, &h, &disp);
    if (rc == ERROR_SUCCESS) {
        result = FromHkey(h);
        // Tells a key just made (REG_CREATED_NEW_KEY) from one that was there already
        // (REG_OPENED_EXISTING_KEY).
        disposition = disp;
    }
    return rc;
}

long Win32Registry::CloseKey(RegKey key) { return RegCloseKey(ToHkey(key)); }

long Win32Registry::QueryInfoKey(RegKey key, RegKeyInfo& info) {
    DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0, maxValueLen = 0;
    FILETIME written{};
    const LONG rc = RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, &subKeys,
                                     &maxSubKeyLen, nullptr, &values, &maxValueNameLen,
                                     &maxValueLen, nullptr, &written);
    if (rc == ERROR_SUCCESS)
        info = RegKeyInfo{subKeys,         maxSubKeyLen, values,
                          maxValueNameLen, maxValueLen,  FileTime(written)};
    return rc;
}

long Win32Registry::EnumValue(RegKey key, std::uint32_t index, char* name,
                              std::uint32_t& nameLen, std::uint32_t& type, std::uint8_t* data,
                              std::uint32_t& dataLen) {
    // nameLen goes in as the buffer's size and comes out as the name's length without its null. A
    // loop must set both lengths again before each call: after "Path" nameLen is 4, which leaves
    // the next name room for three characters.
    DWORD n = nameLen, t = type, d = dataLen;
    const LONG rc = RegEnumValueA(ToHkey(key), index, name, &n, nullptr, &t, data, &d);
    nameLen = n;
    type = t;
    dataLen = d;
    return rc;
}

long Win32Registry::EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                              std::uint32_t& nameLen, std::uint64_t* lastWriteTime) {
    DWORD n = nameLen;
    FILETIME written{};
    const LONG rc = RegEnumKeyExA(ToHkey(key), index, name, &n, nullptr, nullptr, nullptr,
                                  lastWriteTime ? &written : nullptr);
    nameLen = n;
    if (rc == ERROR_SUCCESS && lastWriteTime) *lastWriteTime = FileTime(written);
    return rc;
}

long Win32Registry::SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                               const std::uint8_t* data, std::uint32_t size) {
    return RegSetValueExA(ToHkey(key), valueName.c_str(), 0, type, data, size);
}

long Win32Registry::DeleteKey(RegKey key, const std::string& subKey) {
    // Refuses a key that still has sub-keys, so a tree is deleted from the bottom up.
    return RegDeleteKeyA(ToHkey(key), subKey.c_str());
}

long Win32Registry::DeleteValue(RegKey key, const std::string& valueName) {
    return RegDeleteValueA(ToHkey(key), valueName.c_str());
}

long Win32Registry::QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                                 std::uint8_t* data, std::uint32_t* size) {
    // With data null and size given, the call reports the bytes needed. The size is written back
    // after a failure too, so ERROR_MORE_DATA also tells how large the buffer must be.
    DWORD t = 0, s = size ? *size : 0;
    const LONG rc = RegQueryValueExA(ToHkey(key), valueName.c_str(), nullptr, type ? &t : nullptr,
                                     data, size ? &s : nullptr);
    if (type) *type = t;
    if (size) *size = s;
    return rc;
}

// On the same scale as the last write times of keys, so the two can be compared directly.
std::uint64_t Win32Registry::Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTime(now);
}

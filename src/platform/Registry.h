// The registry calls the program makes, shaped after their ANSI Win32 forms: the same
// arguments and the same status codes (0 success, 2 not found, 5 access denied,
// 234 more data, 259 no more items, 1010 bad key, ...).
#pragma once
#include <cstdint>
#include <string>

// A key handle as a 32-bit value: the predefined roots keep their Windows numbers.
using RegKey = std::uint32_t;

namespace Reg {
constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000u;
constexpr RegKey HKEY_CURRENT_USER = 0x80000001u;
constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr RegKey HKEY_USERS = 0x80000003u;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr std::uint32_t REG_MULTI_SZ = 7;

constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_READ_WRITE = 0x2001F;  // KEY_READ | KEY_WRITE
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

constexpr std::uint32_t REG_OPTION_NON_VOLATILE = 0;
constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_MORE_DATA = 234;
constexpr long ERROR_NO_MORE_ITEMS = 259;
constexpr long ERROR_BADKEY = 1010;
}  // namespace Reg

// What RegQueryInfoKeyA reports about a key.
struct RegKeyInfo {
    std::uint32_t subKeys = 0;
    std::uint32_t maxSubKeyLen = 0;
    std::uint32_t values = 0;
    std::uint32_t maxValueNameLen = 0;  // characters, without terminator
    std::uint32_t maxValueLen = 0;      // bytes
};

class IRegistry {
public:
    virtual ~IRegistry() = default;

    virtual long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                           RegKey& result) = 0;
    // Creates subKey and every missing key above it; disposition is REG_CREATED_NEW_KEY or
    // REG_OPENED_EXISTING_KEY.
    virtual long CreateKeyEx(RegKey key, const std::string& subKey, const std::string& keyClass,
                             std::uint32_t options, std::uint32_t samDesired, RegKey& result,
                             std::uint32_t& disposition) = 0;
    virtual long CloseKey(RegKey key) = 0;
    virtual long QueryInfoKey(RegKey key, RegKeyInfo& info) = 0;
    // As RegEnumValueA: nameLen is the name buffer's capacity in characters on entry and the
    // name's length without terminator on return; dataLen likewise in bytes. data may be null.
    virtual long EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                           std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataLen) = 0;
    // As RegEnumKeyExA without class: nameLen as for EnumValue.
    virtual long EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                           std::uint32_t& nameLen) = 0;
    virtual long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                            const std::uint8_t* data, std::uint32_t size) = 0;
    // Deletes a sub-key that has no sub-keys of its own.
    virtual long DeleteKey(RegKey key, const std::string& subKey) = 0;
    virtual long DeleteValue(RegKey key, const std::string& valueName) = 0;
    // As RegQueryValueExA: any of type, data and size may be null.
    virtual long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                              std::uint8_t* data, std::uint32_t* size) = 0;
};

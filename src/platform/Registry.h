// The registry calls the program makes, shaped after their ANSI Win32 forms: the same
// arguments and the same status codes (0 success, 2 not found, 5 access denied,
// 234 more data, 259 no more items, 1010 bad key, ...).
#pragma once
#include <cstdint>
#include <string>

// A key handle as a 32-bit value: the predefined roots keep their Windows numbers.
using RegKey = std::uint32_t;

namespace Reg {
constexpr RegKey ClassesRoot = 0x80000000u;
constexpr RegKey CurrentUser = 0x80000001u;
constexpr RegKey LocalMachine = 0x80000002u;
constexpr RegKey Users = 0x80000003u;

constexpr std::uint32_t None = 0;
constexpr std::uint32_t Sz = 1;
constexpr std::uint32_t ExpandSz = 2;
constexpr std::uint32_t Binary = 3;
constexpr std::uint32_t Dword = 4;
constexpr std::uint32_t DwordBigEndian = 5;
constexpr std::uint32_t MultiSz = 7;

constexpr std::uint32_t KeyQueryValue = 0x0001;
constexpr std::uint32_t KeySetValue = 0x0002;
constexpr std::uint32_t KeyCreateSubKey = 0x0004;
constexpr std::uint32_t KeyEnumerateSubKeys = 0x0008;
constexpr std::uint32_t KeyRead = 0x20019;
constexpr std::uint32_t KeyWrite = 0x20006;
constexpr std::uint32_t KeyReadWrite = 0x2001F;  // KeyRead | KeyWrite
constexpr std::uint32_t KeyAllAccess = 0xF003F;

constexpr std::uint32_t OptionNonVolatile = 0;
constexpr std::uint32_t CreatedNewKey = 1;
constexpr std::uint32_t OpenedExistingKey = 2;

constexpr long Success = 0;
constexpr long FileNotFound = 2;
constexpr long AccessDenied = 5;
constexpr long InvalidHandle = 6;
constexpr long InvalidParameter = 87;
constexpr long MoreData = 234;
constexpr long NoMoreItems = 259;
constexpr long BadKey = 1010;
}  // namespace Reg

// What RegQueryInfoKeyA reports about a key.
struct RegKeyInfo {
    std::uint32_t subKeys = 0;
    std::uint32_t maxSubKeyLen = 0;
    std::uint32_t values = 0;
    std::uint32_t maxValueNameLen = 0;  // characters, without terminator
    std::uint32_t maxValueLen = 0;      // bytes
    // When the key's values or its list of sub-keys last changed, as a FILETIME (100 ns since
    // 1601, UTC); 0 where the registry does not say.
    std::uint64_t lastWriteTime = 0;
};

// Every call returns its status code, which the caller must look at: each result a caller
// drops is dropped visibly, with (void) and the reason beside it.
class IRegistry {
public:
    virtual ~IRegistry() = default;

    [[nodiscard]] virtual long OpenKeyEx(RegKey key, const std::string& subKey,
                                         std::uint32_t samDesired, RegKey& result) = 0;
    // Creates subKey and every missing key above it; disposition is CreatedNewKey or
    // OpenedExistingKey.
    [[nodiscard]] virtual long CreateKeyEx(RegKey key, const std::string& subKey,
                                           const std::string& keyClass, std::uint32_t options,
                                           std::uint32_t samDesired, RegKey& result,
                                           std::uint32_t& disposition) = 0;
    [[nodiscard]] virtual long CloseKey(RegKey key) = 0;
    [[nodiscard]] virtual long QueryInfoKey(RegKey key, RegKeyInfo& info) = 0;
    // As RegEnumValueA: nameLen is the name buffer's capacity in characters on entry and the
    // name's length without terminator on return; dataLen likewise in bytes. data may be null.
    [[nodiscard]] virtual long EnumValue(RegKey key, std::uint32_t index, char* name,
                                         std::uint32_t& nameLen, std::uint32_t& type,
                                         std::uint8_t* data, std::uint32_t& dataLen) = 0;
    // As RegEnumKeyExA without class: nameLen as for EnumValue; lastWriteTime, when not null,
    // gets the sub-key's as QueryInfoKey gives it.
    [[nodiscard]] virtual long EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                                         std::uint32_t& nameLen,
                                         std::uint64_t* lastWriteTime) = 0;
    [[nodiscard]] virtual long SetValueEx(RegKey key, const std::string& valueName,
                                          std::uint32_t type, const std::uint8_t* data,
                                          std::uint32_t size) = 0;
    // Deletes a sub-key that has no sub-keys of its own.
    [[nodiscard]] virtual long DeleteKey(RegKey key, const std::string& subKey) = 0;
    [[nodiscard]] virtual long DeleteValue(RegKey key, const std::string& valueName) = 0;
    // As RegQueryValueExA: any of type, data and size may be null.
    [[nodiscard]] virtual long QueryValueEx(RegKey key, const std::string& valueName,
                                            std::uint32_t* type, std::uint8_t* data,
                                            std::uint32_t* size) = 0;
    // The time the registry would stamp a key written now with, as lastWriteTime gives it. A
    // key written twice within one tick of that clock keeps one time.
    [[nodiscard]] virtual std::uint64_t Now() = 0;
};

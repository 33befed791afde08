// The registry interface over advapi32's ANSI registry functions.
#pragma once
#include "platform/Registry.h"

// Keeps no state between calls and does not track the keys it hands out. A key from OpenKeyEx or
// CreateKeyEx therefore stays open until the caller gives it to CloseKey; destroying this object
// closes none. Enumeration has no cursor either: the caller counts the index up from 0 until the
// call stops succeeding.
class Win32Registry : public IRegistry {
public:
    [[nodiscard]] long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                                 RegKey& result) override;
    [[nodiscard]] long CreateKeyEx(RegKey key, const std::string& subKey,
                                   const std::string& keyClass, std::uint32_t options,
                                   std::uint32_t samDesired, RegKey& result,
                                   std::uint32_t& disposition) override;
    [[nodiscard]] long CloseKey(RegKey key) override;
    [[nodiscard]] long QueryInfoKey(RegKey key, RegKeyInfo& info) override;
    // The lengths are both input and output, and are overwritten even when the call fails.
    [[nodiscard]] long EnumValue(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint32_t& type, std::uint8_t* data,
                                 std::uint32_t& dataLen) override;
    // lastWriteTime may be null when the time is not wanted.
    [[nodiscard]] long EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint64_t* lastWriteTime) override;
    [[nodiscard]] long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) override;
    [[nodiscard]] long DeleteKey(RegKey key, const std::string& subKey) override;
    [[nodiscard]] long DeleteValue(RegKey key, const std::string& valueName) override;
    // Either type or size may be null when the caller does not need it.
    [[nodiscard]] long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) override;
    [[nodiscard]] std::uint64_t Now() override;
};

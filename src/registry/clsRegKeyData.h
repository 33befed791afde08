// One cached registry value: its name, its registry type and its data.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "registry/RegData.h"

class clsRegKeyData {
public:
    std::string Key;   // the collection key the record is stored under: the value name
    std::string Name;  // the value name; "<DEFAULT>" for the key's unnamed string value

    // LongValue for a REG_DWORD value, else 0.
    std::int32_t GetDataLong() const;
    std::uint8_t GetDataByte() const { return 0; }
    // StringValue for a value of type 1, 2 or 7, else empty text.
    std::string GetDataStr() const;
    // For a REG_MULTI_SZ value: its texts into texts from index 0 on, up to the first empty
    // text (a last text without its NUL is left out). texts must be large enough: an index
    // outside it raises 9 "Subscript out of range". Other types leave texts alone.
    void GetDataMultiStr(std::vector<std::string>& texts) const;
    // For a REG_MULTI_SZ value the number of NUL characters in its data minus 1, else 0.
    std::int16_t GetMultiStringCount() const;
    // Copies bytes into m_DataBytes from index 0 on; more than 1001 bytes raise 9.
    void SetData(const RegBytes& bytes);
    std::string GetData() const { return {}; }

    // The data of a value of type 1, 2 or 7; for type 7 with the NULs that separate and end
    // its texts.
    const std::string& StringValue() const { return m_stringValue; }
    void SetStringValue(const std::string& text) { m_stringValue = text; }
    // The data of a REG_DWORD value.
    std::int32_t LongValue() const { return m_longValue; }
    void SetLongValue(std::int32_t number) { m_longValue = number; }
    // The registry type number.
    std::int16_t DataType() const { return m_dataType; }
    void SetDataType(std::int16_t type) { m_dataType = type; }
    std::uint8_t ByteValue() const { return m_byteValue; }
    void SetByteValue(std::uint8_t byte) { m_byteValue = byte; }

private:
    std::string m_stringValue;
    std::int32_t m_longValue = 0;
    std::int16_t m_dataType = 0;
    std::uint8_t m_byteValue = 0;
    // The bytes of a value of another type; kept, though nothing reads them.
    std::array<std::uint8_t, 1001> m_DataBytes{};
};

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
    // For a REG_MULTI_SZ value: its texts into sArray from index 0 on, up to the first empty
    // text (a last text without its NUL is left out). sArray must be large enough: an index
    // outside it raises 9 "Subscript out of range". Other types leave sArray alone.
    void GetDataMultiStr(std::vector<std::string>& sArray) const;
    // For a REG_MULTI_SZ value the number of NUL characters in its data minus 1, else 0.
    std::int16_t GetMultiStringCount() const;
    // Copies dta into DataBytes from index 0 on; more than 1001 bytes raise 9.
    void SetData(const RegBytes& dta);
    std::string GetData() const { return {}; }

    // The data of a value of type 1, 2 or 7; for type 7 with the NULs that separate and end
    // its texts.
    const std::string& StringValue() const { return m_StringValue; }
    void SetStringValue(const std::string& sNewValue) { m_StringValue = sNewValue; }
    // The data of a REG_DWORD value.
    std::int32_t LongValue() const { return m_LongValue; }
    void SetLongValue(std::int32_t lNewValue) { m_LongValue = lNewValue; }
    // The registry type number.
    std::int16_t DataType() const { return m_DataType; }
    void SetDataType(std::int16_t iNewValue) { m_DataType = iNewValue; }
    std::uint8_t ByteValue() const { return m_ByteValue; }
    void SetByteValue(std::uint8_t bNewValue) { m_ByteValue = bNewValue; }

private:
    std::string m_StringValue;
    std::int32_t m_LongValue = 0;
    std::int16_t m_DataType = 0;
    std::uint8_t m_ByteValue = 0;
    // The bytes of a value of another type; kept, though nothing reads them.
    std::array<std::uint8_t, 1001> DataBytes{};
};

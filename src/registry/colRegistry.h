// The value cache of a registry key object: one record per value, in the order the values
// were added, keyed by value name without regard to letter case, positions counted from 1.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "registry/RegData.h"
#include "registry/ValueRequest.h"
#include "registry/clsRegKeyData.h"

class colRegistry {
public:
    // Makes a record of key, name and type and stores data by type: text for 1, 2 and 7, a
    // 32-bit integer for 4, nothing for 3, and for any other type the bytes of a byte array
    // but its last (DataBytes receive the 513 bytes 0 ... 512). A record with an empty key is
    // not kept. A conversion that fails, or a key already in the collection, raises.
    void Add(const std::string& key, const std::string& name, std::int32_t type, const RegData& data);
    // The records in collection order.
    std::span<const clsRegKeyData> NewEnum() const { return m_Col; }

    // A missing name raises 1200 "Name not Found in Current Key", a position outside
    // 1 ... Count 1200 "Invalid Index", both from "Registry Collection".
    const clsRegKeyData& Item(const ValueRequest& request) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(m_Col.size()); }
    // A missing record raises the collection's own error.
    void Remove(const ValueRequest& request);

private:
    // The index of the record with that key, or -1.
    std::ptrdiff_t IndexOf(const std::string& key) const;

    std::vector<clsRegKeyData> m_Col;
};

#include "registry/colRegistry.h"

#include <algorithm>
#include <limits>

#include "platform/AppError.h"
#include "platform/IgnoringCase.h"
#include "platform/Registry.h"

namespace {

constexpr std::int32_t NotFound = 1200;
const char* const Source = "Registry Collection";

// The bytes a record of another type keeps: all but the last element, in a 513-byte block.
RegBytes OtherTypeBytes(const RegData& data) {
    const RegBytes dta = ToBytes(data);
    RegBytes b(513, 0);
    if (dta.size() > b.size() + 1) throw RuntimeError::Make(RuntimeError::SubscriptOutOfRange);
    if (!dta.empty()) std::copy(dta.begin(), dta.end() - 1, b.begin());
    return b;
}

}  // namespace

void colRegistry::Add(const std::string& key, const std::string& name, std::int32_t type,
                      const RegData& data) {
    if (type < std::numeric_limits<std::int16_t>::min() || type > std::numeric_limits<std::int16_t>::max())
        throw RuntimeError::Make(RuntimeError::Overflow);
    clsRegKeyData record;
    record.Key = key;
    record.Name = name;
    record.SetDataType(static_cast<std::int16_t>(type));
    switch (type) {
    case Reg::Sz:
    case Reg::ExpandSz:
    case Reg::MultiSz: record.SetStringValue(ToText(data)); break;
    case Reg::Dword: record.SetLongValue(ToLong(data)); break;
    case Reg::Binary: break;
    default: record.SetData(OtherTypeBytes(data)); break;
    }
    if (key.empty()) return;
    if (IndexOf(key) >= 0)
        throw AppError(457, "Quorlin", "This key is already associated with an element of this collection");
    m_Col.push_back(std::move(record));
}

std::ptrdiff_t colRegistry::IndexOf(const std::string& key) const {
    const auto it = std::find_if(m_Col.begin(), m_Col.end(),
                                 [&](const clsRegKeyData& r) { return EqualsIgnoringCase(r.Key, key); });
    return it == m_Col.end() ? -1 : it - m_Col.begin();
}

const clsRegKeyData& colRegistry::Item(const ValueRequest& request) const {
    if (const auto* name = std::get_if<std::string>(&request)) {
        const auto i = IndexOf(*name);
        if (i < 0) throw AppError(NotFound, Source, "Name not Found in Current Key");
        return m_Col[static_cast<std::size_t>(i)];
    }
    const int position = std::get<int>(request);
    if (position < 1 || position > Count()) throw AppError(NotFound, Source, "Invalid Index");
    return m_Col[static_cast<std::size_t>(position - 1)];
}

void colRegistry::Remove(const ValueRequest& request) {
    std::ptrdiff_t i = -1;
    if (const auto* name = std::get_if<std::string>(&request)) {
        i = IndexOf(*name);
        if (i < 0) throw AppError(5, "Quorlin", "Invalid procedure call or argument");
    } else {
        const int position = std::get<int>(request);
        if (position < 1 || position > Count())
            throw RuntimeError::Make(RuntimeError::SubscriptOutOfRange);
        i = position - 1;
    }
    m_Col.erase(m_Col.begin() + i);
}

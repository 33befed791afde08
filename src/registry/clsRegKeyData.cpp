#include "registry/clsRegKeyData.h"

#include <algorithm>
#include <limits>

#include "platform/AppError.h"
#include "platform/Registry.h"
#include "registry/CountOccurrences.h"

namespace {
bool IsTextType(std::int16_t type) {
    return type == Reg::Sz || type == Reg::ExpandSz || type == Reg::MultiSz;
}
}  // namespace

std::int32_t clsRegKeyData::GetDataLong() const {
    return m_dataType == Reg::Dword ? m_longValue : 0;
}

std::string clsRegKeyData::GetDataStr() const {
    return IsTextType(m_dataType) ? m_stringValue : std::string();
}

void clsRegKeyData::GetDataMultiStr(std::vector<std::string>& texts) const {
    if (m_dataType != Reg::MultiSz) return;
    const std::string s = GetDataStr();
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw RuntimeError::Make(RuntimeError::Overflow);
    std::string part;
    std::size_t k = 0;
    for (char c : s) {
        if (c != '\0') {
            part += c;
            continue;
        }
        if (part.empty()) return;  // an empty text ends the list
        if (k >= texts.size()) throw RuntimeError::Make(RuntimeError::SubscriptOutOfRange);
        texts[k++] = part;
        part.clear();
    }
}

std::int16_t clsRegKeyData::GetMultiStringCount() const {
    if (m_dataType != Reg::MultiSz) return 0;
    return static_cast<std::int16_t>(CountOccurrences(GetDataStr(), std::string(1, '\0')) - 1);
}

void clsRegKeyData::SetData(const RegBytes& bytes) {
    if (bytes.size() > m_DataBytes.size()) throw RuntimeError::Make(RuntimeError::SubscriptOutOfRange);
    std::copy(bytes.begin(), bytes.end(), m_DataBytes.begin());
}

#include "platform/portable/FixedEnvironment.h"

#include <algorithm>
#include <cstring>

#include "platform/IgnoringCase.h"

const std::string* FixedEnvironment::Find(const std::string& name) const {
    const auto it = std::find_if(m_variables.begin(), m_variables.end(), [&](const auto& var) {
        return EqualsIgnoringCase(var.first, name);
    });
    return it == m_variables.end() ? nullptr : &it->second;
}

std::uint32_t FixedEnvironment::ExpandVariables(const std::string& source, char* buf,
                                                         std::uint32_t size) {
    // The text ends at its first NUL, as for the Windows call.
    const std::string src = source.substr(0, source.find('\0'));
    std::string out;
    for (std::size_t i = 0; i < src.size();) {
        const std::size_t close = src[i] == '%' ? src.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += src[i++];
            continue;
        }
        // "%NAME%" becomes the value; an unknown name is kept with both percent signs.
        const std::string* value = Find(src.substr(i + 1, close - i - 1));
        out += value ? *value : src.substr(i, close - i + 1);
        i = close + 1;
    }
    const auto needed = static_cast<std::uint32_t>(out.size() + 1);
    if (buf && size >= needed) std::memcpy(buf, out.c_str(), needed);
    return needed;
}

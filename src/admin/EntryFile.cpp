#include "admin/EntryFile.h"

#include <cstdint>
#include <optional>

#include "store/EntryStore.h"
#include "store/PolicyList.h"

namespace {

void AppendJsonText(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A JSON reader for the one shape the file has; it stops at the first fault.
class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    std::string fault;

    void Blanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' ||
                m_text[m_at] == '\r'))
            ++m_at;
    }
    bool AtEnd() { Blanks(); return m_at == m_text.size(); }
    bool Take(char c) {
        Blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    char Next() { Blanks(); return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool Fail(const std::string& what) {
        if (fault.empty()) fault = what + " at byte " + std::to_string(m_at + 1);
        return false;
    }

    std::optional<std::string> Text() {
        if (!Take('"')) return Fail("a text in quotes expected"), std::nullopt;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a text"), std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) break;
            const char e = m_text[m_at++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': if (!Escape(out)) return std::nullopt; break;
                default: return Fail("an unknown escape in a text"), std::nullopt;
            }
        }
        return Fail("a text without its closing quote"), std::nullopt;
    }

    // Any other value, passed over: a member this file does not use.
    bool SkipValue(int depth = 0) {
        if (depth > 64) return Fail("values nested too deep");
        const char c = Next();
        if (c == '"') return Text().has_value();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            Take(c);
            if (Take(close)) return true;
            do {
                if (c == '{' && (!Text() || !Take(':'))) return Fail("a member name expected");
                if (!SkipValue(depth + 1)) return false;
            } while (Take(','));
            return Take(close) || Fail("a ',' or a closing bracket expected");
        }
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::string_view("+-.0123456789eEtruefalsn")
                                               .find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
        const std::string word = m_text.substr(start, m_at - start);
        const bool literal = word == "true" || word == "false" || word == "null";
        if (word.empty() || (!literal && word.find_first_of("aelnrstu") != std::string::npos))
            return Fail("a value expected");
        return true;
    }

private:
    std::optional<std::uint32_t> Hex4() {
        if (m_at + 4 > m_text.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_at++];
            value <<= 4;
            if (h >= '0' && h <= '9') value |= h - '0';
            else if (h >= 'a' && h <= 'f') value |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') value |= h - 'A' + 10;
            else return std::nullopt;
        }
        return value;
    }
    bool Escape(std::string& out) {
        std::optional<std::uint32_t> unit = Hex4();
        if (!unit) return Fail("a \\u escape without four hex digits");
        std::uint32_t code = *unit;
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a lone surrogate escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (m_at + 2 > m_text.size() || m_text[m_at] != '\\' || m_text[m_at + 1] != 'u')
                return Fail("a lone surrogate escape");
            m_at += 2;
            const std::optional<std::uint32_t> low = Hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return Fail("a lone surrogate escape");
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        }
        if (code == 0) return Fail("a NUL in a text");
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF. Returns the byte
// offset of the first fault, or none.
std::optional<std::size_t> Utf8Fault(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        if (b < 0x80) { ++i; continue; }
        if (b >= 0xC2 && b <= 0xDF) { extra = 1; code = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) { extra = 2; code = b & 0x0F; }
        else if (b >= 0xF0 && b <= 0xF4) { extra = 3; code = b & 0x07; }
        else return i;
        if (i + extra >= text.size()) return i;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            code = (code << 6) | (c & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return i;
        i += extra + 1;
    }
    return std::nullopt;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string EntriesAsJson(const std::vector<ListedEntry>& entries) {
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListedEntry& e = entries[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"source\": ";
        AppendJsonText(out, e.policy ? "policy" : "local");
        out += ", \"index\": " + std::to_string(e.index) + ", \"description\": ";
        AppendJsonText(out, e.texts.description);
        out += ", \"path\": ";
        AppendJsonText(out, e.texts.path);
        out += "}";
    }
    out += entries.empty() ? "]\n" : "\n]\n";
    return out;
}

EntryFileRead ReadEntryFile(const std::string& bytes) {
    std::string text = bytes;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (const auto at = Utf8Fault(text))
        return {{}, "the file is not UTF-8 text (byte " + std::to_string(*at + 1) + ")"};

    Reader reader(text);
    EntryFileRead read;
    const auto failed = [&](const std::string& what) {
        read.records.clear();
        read.fault = what.empty() ? reader.fault : what;
        return read;
    };
    if (!reader.Take('[')) return failed("the file is not a JSON array of entries");
    if (!reader.Take(']')) {
        do {
            const std::string record = "record " + std::to_string(read.records.size() + 1);
            if (!reader.Take('{')) return failed(record + " is not an object");
            std::optional<std::string> description, path;
            bool policy = false;
            if (!reader.Take('}')) {
                do {
                    const std::optional<std::string> name = reader.Text();
                    if (!name || !reader.Take(':')) return failed(record + ": a member name expected");
                    std::optional<std::string>* slot = *name == "description" ? &description
                                                       : *name == "path"      ? &path
                                                                              : nullptr;
                    if (slot || *name == "source") {
                        if (reader.Next() != '"')
                            return failed(record + ": \"" + *name + "\" is not a text");
                        const std::optional<std::string> value = reader.Text();
                        if (!value) return failed(record + ": " + reader.fault);
                        if (slot) *slot = value;
                        else policy = *value == "policy";
                    } else if (!reader.SkipValue()) {
                        return failed(record + ": " + reader.fault);
                    }
                } while (reader.Take(','));
                if (!reader.Take('}')) return failed(record + ": a ',' or '}' expected");
            }
            if (policy) return failed(record + " is a policy entry, which Group Policy sets");
            if (!description) return failed(record + " has no \"description\"");
            if (!path) return failed(record + " has no \"path\"");
            if (Blank(*path)) return failed(record + " has a blank \"path\"");
            if (description->find('\0') != std::string::npos ||
                path->find('\0') != std::string::npos)
                return failed(record + " holds a NUL character");
            if (!FitsOneLine(*description, *path))
                return failed(record + " is longer than an entry may be (" +
                              std::to_string(MaxLineLength) + " characters with its description)");
            if (read.records.size() >= static_cast<std::size_t>(MaxEntries))
                return failed("the file holds more than " + std::to_string(MaxEntries) +
                              " entries");
            read.records.emplace_back(std::move(*description), std::move(*path));
        } while (reader.Take(','));
        if (!reader.Take(']')) return failed("a ',' or ']' expected after record " +
                                             std::to_string(read.records.size()));
    }
    if (!reader.AtEnd()) return failed("text after the array's end");
    return read;
}

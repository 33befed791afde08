// Wine's own reg.exe, run as a child process: the tests set up and read back the registry
// through a tool we did not write, so a fault in our registry code cannot hide itself.
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct RegValue {
    std::string type;  // as reg.exe names it: REG_SZ, REG_EXPAND_SZ, REG_DWORD, ...
    std::string data;  // as reg.exe prints it (a REG_DWORD as 0x...)

    bool operator==(const RegValue&) const = default;
};

// One key and everything below it, as `reg query KEY /s` lists it.
struct RegTree {
    bool found = false;
    // Sub-key path relative to the queried key ("" for the key itself, "FilePaths\mdb0"),
    // to its values by name; every key found is here, with or without values.
    std::map<std::string, std::map<std::string, RegValue>> keys;

    bool operator==(const RegTree&) const = default;
};

// Readable failure messages.
inline void PrintTo(const RegValue& v, std::ostream* os) {
    *os << v.type << " \"" << v.data << "\"";
}
inline void PrintTo(const RegTree& t, std::ostream* os) {
    if (!t.found) *os << "(no key)";
    for (const auto& [key, values] : t.keys) {
        *os << "\n  [" << key << "]";
        for (const auto& [name, v] : values) {
            *os << " " << name << "=";
            PrintTo(v, os);
        }
    }
}

namespace RegTool {
// A fast machine's limit for one reg.exe run (support/TestTime.h stretches it).
constexpr unsigned long kRunTimeoutMs = 10000;

// Runs `reg.exe` with the given arguments (quoted here); returns its exit code.
// The program is 32-bit, so on 64-bit Windows it sees the registry's 32-bit view
// (HKLM\SOFTWARE\Torvane is stored at HKLM\SOFTWARE\WOW6432Node\Torvane): every call reads
// and writes that view (/reg:32) unless its arguments name a view themselves (/reg:64).
// On 32-bit Windows there is only the one view.
int Run(const std::vector<std::string>& args, std::string* output = nullptr,
        unsigned long timeoutMs = kRunTimeoutMs);

// `reg add KEY /v NAME /t TYPE /d DATA /f`; a failure fails the current test.
void Add(const std::string& key, const std::string& name, const std::string& type,
         const std::string& data);

// `reg delete KEY /f`; a missing key is fine. Its time limit grows with the keys below KEY.
void Delete(const std::string& key);

RegTree Query(const std::string& key);
}  // namespace RegTool

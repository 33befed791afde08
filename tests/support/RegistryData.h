// Seeds and reads the in-memory registry through the ordinary registry calls, as another
// tool would, for tests of the code that stores the entry list.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/portable/MemoryRegistry.h"

struct FoundValue {
    std::uint32_t type;
    std::string data;  // the bytes as stored
    bool operator==(const FoundValue&) const = default;
};

// A seeding or reading step that fails would make the test check the wrong thing: it throws.
inline void Check(long status, const std::string& what) {
    if (status != 0) throw std::runtime_error(what + " failed with " + std::to_string(status));
}

inline RegKey OpenOrCreate(IRegistry& reg, const std::string& path) {
    RegKey key = 0;
    std::uint32_t disposition = 0;
    if (reg.CreateKeyEx(Reg::LocalMachine, path, "", 0, Reg::KeyAllAccess, key,
                        disposition) != 0)
        throw std::runtime_error("cannot create " + path);
    return key;
}

inline void MakeKey(IRegistry& reg, const std::string& path) {
    Check(reg.CloseKey(OpenOrCreate(reg, path)), "closing " + path);
}

inline void PutValue(IRegistry& reg, const std::string& path, const std::string& name,
                     std::uint32_t type, const std::string& data) {
    const RegKey key = OpenOrCreate(reg, path);
    Check(reg.SetValueEx(key, name, type, reinterpret_cast<const std::uint8_t*>(data.data()),
                         static_cast<std::uint32_t>(data.size())),
          "writing " + name);
    Check(reg.CloseKey(key), "closing " + path);
}

inline void PutText(IRegistry& reg, const std::string& path, const std::string& name,
                    const std::string& text) {
    PutValue(reg, path, name, Reg::Sz, text + '\0');
}

inline void PutDword(IRegistry& reg, const std::string& path, const std::string& name,
                     std::uint32_t number) {
    PutValue(reg, path, name, Reg::Dword,
             std::string(reinterpret_cast<const char*>(&number), sizeof number));
}

inline void RemoveValue(IRegistry& reg, const std::string& path, const std::string& name) {
    const RegKey key = OpenOrCreate(reg, path);
    Check(reg.DeleteValue(key, name), "removing " + name);
    Check(reg.CloseKey(key), "closing " + path);
}

inline std::optional<FoundValue> ReadValue(IRegistry& reg, const std::string& path,
                                            const std::string& name) {
    RegKey key = 0;
    if (reg.OpenKeyEx(Reg::LocalMachine, path, Reg::KeyRead, key) != 0)
        return std::nullopt;
    std::uint32_t type = 0, size = 0;
    std::optional<FoundValue> result;
    if (reg.QueryValueEx(key, name, &type, nullptr, &size) == 0) {
        std::string data(size, '\0');
        Check(reg.QueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(data.data()), &size),
              "reading " + name);
        data.resize(size);
        result = FoundValue{type, data};
    }
    Check(reg.CloseKey(key), "closing " + path);
    return result;
}

// A text value as the program reads it: the data without its terminating NUL.
inline std::optional<std::string> ReadText(IRegistry& reg, const std::string& path,
                                           const std::string& name) {
    auto value = ReadValue(reg, path, name);
    if (!value) return std::nullopt;
    std::string text = value->data;
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

inline bool KeyExists(IRegistry& reg, const std::string& path) {
    RegKey key = 0;
    if (reg.OpenKeyEx(Reg::LocalMachine, path, Reg::KeyRead, key) != 0) return false;
    Check(reg.CloseKey(key), "closing " + path);
    return true;
}

inline std::vector<std::string> SubKeyNames(IRegistry& reg, const std::string& path) {
    std::vector<std::string> names;
    RegKey key = 0;
    if (reg.OpenKeyEx(Reg::LocalMachine, path, Reg::KeyRead, key) != 0) return names;
    for (std::uint32_t i = 0;; ++i) {
        char name[256];
        std::uint32_t length = sizeof name;
        if (reg.EnumKeyEx(key, i, name, length, nullptr) != 0) break;
        names.emplace_back(name, length);
    }
    Check(reg.CloseKey(key), "closing " + path);
    return names;
}

inline std::vector<std::string> ValueNamesOf(IRegistry& reg, const std::string& path) {
    std::vector<std::string> names;
    RegKey key = 0;
    if (reg.OpenKeyEx(Reg::LocalMachine, path, Reg::KeyRead, key) != 0) return names;
    for (std::uint32_t i = 0;; ++i) {
        char name[256];
        std::uint32_t length = sizeof name, type = 0, dataLength = 0;
        if (reg.EnumValue(key, i, name, length, type, nullptr, dataLength) != 0) break;
        names.emplace_back(name, length);
    }
    Check(reg.CloseKey(key), "closing " + path);
    return names;
}

// Writes a store of the given entries (description, path), with the count as decimal text.
inline void SeedStore(IRegistry& reg, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string root = "SOFTWARE\\Torvane";
    PutText(reg, root + "\\AppInfo", "AppName", "Quorlin Utility");
    PutText(reg, root + "\\AppInfo", "mdbCount", std::to_string(entries.size()));
    MakeKey(reg, root + "\\FilePaths");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string key = root + "\\FilePaths\\mdb" + std::to_string(i);
        PutText(reg, key, "Name", entries[i].second);
        PutText(reg, key, "Desc", entries[i].first);
    }
}

// The store's entries (description, path) as another tool sees them, following mdbCount; a
// missing value reads as "<missing>".
inline std::vector<std::pair<std::string, std::string>> StoredEntries(IRegistry& reg) {
    const std::string root = "SOFTWARE\\Torvane";
    std::vector<std::pair<std::string, std::string>> entries;
    const int count = std::stoi(ReadText(reg, root + "\\AppInfo", "mdbCount").value());
    for (int i = 0; i < count; ++i) {
        const std::string key = root + "\\FilePaths\\mdb" + std::to_string(i);
        entries.emplace_back(ReadText(reg, key, "Desc").value_or("<missing>"),
                             ReadText(reg, key, "Name").value_or("<missing>"));
    }
    return entries;
}

// Every key and value below SOFTWARE\Torvane, one line each, to compare before and after.
inline std::string Dump(IRegistry& reg, const std::string& path = "SOFTWARE\\Torvane") {
    if (!KeyExists(reg, path)) return "(no " + path + ")";
    std::string dump = "[" + path + "]\n";
    for (const std::string& name : ValueNamesOf(reg, path))
        dump += name + "=" + ReadText(reg, path, name).value_or("?") + "\n";
    for (const std::string& sub : SubKeyNames(reg, path)) dump += Dump(reg, path + "\\" + sub);
    return dump;
}

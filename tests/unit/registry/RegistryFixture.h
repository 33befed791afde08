// A key object over the in-memory registry, with a message box that records what it shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "registry/CRegistry.h"

using namespace std::string_literals;

// Remembers every value write, and every open and create with the rights it asked for,
// exactly as the key object made them.
class SpyRegistry : public MemoryRegistry {
public:
    struct Write {
        std::string name;
        std::uint32_t type;
        std::string data;
    };
    struct Open {
        std::string call;  // "open" or "create"
        std::string path;
        std::uint32_t access;
        std::string keyClass;
        bool operator==(const Open&) const = default;
    };
    std::vector<Write> writes;
    std::vector<Open> opens;

    long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                   RegKey& result) override {
        opens.push_back({"open", subKey, samDesired, ""});
        return MemoryRegistry::OpenKeyEx(key, subKey, samDesired, result);
    }
    long CreateKeyEx(RegKey key, const std::string& subKey, const std::string& keyClass,
                     std::uint32_t options, std::uint32_t samDesired, RegKey& result,
                     std::uint32_t& disposition) override {
        opens.push_back({"create", subKey, samDesired, keyClass});
        return MemoryRegistry::CreateKeyEx(key, subKey, keyClass, options, samDesired, result,
                                           disposition);
    }

    long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                    const std::uint8_t* data, std::uint32_t size) override {
        writes.push_back({valueName, type, std::string(data, data + size)});
        return MemoryRegistry::SetValueEx(key, valueName, type, data, size);
    }
};

inline std::string Dword(std::uint32_t n) {
    return std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24)};
}

class RegistryFixture : public testing::Test {
protected:
    static constexpr RegKey HKLM = Reg::LocalMachine;

    void Put(const std::string& path, const std::string& name, std::uint32_t type,
             const std::string& data) {
        registry.PutValue(HKLM, path, name, type, data);
    }
    void Load(const std::string& path) {
        reg.SetAutoCreate(false);
        reg.SetKey(path);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown()) texts.push_back(box.text);
        return texts;
    }
    std::string Stored(const std::string& path, const std::string& name) const {
        const auto v = registry.Value(HKLM, path, name);
        return v ? std::string(v->data.begin(), v->data.end()) : "<missing>";
    }

    SpyRegistry registry;
    ScriptedMessageBox boxes;
    FixedEnvironment environment{{{"QUORLIN_HOME", "C:\\Quorlin"}}};
    CRegistry reg{registry, boxes, environment};
};

// Runs f and gives the AppError it raised.
template <class F>
AppError RaisedBy(F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was raised";
    return AppError(0, "", "");
}

// A key object over the in-memory registry, which records the calls made to it, with a message
// box that records what it shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "registry/CRegistry.h"
#include "support/RecordingRegistry.h"

using namespace std::string_literals;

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
    // The value writes the key object made, as it made them.
    std::vector<RecordingRegistry::Call> Writes() const { return registry.CallsOf({RegOp::SetValue}); }
    std::string Stored(const std::string& path, const std::string& name) const {
        const auto v = registry.Value(HKLM, path, name);
        return v ? std::string(v->data.begin(), v->data.end()) : "<missing>";
    }

    RecordingRegistry registry;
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

// The in-memory registry, noting every call made to it in order, for tests of which calls the
// program makes and with what. A test can also act just before a call of a given kind (throw,
// start another change beside it) and change what the key's figures say.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/portable/MemoryRegistry.h"

class RecordingRegistry : public MemoryRegistry {
public:
    struct Call {
        RegOp op;
        std::string name = {};      // the sub-key's path, or the value's name
        std::uint32_t access = 0;   // the rights an open or a create asked for
        std::string keyClass = {};  // the class a create gave
        std::uint32_t type = 0;     // the type a write gave
        std::string data = {};      // the bytes a write handed over
        bool operator==(const Call&) const = default;

        friend void PrintTo(const Call& c, std::ostream* os) {
            // In the order of RegOp.
            static constexpr const char* Names[] = {"open",    "create", "close",  "info",
                                                    "enumvalue", "enumkey", "set", "delkey",
                                                    "delvalue", "query"};
            *os << Names[static_cast<int>(c.op)] << " \"" << c.name << "\" access 0x" << std::hex
                << c.access << std::dec << " class \"" << c.keyClass << "\" type " << c.type
                << " data \"" << c.data << "\"";
        }
    };
    // Every call since the registry was made or this was last cleared.
    std::vector<Call> calls;
    // Changes the figures of a key that QueryInfoKey could report on.
    std::function<void(RegKeyInfo&)> adjustInfo;

    int Count(RegOp op) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [op](const Call& c) { return c.op == op; }));
    }
    // The calls of these kinds, in order.
    std::vector<Call> CallsOf(std::initializer_list<RegOp> ops) const {
        std::vector<Call> of;
        for (const Call& c : calls)
            if (std::find(ops.begin(), ops.end(), c.op) != ops.end()) of.push_back(c);
        return of;
    }
    // Runs (and forgets) act at the next call of op, before the registry answers it.
    void Before(RegOp op, std::function<void()> act) { m_before[op] = std::move(act); }

    long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                   RegKey& result) override {
        Note({RegOp::Open, subKey, samDesired});
        return MemoryRegistry::OpenKeyEx(key, subKey, samDesired, result);
    }
    long CreateKeyEx(RegKey key, const std::string& subKey, const std::string& keyClass,
                     std::uint32_t options, std::uint32_t samDesired, RegKey& result,
                     std::uint32_t& disposition) override {
        Note({RegOp::Create, subKey, samDesired, keyClass});
        return MemoryRegistry::CreateKeyEx(key, subKey, keyClass, options, samDesired, result,
                                           disposition);
    }
    long CloseKey(RegKey key) override {
        Note({RegOp::Close});
        return MemoryRegistry::CloseKey(key);
    }
    long QueryInfoKey(RegKey key, RegKeyInfo& info) override {
        Note({RegOp::QueryInfo});
        const long rc = MemoryRegistry::QueryInfoKey(key, info);
        if (rc == Reg::Success && adjustInfo) adjustInfo(info);
        return rc;
    }
    long EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataLen) override {
        Note({RegOp::EnumValue});
        return MemoryRegistry::EnumValue(key, index, name, nameLen, type, data, dataLen);
    }
    long EnumKeyEx(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint64_t* lastWriteTime) override {
        Note({RegOp::EnumKey});
        return MemoryRegistry::EnumKeyEx(key, index, name, nameLen, lastWriteTime);
    }
    long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                    const std::uint8_t* data, std::uint32_t size) override {
        Note({RegOp::SetValue, valueName, 0, "", type, std::string(data, data + size)});
        return MemoryRegistry::SetValueEx(key, valueName, type, data, size);
    }
    long DeleteKey(RegKey key, const std::string& subKey) override {
        Note({RegOp::DeleteKey, subKey});
        return MemoryRegistry::DeleteKey(key, subKey);
    }
    long DeleteValue(RegKey key, const std::string& valueName) override {
        Note({RegOp::DeleteValue, valueName});
        return MemoryRegistry::DeleteValue(key, valueName);
    }
    long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                      std::uint8_t* data, std::uint32_t* size) override {
        Note({RegOp::QueryValue, valueName});
        return MemoryRegistry::QueryValueEx(key, valueName, type, data, size);
    }

private:
    // The act waiting for this kind runs first: what it throws leaves the call unmade and
    // unrecorded, as if it had never been reached.
    void Note(Call call) {
        if (const auto waiting = m_before.find(call.op); waiting != m_before.end()) {
            const auto act = std::move(waiting->second);
            m_before.erase(waiting);
            act();
        }
        calls.push_back(std::move(call));
    }

    std::map<RegOp, std::function<void()>> m_before;
};

// Counts the registry calls made through it, by kind, and passes each to the real registry.
#pragma once
#include <array>
#include <cstdio>
#include <numeric>
#include <string>

#include "platform/Registry.h"

class CountingRegistry : public IRegistry {
public:
    enum Call { OpenCall, CreateCall, CloseCall, InfoCall, EnumValueCall, EnumKeyCall, SetCall, DeleteKeyCall, DeleteValueCall, QueryCall, Kinds };
    static constexpr const char* Names[Kinds] = {"open", "create", "close", "info", "enumvalue",
                                                 "enumkey", "set", "delkey", "delvalue", "query"};

    explicit CountingRegistry(IRegistry& real) : m_real(real) {}

    void Reset() { counts.fill(0); }
    long Total() const { return std::accumulate(counts.begin(), counts.end(), 0L); }
    // "open 3, close 3, ..." for the kinds that were called.
    std::string Summary() const {
        std::string s;
        for (int k = 0; k < Kinds; ++k) {
            if (!counts[k]) continue;
            if (!s.empty()) s += ", ";
            s += std::string(Names[k]) + " " + std::to_string(counts[k]);
        }
        return s;
    }

    long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                   RegKey& result) override {
        ++counts[OpenCall];
        return m_real.OpenKeyEx(key, subKey, samDesired, result);
    }
    long CreateKeyEx(RegKey key, const std::string& subKey, const std::string& keyClass,
                     std::uint32_t options, std::uint32_t samDesired, RegKey& result,
                     std::uint32_t& disposition) override {
        ++counts[CreateCall];
        return m_real.CreateKeyEx(key, subKey, keyClass, options, samDesired, result, disposition);
    }
    long CloseKey(RegKey key) override {
        ++counts[CloseCall];
        return m_real.CloseKey(key);
    }
    long QueryInfoKey(RegKey key, RegKeyInfo& info) override {
        ++counts[InfoCall];
        return m_real.QueryInfoKey(key, info);
    }
    long EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataLen) override {
        ++counts[EnumValueCall];
        return m_real.EnumValue(key, index, name, nameLen, type, data, dataLen);
    }
    long EnumKeyEx(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint64_t* lastWriteTime) override {
        ++counts[EnumKeyCall];
        return m_real.EnumKeyEx(key, index, name, nameLen, lastWriteTime);
    }
    long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                    const std::uint8_t* data, std::uint32_t size) override {
        ++counts[SetCall];
        return m_real.SetValueEx(key, valueName, type, data, size);
    }
    long DeleteKey(RegKey key, const std::string& subKey) override {
        ++counts[DeleteKeyCall];
        return m_real.DeleteKey(key, subKey);
    }
    long DeleteValue(RegKey key, const std::string& valueName) override {
        ++counts[DeleteValueCall];
        return m_real.DeleteValue(key, valueName);
    }
    long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                      std::uint8_t* data, std::uint32_t* size) override {
        ++counts[QueryCall];
        return m_real.QueryValueEx(key, valueName, type, data, size);
    }
    std::uint64_t Now() override { return m_real.Now(); }

    std::array<long, Kinds> counts{};

private:
    IRegistry& m_real;
};

// A registry stand-in that tells of its changes, for the watch stand-in (MemoryKeyWatch): it
// passes every call on to the registry it wraps and, after each change that succeeded, names
// the key whose contents changed to its listeners: the key of a value written or deleted, and
// the parent of a key created or deleted (each key a creation adds, the ones above it too),
// and whether the change was one of sub-keys (their names) rather than of values.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Registry.h"

// A key as its root and its path's parts, letters in upper case, so that names compare
// without regard to letter case.
using RegPath = std::vector<std::string>;

class NotifyingRegistry : public IRegistry {
public:
    using Listener = std::function<void(const RegPath& changed, bool subKeys)>;

    explicit NotifyingRegistry(IRegistry& inner) : m_inner(inner) {}

    static RegPath PathOf(RegKey root, const std::string& subKey);
    // Listeners stay for the registry's life; a listener with an id given before replaces it.
    void Listen(const void* id, Listener listener) { m_listeners[id] = std::move(listener); }
    void StopListening(const void* id) { m_listeners.erase(id); }
    // Whether the key exists, looked up in the wrapped registry.
    bool Exists(const RegPath& path);

    [[nodiscard]] long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                                 RegKey& result) override;
    [[nodiscard]] long CreateKeyEx(RegKey key, const std::string& subKey,
                                   const std::string& keyClass, std::uint32_t options,
                                   std::uint32_t samDesired, RegKey& result,
                                   std::uint32_t& disposition) override;
    [[nodiscard]] long CloseKey(RegKey key) override;
    [[nodiscard]] long QueryInfoKey(RegKey key, RegKeyInfo& info) override {
        return m_inner.QueryInfoKey(key, info);
    }
    [[nodiscard]] long EnumValue(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint32_t& type, std::uint8_t* data,
                                 std::uint32_t& dataLen) override {
        return m_inner.EnumValue(key, index, name, nameLen, type, data, dataLen);
    }
    [[nodiscard]] long EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint64_t* lastWriteTime) override {
        return m_inner.EnumKeyEx(key, index, name, nameLen, lastWriteTime);
    }
    [[nodiscard]] long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) override;
    [[nodiscard]] long DeleteKey(RegKey key, const std::string& subKey) override;
    [[nodiscard]] long DeleteValue(RegKey key, const std::string& valueName) override;
    [[nodiscard]] long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) override {
        return m_inner.QueryValueEx(key, valueName, type, data, size);
    }
    [[nodiscard]] std::uint64_t Now() override { return m_inner.Now(); }

private:
    RegPath PathOfHandle(RegKey key, const std::string& subKey) const;
    void Tell(const RegPath& changed, bool subKeys);

    IRegistry& m_inner;
    std::map<RegKey, RegPath> m_handles;  // the keys of the handles open now
    std::map<const void*, Listener> m_listeners;
};

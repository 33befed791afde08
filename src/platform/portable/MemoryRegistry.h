// An in-memory registry for tests and for systems without one. It answers the registry calls
// as Windows does in everything the program relies on: keys under the predefined roots,
// addressed by "\"-separated paths and named without regard to letter case; values and
// sub-keys enumerated in creation order; the rights a handle was opened with are enforced.
// A string value written without its terminating NUL gets one, as the Windows calls add it
// when the byte after the data is a NUL (as it is after any std::string).
// Tests can also make a given call fail and deny write access below a key. Keys are stamped
// with their last write from a clock that moves only when the test moves it, so that a test
// can write a key twice within one tick.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

enum class RegOp { Open, Create, Close, QueryInfo, EnumValue, EnumKey, SetValue, DeleteKey, DeleteValue, QueryValue };

struct StoredValue {
    std::uint32_t type = Reg::None;
    std::vector<std::uint8_t> data;
};

class MemoryRegistry : public IRegistry {
public:
    MemoryRegistry();
    ~MemoryRegistry() override;

    [[nodiscard]] long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                                 RegKey& result) override;
    [[nodiscard]] long CreateKeyEx(RegKey key, const std::string& subKey,
                                   const std::string& keyClass, std::uint32_t options,
                                   std::uint32_t samDesired, RegKey& result,
                                   std::uint32_t& disposition) override;
    [[nodiscard]] long CloseKey(RegKey key) override;
    [[nodiscard]] long QueryInfoKey(RegKey key, RegKeyInfo& info) override;
    [[nodiscard]] long EnumValue(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint32_t& type, std::uint8_t* data,
                                 std::uint32_t& dataLen) override;
    [[nodiscard]] long EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                                 std::uint32_t& nameLen, std::uint64_t* lastWriteTime) override;
    [[nodiscard]] long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                                  const std::uint8_t* data, std::uint32_t size) override;
    [[nodiscard]] long DeleteKey(RegKey key, const std::string& subKey) override;
    [[nodiscard]] long DeleteValue(RegKey key, const std::string& valueName) override;
    [[nodiscard]] long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                                    std::uint8_t* data, std::uint32_t* size) override;
    [[nodiscard]] std::uint64_t Now() override;

    // The nth call of op from now on (1: the next one) fails with code and does nothing else.
    void FailCall(RegOp op, int nth, long code);
    // As for a user without write rights on root\path: opening or creating a key at or below it
    // with any write right, creating a key there, and writing or deleting there fail with 5.
    void DenyWriteBelow(RegKey root, const std::string& path);

    // Conveniences for tests. Paths are relative to a predefined root.
    // Stores a value as SetValueEx would, creating the key and every key above it.
    void PutValue(RegKey root, const std::string& path, const std::string& name,
                  std::uint32_t type, const std::vector<std::uint8_t>& data);
    void PutValue(RegKey root, const std::string& path, const std::string& name,
                  std::uint32_t type, const std::string& data);
    bool KeyExists(RegKey root, const std::string& path) const;
    // Names in enumeration order; empty for a missing key.
    std::vector<std::string> SubKeys(RegKey root, const std::string& path) const;
    std::vector<std::string> ValueNames(RegKey root, const std::string& path) const;
    std::optional<StoredValue> Value(RegKey root, const std::string& path,
                                     const std::string& name) const;
    // Handles opened and not yet closed (the predefined roots are not counted).
    int OpenHandles() const;
    // Moves the clock that stamps writes on by this many 100-nanosecond units.
    void AdvanceClock(std::uint64_t hundredNanoseconds) { m_clock += hundredNanoseconds; }

private:
    struct Node;
    struct Handle {
        std::shared_ptr<Node> node;
        std::uint32_t access;
    };
    struct Fault {
        RegOp op;
        int remaining;
        long code;
    };
    struct Denial {
        RegKey root;
        std::vector<std::string> path;
    };

    std::optional<long> Injected(RegOp op);
    // The key behind a handle, or the status to return for it.
    long Resolve(RegKey key, std::uint32_t neededAccess, Handle*& handle);
    Node* Find(RegKey root, const std::string& path) const;
    // The existing key at path below from: 0, or 161 for a bad path, 2 for a missing key.
    static long Descend(std::shared_ptr<Node> from, const std::string& path,
                        std::shared_ptr<Node>& found);
    bool Denied(const Node& node) const;
    bool Denied(RegKey root, const std::vector<std::string>& path) const;
    RegKey NewHandle(std::shared_ptr<Node> node, std::uint32_t access);

    std::map<RegKey, Handle> m_roots;
    std::map<RegKey, Handle> m_handles;
    std::vector<Fault> m_faults;
    std::vector<Denial> m_denials;
    RegKey m_nextHandle = 0x100;
    std::uint64_t m_clock = 0x01DB000000000000ull;  // a FILETIME in 2025
};

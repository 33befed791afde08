// The program's one doorway to the registry. An object stands for one key, named by Root and
// the path Key below it. Setting Key loads the key's values into a cache; reads come from the
// cache, writes go to the registry at once. A key handle is held only while one operation
// runs, except after setting Root and after a failed load (the next operation closes it).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/MessageBox.h"
#include "platform/OwnedRegKey.h"
#include "platform/Registry.h"
#include "registry/DirectKey.h"
#include "registry/RegData.h"
#include "registry/ValueRequest.h"
#include "registry/colRegistry.h"

namespace RegistryError {
constexpr std::int32_t UnableToOpenKey = static_cast<std::int32_t>(0x80040201u);
constexpr std::int32_t LetNotAvailable = static_cast<std::int32_t>(0x80040207u);
constexpr std::int32_t NotMultiString = static_cast<std::int32_t>(0x80040209u);
}  // namespace RegistryError

class CRegistry {
public:
    // A key handle still held when the object ends is closed then.
    CRegistry(IRegistry& registry, IMessageBox& messageBox, IEnvironment& environment);
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Deletes one value of the current key and reloads the cache; false on any failure.
    [[nodiscard]] bool DeleteValue(const std::string& valueName);
    // The name of the cached value at a position from 1; outside the cache raises 1200.
    std::string GetName(int position) const;
    // A cached value as text (a REG_DWORD as signed decimal, other kinds as empty text). A
    // failed lookup is shown in a message box and gives empty text; nothing is raised.
    std::string GetValue(const ValueRequest& request) const;
    // Deletes the sub-key subKey of the current key with everything below it; never raises.
    void DeleteKey(const std::string& subKey);
    // Makes subKey (below the current key, unless it is the current key's path itself) the
    // current key and creates it; the cache is not reloaded. With a value name, also writes
    // that value. False when the key could not be created.
    [[nodiscard]] bool Create(const std::string& subKey);
    [[nodiscard]] bool Create(const std::string& subKey, const std::string& valueName,
                              const std::string& value = "");
    // Writes one value (named, or by its position in the cache) into the current key, then
    // reloads the cache, raising the reload's error. regType 0 chooses the type by the kind
    // of value: integers REG_DWORD; text REG_MULTI_SZ when it holds a NUL, else REG_EXPAND_SZ
    // when it holds "%", else REG_SZ; bytes REG_BINARY. False when nothing was written.
    [[nodiscard]] bool SetValue(const ValueRequest& valueName, const RegData& value,
                                std::int16_t regType = 0);
    std::string Default() const { return {}; }
    void SetDefault(const std::string& /*text*/) {}
    // One more than the number of values the last load enumerated; 0 before any load got
    // through the enumeration.
    std::int16_t ValueCount() const { return m_valueCount; }
    // The count is read only: always raises 0x80040207.
    [[noreturn]] void SetValueCount(std::int16_t count);
    bool AutoCreate() const { return m_autoCreate; }
    void SetAutoCreate(bool on) { m_autoCreate = on; }
    const std::string& Key() const { return m_key; }
    // Stores the path and loads the key; no error of the load reaches the caller.
    void SetKey(const std::string& path);
    RegKey Root() const { return m_root; }
    // Stores the root and opens the current key, leaving it open; errors are ignored.
    void SetRoot(RegKey root);
    // The rights a load asks for when AutoCreate is off.
    std::uint32_t Access() const { return m_access; }
    void SetAccess(std::uint32_t rights) { m_access = rights; }

    // Typed reads for the program's own code.
    // The texts of a REG_MULTI_SZ value into texts. A failed lookup leaves texts alone;
    // another type raises 0x80040209.
    void GetMultiStrValue(const ValueRequest& request, std::vector<std::string>& texts) const;
    // The number of a REG_DWORD value, else 0; a failed lookup raises.
    std::int32_t GetLongValue(const ValueRequest& request) const;
    // The text of a value of type 1, 2 or 7, nothing for other types; a failed lookup raises.
    std::optional<std::string> GetTextValue(const ValueRequest& request) const;
    // The text with environment variable references expanded; empty text on any failure.
    std::string GetExpandedValue(const ValueRequest& request) const;
    // The value's type number; a failed lookup is shown in a message box and gives 0.
    std::int16_t GetValueType(const ValueRequest& request) const;

    // The code of the registry call that made the last SetValue, Create or DeleteValue fail
    // (5 when the user may not change the key); 0 when none failed.
    long LastStatus() const { return m_lastStatus; }
    // Whether the last load got through, so that the cache describes the key Key names; a
    // failed load is dropped by SetKey and leaves the cache of the key loaded before.
    bool LastLoadSucceeded() const { return m_loaded; }
    // When the key the last load got through was last written (the registry's FILETIME); 0
    // when the registry did not say.
    std::uint64_t LastWriteTime() const { return m_lastWriteTime; }

    // For work that must not wait for a person (under a lock other programs wait on): while
    // messages are held, the boxes the object would show are kept, in order, and shown only by
    // ShowHeldMessages, which ends the hold.
    void HoldMessages() { m_holdingMessages = true; }
    void ShowHeldMessages();

    // The registry's clock now, as it would stamp a write (IRegistry::Now).
    std::uint64_t RegistryNow() { return m_registry.Now(); }
    // A sub-key's name and when it was last written.
    struct SubKeyTime {
        std::string name;
        std::uint64_t lastWriteTime;
    };
    // What QueryInfoKey tells of Root\path, opened with the load's rights; the cache and Key
    // are left alone. None when it could not be opened or asked.
    std::optional<RegKeyInfo> KeyInformation(const std::string& path);
    // The sub-keys of Root\path with their last-write times, opened with the load's rights;
    // the cache and Key are left alone. None when they could not all be listed, or when keys
    // came or went while they were.
    std::optional<std::vector<SubKeyTime>> SubKeyTimes(const std::string& path);
    // Root\path opened for a run of reads and writes past the cache (DirectKey.h).
    std::unique_ptr<DirectKey> OpenDirect(const std::string& path, std::uint32_t rights) {
        return std::make_unique<DirectKey>(m_registry, m_root, path, rights);
    }

private:
    // Removes Root\parent\sub and everything below it; 0 when deleted, -1 when sub could not
    // be opened, else the failure code of the step that failed.
    long DeleteKeyTree(const std::string& parent, const std::string& sub);
    bool CreateWithValue(const std::string& subKey, const std::optional<std::string>& valueName,
                         const std::string& value);
    // 1 created, 2 already existed, 0 failed (after a message box).
    std::int16_t CreateKey();
    bool OpenKey(std::uint32_t rights);
    void CloseKey();
    // Loads the current key's values into the cache; raises 0x80040201 on failure.
    void GetKeyInfo();
    // Room for one value's name and data, sized from the key's longest ones, for a whole load.
    struct ValueBuffers {
        ValueBuffers(std::uint32_t maxName, std::uint32_t maxData);
        std::uint32_t maxName, maxData;
        std::string name;
        RegBytes data;
    };
    // Reads value i of the open key and adds it to the cache; returns the read's status.
    long LoadValue(std::uint32_t i, ValueBuffers& buffers);
    // The same in two reads: the type and size first, then the value into room for that size.
    long LoadValueByParts(std::uint32_t i, std::uint32_t maxName, std::uint32_t maxData);
    // Caches a value as read: r is the read's status, size the data size it reported.
    void AddValue(long r, std::uint32_t type, std::string name, std::uint32_t nameLen,
                  const RegBytes& buffer, std::uint32_t size);
    long Track(long status);
    // A box with only OK, titled with the application's title when no title is given; kept
    // for later while messages are held.
    void ShowMessage(const std::string& text, const std::string& title = "") const;

    IRegistry& m_registry;
    IMessageBox& m_messageBox;
    IEnvironment& m_environment;

    RegKey m_root = Reg::LocalMachine;
    std::string m_key;
    bool m_autoCreate = true;
    std::uint32_t m_access = Reg::KeyReadWrite;
    std::int16_t m_valueCount = 0;
    OwnedRegKey m_hKey;  // the key the running operation has open, if any
    colRegistry m_Values;
    long m_lastStatus = 0;
    bool m_loaded = false;
    std::uint64_t m_lastWriteTime = 0;
    bool m_holdingMessages = false;
    struct HeldMessage {
        std::string text, title;
    };
    // Kept by the const reads too (GetValue): what they would show is no part of the cache.
    mutable std::vector<HeldMessage> m_heldMessages;
};

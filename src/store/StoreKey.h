// The store's way to the registry key object, for one store operation: it sets the modes every
// operation starts with, and turns the key object's load flag and status codes into outcomes
// the operations branch on and into the store's own errors, which it raises. It shows nothing
// itself; the key object still shows the messages it is made to show (a missing value read
// with GetValue, a key it cannot create).
#pragma once
#include <cstdint>
#include <string>

class CRegistry;

class StoreKey {
public:
    // Root HKEY_LOCAL_MACHINE, no automatic creation, and read rights for loads, so that users
    // who may not change the list still see it; the writes ask for their own rights.
    explicit StoreKey(CRegistry& reg);

    // How a load went: the key was loaded, is not there, may not be read by this user, or could
    // not be loaded for another reason.
    enum class Load { Loaded, Missing, Refused, Failed };
    // Makes the path the current key and loads it. A load that fails leaves the values of the
    // key loaded before in the cache, which must never be taken for this key's.
    Load Open(const std::string& path);
    // The same, for a key whose values a change is built from: StoreError::NotRead unless it
    // loaded.
    void OpenForChange(const std::string& path);

    // Writes into the current key; a refused write raises StoreError::NotSaved, so that
    // nothing after it can look like success.
    void Write(const std::string& name, const std::string& value);
    // Creates the sub-key of the current key, which becomes current; StoreError::NotSaved when
    // it cannot.
    void Create(const std::string& name);
    // Writes an entry's path and description into the current key. When the key was loaded and
    // the second write fails (or the first fails after writing), the key's old pair is put
    // back, so that no key pairs one entry's path with another entry's description.
    void WriteEntry(const std::string& path, const std::string& description);
    // Removes the sub-key of the current key with everything below it; reports nothing.
    void Remove(const std::string& name);
    // Asks for the rights a change needs on the next loads.
    void AskForChangeRights();

    // The cached text of a value of the current key, to copy: StoreError::NotRead for a value
    // the load did not cache or one that is not text, never empty text in its place.
    std::string StoredText(const std::string& name) const;
    // Whether the current key's cache holds the value, text or not.
    bool Has(const std::string& name) const;
    // The value as the list shows it (GetValue, with its message for a missing value).
    std::string ListTextOrMessage(const std::string& name) const;
    // The value as the list shows it without any message: a value the key lacks reads as
    // empty text, a number as its decimal text.
    std::string ListTextOrEmpty(const std::string& name) const;
    // How many values the last successful load found (0 until one succeeded).
    int ValueCount() const;
    // When the key the last successful load loaded was last written; 0 when unknown.
    std::uint64_t LastWriteTime() const;
    // The registry type of a value the current key's cache holds (Has is true for it).
    std::uint32_t Type(const std::string& name) const;

    [[noreturn]] static void RaiseNotRead();
    // StoreError::NotSaved, saying that changing the list needs administrator rights when the
    // registry refused for want of them.
    [[noreturn]] static void RaiseNotSaved(bool deniedRights);
    // StoreError::DeletedInPart, with the rights sentence as for NotSaved.
    [[noreturn]] static void RaiseDeletedInPart(bool deniedRights);

private:
    // NotSaved for the write that just failed.
    [[noreturn]] void RaiseNotSavedForLastWrite() const;

    CRegistry& m_reg;
};

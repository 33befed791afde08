// The write of an entry's two values into its key, the path first, with the put-back that keeps
// a key from ever pairing one entry's path with another entry's description. The same for a
// change through the key object and for the move of a Delete on keys held open.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// A value of an entry's key as it was before the write: not there, text of its type, or there
// but not text (which cannot be put back).
struct KeptValue {
    bool present = false;
    std::optional<std::string> text;
    std::uint32_t type = 0;  // 0: the type the key object chooses for the text
};

// An entry's texts to write, each of the text type given (0: the type the key object chooses).
struct EntryPair {
    std::string path;
    std::uint32_t pathType = 0;
    std::string description;
    std::uint32_t descriptionType = 0;
};

// What the write needs of a key. Each call gives the registry's status (0 when done), and may
// raise instead, having reached the key or not.
class EntryPairKey {
public:
    virtual ~EntryPairKey() = default;
    [[nodiscard]] virtual long WriteText(const std::string& name, const std::string& text,
                                         std::uint32_t type) = 0;
    [[nodiscard]] virtual long DeleteValue(const std::string& name) = 0;
};

// Writes the pair into the key: the path, then the description. A refused path leaves the key
// as it was; a refused description puts the old path back; a write that raises puts both old
// values back and the error goes on. Putting back is best effort, and a value not known
// (nullptr: the key could not be read) is not put back. The status of the refused write, or 0.
[[nodiscard]] long WriteEntryPair(EntryPairKey& key, const EntryPair& pair,
                                  const KeptValue* oldPath, const KeptValue* oldDescription);

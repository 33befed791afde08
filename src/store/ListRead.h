// The store's reads of the whole list through its registry key object, in full and again at
// the cost of what changed (EntryStore.h says what each gives). `reading` chooses whether a
// value an entry lacks is shown in the key object's box.
#pragma once
#include <cstdint>

#include "store/StoredList.h"

class CRegistry;

enum class ListReading { WithMessages, Silently };

[[nodiscard]] bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver);
StoredList ReadStoredList(CRegistry& reg, ListReading reading);
StoredList ReadChangedList(CRegistry& reg, ListReading reading, const KnownList& known);

// The full read of ReadStoredList an entry at a time, for a reader that hands the list on in
// parts: Begin reads the count, each ReadNext the next entry as the full read reads it.
class StepwiseListRead {
public:
    StepwiseListRead(CRegistry& reg, ListReading reading) : m_reg(reg), m_reading(reading) {}
    // False when the store does not exist yet.
    [[nodiscard]] bool Begin();
    // False, reading nothing, once every entry counted has been read.
    bool ReadNext(EntryTexts& entry, EntryStamp& stamp);
    // Entries counted and not read yet.
    int Left() const { return m_count - m_next; }

private:
    CRegistry& m_reg;
    const ListReading m_reading;
    std::uint64_t m_readFrom = 0;
    int m_count = 0;
    int m_next = 0;
};

// The store's reads of the whole list through its registry key object, in full and again at
// the cost of what changed (EntryStore.h says what each gives). `reading` chooses whether a
// value an entry lacks is shown in the key object's box.
#pragma once
#include "store/StoredList.h"

class CRegistry;

enum class ListReading { WithMessages, Silently };

[[nodiscard]] bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver);
StoredList ReadStoredList(CRegistry& reg, ListReading reading);
StoredList ReadChangedList(CRegistry& reg, ListReading reading, const KnownList& known);

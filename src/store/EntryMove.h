// The move of entries down by one that a Delete makes, with the fewest registry calls the
// layout allows: each key is opened once, read, and written into as the key below the next.
#pragma once

class CRegistry;
struct MovedEntries;

// Moves entries index+1..count-1 into the keys one below, from their stored values, one at a
// time: whatever step fails, the entries moved so far stay moved and no key pairs one entry's
// path with another's description. An entry whose values cannot both be read as text is not
// moved: StoreError::NotRead; a write refused raises StoreError::NotSaved. With `moved`, tells
// what each written key now holds and when it was written.
void MoveEntriesDown(CRegistry& reg, int index, int count, MovedEntries* moved);

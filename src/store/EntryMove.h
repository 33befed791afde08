// The move of entries down by one that a Delete makes, with the fewest registry calls the
// layout allows: each key is opened once and read, every one before the first write, and then
// written into as the key below the next.
#pragma once

class CRegistry;
struct MovedEntries;

// Moves entries index+1..count-1 into the keys one below, from their stored values, each value
// of the text type it is stored as. Every key the move touches is read first, so that one that
// cannot be moved as it is stops the move before anything is written: StoreError::NotRead for
// a key that is not there or a value that is not text, StoreError::NotSaved for a key that may
// not be written. Then the keys are written one at a time: whatever write fails, the entries
// moved so far stay moved and no key pairs one entry's path with another's description; a
// refused first write is NotSaved, a later one StoreError::DeletedInPart. With `moved`, tells
// what each written key now holds and when it was written.
void MoveEntriesDown(CRegistry& reg, int index, int count, MovedEntries* moved);

// The entry store's own error numbers, raised as AppError with the store as their source.
#pragma once
#include <cstdint>

namespace StoreError {
// A write the registry refused; nothing after it was attempted.
constexpr std::int32_t NotSaved = static_cast<std::int32_t>(0x80040301u);
// AddEntry on a list that already holds the most entries a list can hold.
constexpr std::int32_t ListFull = static_cast<std::int32_t>(0x80040302u);
// A key that a change is built from could not be read; nothing more was written.
constexpr std::int32_t NotRead = static_cast<std::int32_t>(0x80040303u);
// Another process held the store's lock for longer than a change waits; nothing was written.
constexpr std::int32_t Busy = static_cast<std::int32_t>(0x80040304u);
// A Delete that stopped part-way: the deleted entry is gone, and the entry that was to move next
// shows twice (once where it was, once moved down).
constexpr std::int32_t DeletedInPart = static_cast<std::int32_t>(0x80040305u);
}  // namespace StoreError

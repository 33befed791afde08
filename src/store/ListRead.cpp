#include "store/ListRead.h"

#include <algorithm>
#include <optional>

#include "platform/IgnoringCase.h"
#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "store/CountText.h"
#include "store/StoreKey.h"
#include "store/StoreLayout.h"

using namespace StoreLayout;

namespace {

// How the entries' values are read: as the list shows them, or without any message.
using ValueReader = std::string (StoreKey::*)(const std::string& name) const;

ValueReader ReaderFor(ListReading reading) {
    return reading == ListReading::WithMessages ? &StoreKey::ListTextOrMessage
                                                : &StoreKey::ListTextOrEmpty;
}

// A time this close to the read, or closer, may be shared by a later write of the same key:
// many ticks of the registry's clock (Windows stamps keys with the system time, which moves in
// ticks of at most 15.6 ms).
constexpr std::uint64_t UntellingSpan = 2'000'000;  // 0.2 s in the clock's 100 ns units

// The start of every read: none when the store is not there (on a new object 0 values means
// no load got through), else the count. A key that cannot be loaded is read from what the
// cache holds, as the list always was.
std::optional<std::int16_t> ReadCount(StoreKey& keys, ValueReader read) {
    static_cast<void>(keys.Open(StorePath));
    if (keys.ValueCount() == 0) return std::nullopt;
    static_cast<void>(keys.Open(AppInfoKey));
    return ParseCount((keys.*read)(CountValue));
}

// Entry `index` as the list shows it; false when its key could not be loaded (its texts then
// come from what the cache held).
bool ReadEntry(StoreKey& keys, ValueReader read, int index, std::uint64_t readFrom,
               EntryTexts& entry, EntryStamp& stamp) {
    const bool loaded = keys.Open(EntryKey(index)) == StoreKey::Load::Loaded;
    const std::uint64_t written = loaded ? keys.LastWriteTime() : 0;
    const bool hasPath = keys.Has(PathValue);
    stamp = {written, written != 0 && written + UntellingSpan <= readFrom,
             keys.Has(DescriptionValue) && hasPath};
    entry.description = (keys.*read)(DescriptionValue);
    entry.path = (keys.*read)(PathValue);
    // Asked only of a path that is there, as asking of a missing one shows a box.
    entry.expandable = hasPath && keys.Type(PathValue) == Reg::ExpandSz;
    return loaded;
}

using StampedSink = std::function<void(EntryTexts&& entry, const EntryStamp& stamp)>;

bool ReadEntries(CRegistry& reg, ListReading reading, const StampedSink& deliver) {
    StepwiseListRead read(reg, reading);
    if (!read.Begin()) return false;
    EntryTexts entry;
    EntryStamp stamp;
    while (read.ReadNext(entry, stamp)) deliver(std::move(entry), stamp);
    return true;
}

ListReading ReadingOf(ValueReader read) {
    return read == &StoreKey::ListTextOrMessage ? ListReading::WithMessages : ListReading::Silently;
}

StoredList ReadList(CRegistry& reg, ValueReader read) {
    StoredList list;
    try {
        const auto keep = [&](EntryTexts&& entry, const EntryStamp& stamp) {
            list.entries.push_back(std::move(entry));
            list.stamps.push_back(stamp);
        };
        list.found = ReadEntries(reg, ReadingOf(read), keep);
    } catch (...) {
        list.failure = std::current_exception();
    }
    return list;
}

// The index an entry key's name gives, as the list opens it ("mdb" and the index in decimal,
// letters in either case); -1 for any other name.
int EntryIndexOf(const std::string& name) {
    if (name.size() < 4 || name.size() > 8 || !EqualsIgnoringCase(name.substr(0, 3), "mdb"))
        return -1;
    const std::string digits = name.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (digits.size() > 1 && digits[0] == '0') return -1;
    return std::stoi(digits);
}

// Listing the entry keys costs a call a key, those past the count too; asking one key for its
// time costs three (open, ask, close).
constexpr std::uint32_t CallsForOneKeysTime = 3;

// The last-write times of entry keys 0..count-1; none when one of them is missing or the
// keys could not all be listed.
std::optional<std::vector<std::uint64_t>> EntryTimes(CRegistry& reg, int count) {
    const std::optional<RegKeyInfo> parent = reg.KeyInformation(FilePathsKey);
    if (!parent) return std::nullopt;
    // Mostly keys past the count (a shorter list imported over a longer one leaves them):
    // each entry key is asked for its own time instead.
    if (parent->subKeys > CallsForOneKeysTime * static_cast<std::uint32_t>(count)) {
        std::vector<std::uint64_t> times;
        times.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::optional<RegKeyInfo> entry = reg.KeyInformation(EntryKey(i));
            if (!entry) return std::nullopt;
            times.push_back(entry->lastWriteTime);
        }
        return times;
    }
    const auto listed = reg.SubKeyTimes(FilePathsKey);
    if (!listed) return std::nullopt;
    std::vector<std::uint64_t> times(static_cast<std::size_t>(count), 0);
    std::vector<bool> found(times.size(), false);
    for (const CRegistry::SubKeyTime& key : *listed) {
        const int index = EntryIndexOf(key.name);
        if (index < 0 || index >= count) continue;
        times[static_cast<std::size_t>(index)] = key.lastWriteTime;
        found[static_cast<std::size_t>(index)] = true;
    }
    if (std::find(found.begin(), found.end(), false) != found.end()) return std::nullopt;
    return times;
}

StoredList ReadChanged(CRegistry& reg, ValueReader read, const KnownList& known) {
    const auto bothValues = [](const EntryStamp& s) { return s.hadBothValues; };
    if (known.stamps.size() != known.entries.size() ||
        (read == &StoreKey::ListTextOrMessage &&
         !std::all_of(known.stamps.begin(), known.stamps.end(), bothValues)))
        return ReadList(reg, read);
    StoredList list;
    try {
        const std::uint64_t readFrom = reg.RegistryNow();
        StoreKey keys(reg);
        const std::optional<std::int16_t> count = ReadCount(keys, read);
        list.found = count.has_value();
        if (!count || *count <= 0) return list;
        const auto size = static_cast<std::size_t>(*count);
        if (known.justWritten && size == known.entries.size()) {
            list.entries = known.entries;
            list.stamps = known.stamps;
            return list;
        }
        const auto times = EntryTimes(reg, *count);
        if (!times) return ReadList(reg, read);
        const auto ahead = [&](std::uint64_t t) { return t > readFrom + UntellingSpan; };
        // A time ahead of the clock: the clock was set back.
        if (std::any_of(times->begin(), times->end(), ahead)) return ReadList(reg, read);

        list.entries.reserve(size);
        list.stamps.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            if (i < known.entries.size() && known.stamps[i].timeTellsChange &&
                known.stamps[i].written == (*times)[i]) {
                list.entries.push_back(known.entries[i]);
                list.stamps.push_back(known.stamps[i]);
                continue;
            }
            EntryTexts entry;
            EntryStamp stamp;
            if (!ReadEntry(keys, read, static_cast<int>(i), readFrom, entry, stamp))
                return ReadList(reg, read);
            list.entries.push_back(std::move(entry));
            list.stamps.push_back(stamp);
        }
    } catch (...) {
        list.failure = std::current_exception();
    }
    return list;
}

}  // namespace

bool StepwiseListRead::Begin() {
    m_readFrom = m_reg.RegistryNow();
    StoreKey keys(m_reg);
    const std::optional<std::int16_t> count = ReadCount(keys, ReaderFor(m_reading));
    if (!count) return false;
    m_count = *count;
    return true;
}

bool StepwiseListRead::ReadNext(EntryTexts& entry, EntryStamp& stamp) {
    if (m_next >= m_count) return false;
    StoreKey keys(m_reg);
    entry = {};
    static_cast<void>(ReadEntry(keys, ReaderFor(m_reading), m_next++, m_readFrom, entry, stamp));
    return true;
}

bool ReadAllEntries(CRegistry& reg, const EntrySink& deliver) {
    return ReadEntries(reg, ListReading::WithMessages, [&](EntryTexts&& entry, const EntryStamp&) {
        deliver(entry.description, entry.path);
    });
}

StoredList ReadStoredList(CRegistry& reg, ListReading reading) {
    return ReadList(reg, ReaderFor(reading));
}

StoredList ReadChangedList(CRegistry& reg, ListReading reading, const KnownList& known) {
    return ReadChanged(reg, ReaderFor(reading), known);
}

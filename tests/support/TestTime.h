// How long a test waits for something that should happen before it gives up. Every such wait
// is a limit, not a measurement: the figures in the tests are what a fast, idle machine needs
// with room to spare, and a small or busy machine raises them all with
// QUORLIN_TEST_TIME_FACTOR (a whole number, 1 when unset). Waits for work that grows with its
// input (a long list imported, loaded or deleted) are given per item as well.
#pragma once
#include <cstdlib>

namespace TestTime {

inline unsigned Factor() {
    static const unsigned factor = [] {
        const char* text = std::getenv("QUORLIN_TEST_TIME_FACTOR");
        const long value = text ? std::strtol(text, nullptr, 10) : 1;
        return value >= 1 && value <= 100 ? static_cast<unsigned>(value) : 1u;
    }();
    return factor;
}

// A fast machine's limit, as this machine should wait it.
inline unsigned Scaled(unsigned milliseconds) { return milliseconds * Factor(); }

// A fast machine's limit for work on `items` items: a fixed part and a part per item.
inline unsigned ForItems(unsigned items, unsigned fixedMs, unsigned perItemMs) {
    return fixedMs + items * perItemMs;
}

}  // namespace TestTime

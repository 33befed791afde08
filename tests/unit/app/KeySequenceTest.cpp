/*
 * Feeds key presses one by one to a KeySequence and checks which press, if any, completes it. The
 * first test runs a table of sequences, each on a new object, and the second keeps using one
 * object after a completion. Progress lives in the object between presses, so the order of the
 * calls decides the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/KeySequence.h"
#include "platform/Forms.h"

namespace {

constexpr int CtrlShift = Shift::CtrlMask | Shift::ShiftMask;
constexpr int ShiftKey = 0x10, CtrlKey = 0x11, AltKey = 0x12, Numpad4 = 0x64;

struct Press { int key; int shift; };

// A wrong key drops the progress made, and a later J with Ctrl+Shift starts afresh: J, K, J, 4
// completes. A J that arrives while the 4 is awaited is itself a wrong key and starts nothing, so
// J, J, 4 does not complete.
TEST(KeySequence, OnlyCtrlShiftJThenTheMainRowsFourAsTheNextKeyCompletesIt) {
    struct Case { const char* what; std::vector<Press> presses; bool completes; } cases[] = {
        {"Ctrl+Shift+J, 4", {{VirtualKey::J, CtrlShift}, {VirtualKey::Four, 0}}, true},
        // The 4 may come with modifiers still held; only its key counts.
        {"4 with Ctrl+Shift held", {{VirtualKey::J, CtrlShift}, {VirtualKey::Four, CtrlShift}}, true},
        {"bits beyond the three modifiers are masked", {{VirtualKey::J, CtrlShift | 0x100}, {VirtualKey::Four, 0}}, true},
        {"after an earlier broken attempt",
         {{VirtualKey::J, CtrlShift}, {'K', 0}, {VirtualKey::J, CtrlShift}, {VirtualKey::Four, 0}}, true},
        {"Alt held too", {{VirtualKey::J, CtrlShift | Shift::AltMask}, {VirtualKey::Four, 0}}, false},
        {"Ctrl only", {{VirtualKey::J, Shift::CtrlMask}, {VirtualKey::Four, 0}}, false},
        {"Shift only", {{VirtualKey::J, Shift::ShiftMask}, {VirtualKey::Four, 0}}, false},
        {"no modifiers", {{VirtualKey::J, 0}, {VirtualKey::Four, 0}}, false},
        {"the keypad's 4", {{VirtualKey::J, CtrlShift}, {Numpad4, 0}}, false},
        {"another key between", {{VirtualKey::J, CtrlShift}, {'K', 0}, {VirtualKey::Four, 0}}, false},
        {"a modifier key pressed between", {{VirtualKey::J, CtrlShift}, {ShiftKey, Shift::ShiftMask}, {VirtualKey::Four, 0}}, false},
        {"Ctrl pressed between", {{VirtualKey::J, CtrlShift}, {CtrlKey, Shift::CtrlMask}, {VirtualKey::Four, 0}}, false},
        {"Alt pressed between", {{VirtualKey::J, CtrlShift}, {AltKey, Shift::AltMask}, {VirtualKey::Four, 0}}, false},
        {"an automatic repeat of the J", {{VirtualKey::J, CtrlShift}, {VirtualKey::J, CtrlShift}, {VirtualKey::Four, 0}}, false},
        {"4 alone", {{VirtualKey::Four, 0}}, false},
    };
    for (const auto& c : cases) {
        KeySequence keys;
        bool completed = false;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const bool done = keys.KeyDown(c.presses[i].key, c.presses[i].shift);
            // Every press but the last must return false, in the completing cases too; the last
            // result is compared with the expected one after the loop.
            if (i + 1 < c.presses.size()) {
                EXPECT_FALSE(done) << c.what << ", press " << i;
            }
            completed = done;
        }
        EXPECT_EQ(completed, c.completes) << c.what;
    }
}

TEST(KeySequence, EachCompletionNeedsTheWholeSequenceAgain) {
    KeySequence keys;
    EXPECT_FALSE(keys.KeyDown(VirtualKey::J, CtrlShift));
    EXPECT_TRUE(keys.KeyDown(VirtualKey::Four, 0));
    // Completion clears the progress, so a second 4 straight after the first has nothing to
    // finish.
    EXPECT_FALSE(keys.KeyDown(VirtualKey::Four, 0));
}

}  // namespace

// No box may come up while this thread holds the store's lock: every other copy of the program
// on the machine would wait on the lock, and be refused, until the box is answered.
#pragma once
#include <gtest/gtest.h>

#include "platform/portable/MemoryMachineLock.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"

// Every box the stand-in shows from now on fails the test if the store's lock is held.
inline void ExpectNoBoxUnderTheStoreLock(ScriptedMessageBox& boxes) {
    boxes.CheckEveryBox([](const ShownMessageBox& box) {
        EXPECT_FALSE(MemoryMachineLock::HeldByThisThread(StoreLockName))
            << "\"" << box.text << "\" came up while the store's lock was held";
    });
}

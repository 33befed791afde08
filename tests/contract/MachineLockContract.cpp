// What the entry store relies on from the machine lock, on the stand-in and on the named
// mutex: a lock held by one thread keeps every other object of its name out until it is
// released, and only for as long as the wait; the holder may take it again; a holder that
// ends without releasing (a process that died) leaves it to the next at once.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "contract/MachineLockBackend.h"

namespace {

constexpr std::uint32_t kRefusedMs = 100;    // a wait that is to run out
constexpr std::uint32_t kTakenMs = 20000;   // a wait that is to succeed, well within this

class MachineLockContract : public testing::Test {
protected:
    // A name of this test's own, so that no other test or process shares its lock.
    std::string Name(const char* which = "") const {
        return std::string("Torvane.Quorlin.LockContract.") +
               testing::UnitTest::GetInstance()->current_test_info()->name() + which;
    }
};

// Whether another thread, with an object of its own, takes the lock within the time.
bool TakenElsewhere(const std::string& name, std::uint32_t milliseconds) {
    return std::async(std::launch::async, [&] {
               const auto other = MakeMachineLock(name);
               return other->Take(milliseconds);
           }).get();
}

TEST_F(MachineLockContract, HeldLockKeepsOthersOutUntilReleased) {
    const auto lock = MakeMachineLock(Name());
    ASSERT_TRUE(lock->Take(kTakenMs));
    EXPECT_FALSE(TakenElsewhere(Name(), kRefusedMs)) << "taken while held";

    // A waiter that started while the lock was held gets it once it is released.
    std::promise<void> waiting;
    auto waiter = std::async(std::launch::async, [&] {
        const auto other = MakeMachineLock(Name());
        waiting.set_value();
        const bool taken = other->Take(kTakenMs);
        if (taken) other->Release();
        return taken;
    });
    waiting.get_future().wait();
    lock->Release();
    EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(TakenElsewhere(Name(), kTakenMs));
}

TEST_F(MachineLockContract, OtherNamesAreOtherLocks) {
    const auto lock = MakeMachineLock(Name("A"));
    ASSERT_TRUE(lock->Take(kTakenMs));
    EXPECT_TRUE(TakenElsewhere(Name("B"), kRefusedMs));
    lock->Release();
}

TEST_F(MachineLockContract, HolderTakesAgainAndReleasesAsOften) {
    const auto lock = MakeMachineLock(Name());
    const auto sameThread = MakeMachineLock(Name());
    ASSERT_TRUE(lock->Take(kTakenMs));
    EXPECT_TRUE(lock->Take(kRefusedMs));
    EXPECT_TRUE(sameThread->Take(kRefusedMs)) << "another object of the holding thread";

    sameThread->Release();
    lock->Release();
    EXPECT_FALSE(TakenElsewhere(Name(), kRefusedMs)) << "free before every taking was released";
    lock->Release();
    EXPECT_TRUE(TakenElsewhere(Name(), kTakenMs));
}

TEST_F(MachineLockContract, ReleaseOfAnObjectThatHoldsNothingLeavesTheLockAlone) {
    const auto lock = MakeMachineLock(Name());
    const auto idle = MakeMachineLock(Name());
    ASSERT_TRUE(lock->Take(kTakenMs));
    idle->Release();
    EXPECT_FALSE(TakenElsewhere(Name(), kRefusedMs));
    lock->Release();
}

TEST_F(MachineLockContract, ObjectThatEndsHoldingTheLockReleasesIt) {
    auto lock = MakeMachineLock(Name());
    ASSERT_TRUE(lock->Take(kTakenMs));
    ASSERT_TRUE(lock->Take(kTakenMs));
    lock.reset();
    EXPECT_TRUE(TakenElsewhere(Name(), kTakenMs));
}

TEST_F(MachineLockContract, HolderThatEndsWithoutReleasingLeavesItToTheNext) {
    // The holder's object outlives its thread, as a process that dies never releases.
    std::unique_ptr<IMachineLock> abandoned = MakeMachineLock(Name());
    std::thread holder([&] { ASSERT_TRUE(abandoned->Take(kTakenMs)); });
    holder.join();

    EXPECT_TRUE(TakenElsewhere(Name(), kTakenMs));
    const auto lock = MakeMachineLock(Name());
    EXPECT_TRUE(lock->Take(kTakenMs)) << "taken over, not waited on";
    lock->Release();
}

}  // namespace

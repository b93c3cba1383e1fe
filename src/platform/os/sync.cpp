/*
 * Builds both event kinds from a flag, a mutex and a condition variable. Set changes the flag
 * under the mutex and notifies after unlocking.
 */
#include "platform/os/sync.h"

#include <chrono>

namespace plat::os {

namespace {

// The predicate is tested before sleeping and after each wake, so an event already set returns at
// once and spurious wakes do no harm.
template <typename Predicate>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int32_t timeoutMs, Predicate ready) {
    if (timeoutMs < 0) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    cv_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool ManualResetEvent::Wait(int32_t timeoutMs) const {
    std::unique_lock lock(mutex_);
    return WaitFor(cv_, lock, timeoutMs, [this] { return set_; });
}

void AutoResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    cv_.notify_one();
}

bool AutoResetEvent::Wait(int32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!WaitFor(cv_, lock, timeoutMs, [this] { return set_; })) return false;
    // Cleared under the same lock that saw it set, so no second waiter can take it.
    set_ = false;
    return true;
}

}  // namespace plat::os

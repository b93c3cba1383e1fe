// Events and locks of the platform layer, with the semantics of the system's kernel objects.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat::os {

using Lock = std::mutex;
using RecursiveLock = std::recursive_mutex;

// An event that stays set until Reset: every waiter wakes.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until set; timeoutMs < 0 waits without limit, 0 only polls. True when set.
    bool Wait(int32_t timeoutMs = -1) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool set_;
};

// An event that releases exactly one waiter per Set and then clears itself. A Set with no waiter stays pending
// until the next wait takes it.
class AutoResetEvent {
public:
    explicit AutoResetEvent(bool initiallySet = false) : set_(initiallySet) {}
    void Set();
    // Waits for the event and clears it; timeoutMs < 0 waits without limit. True when the event was taken.
    bool Wait(int32_t timeoutMs = -1);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool set_;
};

}  // namespace plat::os

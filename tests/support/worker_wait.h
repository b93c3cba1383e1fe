#pragma once

// Waiting on worker threads (save and load operations, the unpack worker) from a test's own loop.
//
// A loaded machine can leave a worker unscheduled for seconds, so a wait that counts its own iterations can run
// out while the worker has not yet started; the test then tears down what the worker still uses. These waits
// count wall time instead, and give the core away between steps.

#include <chrono>
#include <functional>

namespace testsupport {

inline constexpr std::chrono::seconds kWorkerWaitLimit{120};

// Calls `step` until it returns true or `limit` has passed; whether it returned true.
bool StepUntil(const std::function<bool()>& step, std::chrono::milliseconds limit = kWorkerWaitLimit);

}  // namespace testsupport

/*
 * Polls a step until it succeeds or a steady-clock deadline passes.
 */
#include "support/worker_wait.h"

#include <thread>

namespace testsupport {

bool StepUntil(const std::function<bool()>& step, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The step runs at least once, even with a limit of zero.
    while (!step()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace testsupport

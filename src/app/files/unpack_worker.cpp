/*
 * Runs one unpack at a time on a background thread that shares a single static handover with its
 * caller. StartUnpack fills in the two buffers and then stores the busy state; the worker sees it,
 * unpacks, stores the result and then the done state, which the caller polls. The state therefore
 * decides who may touch the buffers, and StartUnpackWorker has to succeed for a hand-over to
 * finish.
 */
#include "app/files/unpack_worker.h"

#include "app/boot/threads.h"
#include "platform/os/clock.h"
#include "platform/os/sync.h"

#include <atomic>

namespace {

struct UnpackHandover {
    std::span<const uint8_t> source;
    std::span<uint8_t> destination;
    std::atomic<int32_t> state{kUnpackIdle};
    std::atomic<int32_t> result{static_cast<int32_t>(UnpackStatus::kOk)};
    plat::os::AutoResetEvent wake;
    int slot = -1;
};

// Never destroyed: the worker waits on its event until the process ends.
UnpackHandover& Handover() {
    static UnpackHandover& handover = *new UnpackHandover;
    return handover;
}

}  // namespace

uint32_t UnpackThread(void* parameter) {
    auto& h = *static_cast<UnpackHandover*>(parameter);
    for (;;) {
        if (h.state.load(std::memory_order_acquire) != kUnpackBusy) {
            // The state is tested again after a wake, so a signal left from a hand-over already
            // taken costs just one more pass.
            h.wake.Wait();
            continue;
        }
        const UnpackStatus status = UnpackStream(h.source, h.destination);
        // Stored before the state's release store, so a caller that has read kUnpackDone also sees
        // this status.
        h.result.store(static_cast<int32_t>(status), std::memory_order_relaxed);
        h.state.store(kUnpackDone, std::memory_order_release);
    }
}

int StartUnpackWorker() {
    UnpackHandover& h = Handover();
    if (h.slot >= 0) return h.slot;
    h.state.store(kUnpackIdle);
    // A failed start leaves the slot negative, so the next call tries again.
    h.slot = CreateNamedThread(UnpackThread, kUnpackThreadName, kUnpackThreadStack, kThreadPriorityBelowNormal, &h);
    return h.slot;
}

void StartUnpack(std::span<const uint8_t> source, std::span<uint8_t> destination) {
    UnpackHandover& h = Handover();
    h.source = source;
    h.destination = destination;
    // A sequentially consistent store: the buffers are visible to the worker before it can see the busy state.
    h.state.store(kUnpackBusy, std::memory_order_seq_cst);
    h.wake.Set();
}

namespace {
std::atomic<bool> gSettledUnpack{false};
}  // namespace

void SetSettledUnpackState(bool on) { gSettledUnpack = on; }

int32_t GetUnpackState() {
    if (gSettledUnpack) {
        while (Handover().state.load(std::memory_order_acquire) == kUnpackBusy) plat::os::SleepMs(1);
    }
    return Handover().state.load(std::memory_order_acquire);
}

UnpackStatus GetUnpackResult() {
    return static_cast<UnpackStatus>(Handover().result.load(std::memory_order_relaxed));
}

void WaitUnpackIdle() {
    while (GetUnpackState() == kUnpackBusy) plat::os::SleepMs(1);
}

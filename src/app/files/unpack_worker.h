// The unpack worker: a thread that expands a packed stream (app/files/unpack_lz.h) from a loaded range into the caller's
// destination, so that the frame loop goes on while a large range unpacks.
//
// One unpack at a time. The main thread hands the buffers over with StartUnpack and reads nothing of them again
// until GetUnpackState is no longer kUnpackBusy; the worker touches them only while it is.
#pragma once
#include "app/files/unpack_lz.h"

#include <cstdint>
#include <span>

inline constexpr int32_t kUnpackIdle = 0;
inline constexpr int32_t kUnpackBusy = 1;
inline constexpr int32_t kUnpackDone = 2;

inline constexpr const char* kUnpackThreadName = "DUN_UNPACK";
inline constexpr int32_t kUnpackThreadStack = 16 * 1024;

// Starts the worker once per process (it never ends); later calls find it running and return its thread slot.
// Returns CreateNamedThread's result: the registry slot, or -1 when the thread could not start.
int StartUnpackWorker();

// Hands over one packed stream; the state becomes kUnpackBusy. Only while the state is not busy.
void StartUnpack(std::span<const uint8_t> source, std::span<uint8_t> destination);
int32_t GetUnpackState();
// The outcome of the last finished unpack (an empty stream is kOk).
UnpackStatus GetUnpackResult();

// Waits until the worker is not busy (soft reset and tests).
void WaitUnpackIdle();
// On: GetUnpackState waits for a running unpack to end first (lockstep runs, whose frames must not follow the
// machine's speed).
void SetSettledUnpackState(bool on);

// The worker's body; it never returns.
uint32_t UnpackThread(void* parameter);

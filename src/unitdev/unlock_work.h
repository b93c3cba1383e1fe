// The unlock screens' pending work between scenarios.
#pragma once

// When the unlock layer is active, queues the unlock screens' pending work.
void StartUnlockWork();
// When the unlock layer is active, prepares that work for the interruption sequence.
void PrepareUnlockWork();
// True when the unlock screens have no pending work.
bool IsUnlockWorkReady();

// Bringing the live map back in line with a map save: once the loader has copied the saved image back, the event
// layer restores the map sequence, the operation display, the persuasion table, the map display, the camera, the
// area highlight, the player's markers, the enemy pieces and, when one was running, the interrupted event check.
// Also the DN point query of the map's status window. Main thread only.
#pragma once

struct EventViewRecord;

// The map sequence's continue-to value that a save cannot carry over (it keeps the live one) and what it becomes.
inline constexpr int kSnapshotContinueKeep = 64;
inline constexpr int kSnapshotContinueFallback = 2;

// The ten steps of the restore, in order, from the record the loader filled. A continue-to state of 64 or more
// becomes 2, also in the record; a map sequence saved under the player's control (7) goes on from the entry into it
// (6), which opens the free cursor again; the check kind is armed with force only when it names a check (1 to 10).
void RestoreEventViewFromSnapshot(EventViewRecord& record);

// Bit 1 of the stage's DN point state word: whether the stage's DN point has been obtained.
inline constexpr int kDnPointObtainedBit = 0x2;
bool IsStageDnPointObtained();

// What scenario progression asks of the layers above the event layer: the soft-reset request of the main sequence,
// the stage backup, the repeat point and the fixed units' copy of the save data, the intermission flags and the BGM
// table. The top of the program installs them at start-up; until then (and for a null member) the call does nothing.
#pragma once
#include <cstddef>
#include <cstdint>

struct ProgressionServices {
    void (*requestSoftReset)(uint32_t reason) = nullptr;
    // The stage backup without extra data: taken, restored, and the chosen progress fields copied by flag set.
    void (*takeStageBackup)() = nullptr;
    void (*restoreStageBackup)() = nullptr;
    void (*copyGameStateBackup)(uint32_t flagSet) = nullptr;
    // The same with extra data: taken with `length` bytes of `extra`, restored with them read back into `out`.
    void (*takeStageBackupWith)(const void* extra, std::size_t length) = nullptr;
    void (*restoreStageBackupInto)(void* out, std::size_t length) = nullptr;
    // The repeat point of the stage (the progress snapshot): taken from the live state and put back.
    void (*takeProgressSnapshot)() = nullptr;
    void (*restoreProgressSnapshot)() = nullptr;
    // The copy of the fixed robots' and pilots' records that a stage end keeps over the soft reset.
    void (*backUpFlaggedUnits)() = nullptr;
    void (*restoreFlaggedUnits)() = nullptr;
    // The partial restore of the repeat point after a game over: the stage's pilot and robot changes undone and the
    // repeat point's unit values written back, the progress record left alone.
    void (*restoreUnitsAfterGameOver)() = nullptr;
    void (*clearIntermissionFlag)(int32_t flag) = nullptr;
    // Plays a BGM of the BGM table from its start.
    void (*playBgmFromStart)(int id) = nullptr;
    // The unlock tracking's notice that a stage of scenario kind 6 has ended (it refreshes its counters).
    void (*notifyUnlockStageEnd)() = nullptr;
    // Locks (1) or unlocks (0) the soft reset while a screen reads the add-on content.
    void (*setSoftResetLock)(int32_t value) = nullptr;
};

void SetProgressionServices(const ProgressionServices& services);
const ProgressionServices& GetProgressionServices();

/*
 * Copies the speed level and elapsed count out of an active auto-run object and later steps an
 * object to the same speed; the saved flag gates the way back.
 */
#include "dialogue/state/save_auto_run.h"

#include "data/heap_singleton.h"
#include "dialogue/state/auto_run.h"

namespace MtA {
namespace {
// One step per speed level of the cycle 0 to 4.
constexpr int kRestoreSteps = 5;
}  // namespace

SaveAutoRun* SaveAutoRun::Instance() { return HeapSingleton<SaveAutoRun>::Get(); }

void SaveAutoRun::DestroyInstance() { HeapSingleton<SaveAutoRun>::Destroy(); }

bool SaveAutoRun::Store(const AutoRun* autoRun) {
    saved_ = 0;
    if (autoRun == nullptr || !autoRun->IsActive()) return false;
    speedLevel_ = autoRun->GetSpeedLevel();
    elapsed_ = autoRun->GetElapsed();
    saved_ = 1;
    return true;
}

bool SaveAutoRun::Restore(AutoRun* autoRun) const {
    if (saved_ == 0 || autoRun == nullptr) return false;
    // On the cycle 0 to 4, a kept level 1 is reached from 3 in three steps (4, 0, 1); the cap ends
    // the loop when no step hits the kept level.
    for (int step = 0; step < kRestoreSteps && autoRun->GetSpeedLevel() != speedLevel_; ++step) autoRun->SpeedUp();
    return autoRun->GetSpeedLevel() == speedLevel_;
}

void SaveAutoRun::Clear() {
    speedLevel_ = -1;
    elapsed_ = -1;
    saved_ = 0;
}

}  // namespace MtA

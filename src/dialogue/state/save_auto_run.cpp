#include "dialogue/state/save_auto_run.h"

#include "dialogue/state/auto_run.h"

namespace MtA {
namespace {
SaveAutoRun* g_saveAutoRun = nullptr;
// One step per speed level of the cycle 0 to 4.
constexpr int kRestoreSteps = 5;
}  // namespace

SaveAutoRun* SaveAutoRun::Instance() {
    if (g_saveAutoRun == nullptr) g_saveAutoRun = new SaveAutoRun();
    return g_saveAutoRun;
}

void SaveAutoRun::DestroyInstance() {
    delete g_saveAutoRun;
    g_saveAutoRun = nullptr;
}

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
    for (int step = 0; step < kRestoreSteps && autoRun->GetSpeedLevel() != speedLevel_; ++step) autoRun->SpeedUp();
    return autoRun->GetSpeedLevel() == speedLevel_;
}

void SaveAutoRun::Clear() {
    speedLevel_ = -1;
    elapsed_ = -1;
    saved_ = 0;
}

}  // namespace MtA

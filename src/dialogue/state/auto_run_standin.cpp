// Stand-in of the auto-advance object: the active flag, the speed level and the elapsed count, without the speed
// state's wait table, the indicator or the input keys.
#include "dialogue/state/auto_run.h"

#include <algorithm>

namespace MtA {
namespace {
AutoRun* g_autoRun = nullptr;
constexpr int32_t kAutoRunLevelCount = 5;
}  // namespace

AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementA() { return {2168.0f, 2099.0f, 65347.0f, 90.0f}; }
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementB() { return {2004.0f, 2091.0f, 16776955.0f, 90.0f}; }

AutoRun* AutoRun::Instance() {
    if (g_autoRun == nullptr) g_autoRun = new AutoRun();
    return g_autoRun;
}

void AutoRun::DestroyInstance() {
    delete g_autoRun;
    g_autoRun = nullptr;
}

void AutoRun::Start(int32_t elapsed) {
    active_ = true;
    level_ = 0;
    elapsed_ = std::max(elapsed, 0);
}

void AutoRun::Stop() {
    active_ = false;
    level_ = 0;
    elapsed_ = 0;
}

int32_t AutoRun::SpeedUp() {
    if (!active_) return 0;
    level_ = (level_ + 1) % kAutoRunLevelCount;
    return level_;
}

}  // namespace MtA

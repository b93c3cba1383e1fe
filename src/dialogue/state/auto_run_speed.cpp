/*
 * Counts the frames of the current wait and compares them with the wait of the chosen level. Start
 * leaves the level at 0, where Tick is idle, until StepUp, StepDown or SetLevel chooses another.
 * These keep the level within 0 to 4, which Wait relies on when it indexes its table unchecked.
 */
#include "dialogue/state/auto_run_speed.h"

#include <algorithm>

#include "data/heap_singleton.h"

namespace {
constexpr std::array<int32_t, MtA::kAutoRunLevelCount> kAutoRunWaits = {0, 240, 180, 120, 60};
}  // namespace

int32_t AutoRunWaitOfLevel(int32_t level) {
    return level >= 0 && level < MtA::kAutoRunLevelCount ? kAutoRunWaits[static_cast<std::size_t>(level)] : 0;
}

namespace MtA {

CAutoRunSpeed::CAutoRunSpeed() { ResetWaits(); }

CAutoRunSpeed* CAutoRunSpeed::Instance() { return HeapSingleton<CAutoRunSpeed>::Get(); }

CAutoRunSpeed* CAutoRunSpeed::Existing() { return HeapSingleton<CAutoRunSpeed>::Find(); }

void CAutoRunSpeed::DestroyInstance() { HeapSingleton<CAutoRunSpeed>::Destroy(); }

void CAutoRunSpeed::ResetWaits() { waits_ = kAutoRunWaits; }

void CAutoRunSpeed::Start(int32_t elapsed) {
    active_ = true;
    level_ = 0;
    elapsed_ = std::max(elapsed, 0);
    ResetWaits();
}

void CAutoRunSpeed::Stop() {
    active_ = false;
    paused_ = false;
    level_ = 0;
    elapsed_ = 0;
}

int32_t CAutoRunSpeed::StepUp() {
    // Only the level changes; the frames already counted stay and are measured against the new
    // wait.
    level_ = level_ >= kAutoRunTopLevel ? 0 : level_ + 1;
    return level_;
}

int32_t CAutoRunSpeed::StepDown() {
    level_ = level_ <= 0 ? kAutoRunTopLevel : level_ - 1;
    return level_;
}

bool CAutoRunSpeed::SetLevel(int32_t level) {
    if (level < 0 || level > kAutoRunTopLevel) return false;
    level_ = level;
    return true;
}

int32_t CAutoRunSpeed::Tick() {
    if (!active_ || level_ == 0) return kTickIdle;
    // A pause stops the count but not the comparison, so a completed wait still answers time up.
    if (!paused_) ++elapsed_;
    return elapsed_ < Wait() ? kTickWaiting : kTickTimeUp;
}

bool CAutoRunSpeed::IsTimeUp() const { return active_ && level_ >= 1 && elapsed_ >= Wait(); }

void CAutoRunSpeed::SetElapsed(int32_t elapsed) {
    if (active_) elapsed_ = std::max(elapsed, 0);
}

}  // namespace MtA

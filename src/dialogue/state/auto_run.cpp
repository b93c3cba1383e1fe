/*
 * Times the automatic advance of message lines. The plain AutoRunVrk runs its own counter down,
 * while AutoRun takes its timing from the shared CAutoRunSpeed and mirrors the elapsed frames to
 * an indicator that is built when first needed. Start activates both objects at level 0, where
 * nothing counts yet; SpeedUp or SpeedDown then picks a level, and Update, called once a frame,
 * reports the end of the wait.
 */
#include "dialogue/state/auto_run.h"

#include <algorithm>
#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/heap_singleton.h"
#include "dialogue/state/global_stuff.h"

namespace {

// The auto action shares its bit with the any-input bit of the input manager's sets.
constexpr int kAutoActionBit = kActionAnyInput;
// A text's wait: 12 frames per two bytes, at least one second.
constexpr int32_t kFramesPerTextPair = 12;
// Decides for texts under 10 bytes: 7 bytes make 3 pairs or 36 frames, raised to 60, while 20
// bytes give 120.
constexpr int32_t kShortestTextWait = 60;
// Frames to milliseconds, as the indicator's curves take them.
constexpr double kMillisecondsPerFrame = 16.666668;

// The indicator's period for a level: its wait in whole seconds, in milliseconds.
uint32_t IndicatorPeriodOfLevel(int32_t level) {
    // Level 2 waits 180 frames, so 3 seconds and a period of 3000; the division comes first and
    // drops any part of a second.
    return static_cast<uint32_t>(AutoRunWaitOfLevel(level) / 60) * 1000u;
}

}  // namespace

namespace ns_Mt {

// The counter runs down even while inactive, but only an active object reports the step from 1 to
// 0.
bool AutoRunVrk::Update(bool) {
    if (counter_ <= 0) return false;
    --counter_;
    return active_ && counter_ == 0;
}

bool AutoRunVrk::SetWaitForText(const char* text) {
    if (text == nullptr) return false;
    const std::size_t length = std::strlen(text);
    if (length < 2) return false;
    // Capping the pairs keeps both the narrowing cast and the multiplication by 12 within int32_t.
    const std::size_t pairs = std::min<std::size_t>(length / 2, INT32_MAX / kFramesPerTextPair);
    counter_ = std::max(kShortestTextWait, kFramesPerTextPair * static_cast<int32_t>(pairs));
    return counter_ > 0;
}

void AutoRunVrk::Stop() {
    active_ = false;
    counter_ = 0;
}

void AutoRunVrk::Start(int32_t) {
    active_ = true;
    counter_ = 0;
}

}  // namespace ns_Mt

namespace MtA {

AutoRun::AutoRun() { CAutoRunSpeed::Instance(); }

AutoRun::~AutoRun() { CAutoRunSpeed::DestroyInstance(); }

AutoRun* AutoRun::Instance() { return HeapSingleton<AutoRun>::Get(); }

void AutoRun::DestroyInstance() { HeapSingleton<AutoRun>::Destroy(); }

// The placement is read only when the indicator is built, so a later change of mode does not move
// an existing one. Placement A serves when no mode was set.
AutoRunIndicator& AutoRun::EnsureIndicator() {
    if (!indicator_) {
        const auto placement = GlobalStuff::Instance()->GetIndicatorPlacement();
        indicator_ = std::make_unique<AutoRunIndicator>(placement.value_or(GetAutoRunIndicatorPlacementA()));
    }
    return *indicator_;
}

// Without an indicator the request is lost, as a new one begins with all flags clear.
void AutoRun::SetIndicatorFlag(uint32_t flag, bool on) {
    if (indicator_) indicator_->SetFlag(flag, on);
}

bool AutoRun::Update(bool drawIndicator) {
    if (!active_) return false;
    CAutoRunSpeed* speed = CAutoRunSpeed::Instance();
    // Read before the tick, because Tick keeps answering time up on later frames. At level 4 the
    // step from 59 to 60 returns true; on the next frame wasUp is already true.
    const bool wasUp = speed->IsTimeUp();
    const int32_t tick = speed->Tick();
    if (drawIndicator && indicator_) {
        // The cast cuts off the fraction: 60 frames give 1000.00008 and so 1000, where a factor
        // just below 1000/60 would give 999.
        indicator_->Evaluate(static_cast<uint32_t>(static_cast<double>(speed->Elapsed()) * kMillisecondsPerFrame));
    }
    return !wasUp && tick == CAutoRunSpeed::kTickTimeUp;
}

bool AutoRun::IsTimeUp() const { return active_ && CAutoRunSpeed::Instance()->IsTimeUp(); }

bool AutoRun::IsFasterTriggered() { return GetInputManager().IsTriggered(kActionSkipFaster); }

bool AutoRun::IsSlowerTriggered() { return GetInputManager().IsTriggered(kActionSkipSlower); }

bool AutoRun::IsSpeedKeyTriggered() {
    // Both are asked, so that both count as consulted this frame.
    const bool faster = IsFasterTriggered();
    const bool slower = IsSlowerTriggered();
    return faster || slower;
}

bool AutoRun::IsAutoActionTriggered() {
    const bool speedKey = IsSpeedKeyTriggered();
    const bool autoAction = GetInputManager().IsTriggered(kAutoActionBit);
    return !speedKey && autoAction;
}

void AutoRun::Stop() {
    AutoRunVrk::Stop();
    CAutoRunSpeed::Instance()->Stop();
}

void AutoRun::Start(int32_t elapsed) {
    AutoRunVrk::Start(elapsed);
    CAutoRunSpeed::Instance()->Start(elapsed);
    EnsureIndicator();
}

// Level 0 keeps the previous period, since its wait of 0 would make the period 0.
void AutoRun::FollowLevel(int32_t level) {
    if (level >= 1 && indicator_) indicator_->SetPeriod(IndicatorPeriodOfLevel(level));
}

int32_t AutoRun::SpeedUp() {
    if (!active_) return 0;
    const int32_t level = CAutoRunSpeed::Instance()->StepUp();
    FollowLevel(level);
    return level;
}

int32_t AutoRun::SpeedDown() {
    if (!active_) return 0;
    const int32_t level = CAutoRunSpeed::Instance()->StepDown();
    FollowLevel(level);
    return level;
}

void AutoRun::SetElapsed(int32_t elapsed) {
    if (!active_) return;
    CAutoRunSpeed::Instance()->SetElapsed(elapsed);
    if (indicator_) indicator_->Restart();
}

// Works while inactive too; Start leaves the pause as it is and Stop clears it.
void AutoRun::Pause() { CAutoRunSpeed::Instance()->SetPaused(true); }

void AutoRun::Resume() { CAutoRunSpeed::Instance()->SetPaused(false); }

bool AutoRun::IsPaused() const { return CAutoRunSpeed::Instance()->IsPaused(); }

void AutoRun::StartIndicatorPulse() { EnsureIndicator().StartPulse(); }

void AutoRun::StartIndicatorSweep() {
    EnsureIndicator().StartSweep(IndicatorPeriodOfLevel(CAutoRunSpeed::Instance()->Level()));
}

bool AutoRun::WouldTurnOff(bool slower, bool faster) {
    if (!active_ || slower == faster) return false;
    CAutoRunSpeed* speed = CAutoRunSpeed::Instance();
    const int32_t before = speed->Level();
    // Takes the step on the shared state and puts the level back, so the wrap rule stays in one
    // place. Level 4 faster and level 1 slower both reach 0; level 0 slower wraps to 4 and gives
    // false.
    const int32_t stepped = slower ? speed->StepDown() : speed->StepUp();
    speed->SetLevel(before);
    return stepped == 0;
}

int32_t AutoRun::GetSpeedLevel() const { return active_ ? CAutoRunSpeed::Instance()->Level() : 0; }

int32_t AutoRun::GetElapsed() const { return active_ ? CAutoRunSpeed::Instance()->Elapsed() : 0; }

}  // namespace MtA

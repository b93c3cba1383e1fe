// The weighted random hint; see hint_pick.h.
#include "data/hints/hint_pick.h"

#include <algorithm>
#include <array>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "data/hints/hint_table.h"
#include "platform/os/random.h"

namespace {

// Added to the stage number, so stage 3 is read from flag 23. Flag 20 itself is never read, since
// stage 0 is the fallback.
constexpr int32_t kFirstStoryFlag = 20;
constexpr std::array<int32_t, 2> kNeverRandomIds{101, 105};
constexpr std::array<int32_t, 6> kPadHintIds{7, 21, 22, 83, 88, 99};

bool Contains(const auto& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool ConditionHolds(const HintCondition& condition) {
    return condition.flag < 0 || GameFlagGet(condition.flag) == condition.value;
}

bool IsEligible(const HintRecord& hint, bool withoutPad) {
    // Either condition is enough; a hint is dropped only when both fail.
    if (!ConditionHolds(hint.conditions[0]) && !ConditionHolds(hint.conditions[1])) return false;
    if (Contains(kNeverRandomIds, hint.hintId)) return false;
    return !(withoutPad && Contains(kPadHintIds, hint.hintId));
}

bool WithoutPad() {
    const InputDeviceFamily family = GetInputManager().activeFamily;
    return family == InputDeviceFamily::KeyboardMouse || family == InputDeviceFamily::NoInput;
}

}  // namespace

int32_t GetHintStoryStage() {
    // Searched from the top, so gaps do not matter: with only flags 21 and 24 set, the stage is 4.
    for (int32_t stage = kHintStoryStages - 1; stage >= 1; --stage) {
        if (GameFlagGet(kFirstStoryFlag + stage) != 0) return stage;
    }
    return 0;
}

// Returns the row number n, not the row's hintId. Both passes must apply the same eligibility
// test, or the sum and the running total would disagree. With eligible weights 3, 1, 1 the sum is
// 5; r = 3 passes over the first total, 3, and picks the second hint at 4.
int32_t PickRandomHint() {
    const int32_t stage = GetHintStoryStage();
    const bool withoutPad = WithoutPad();
    int64_t sum = 0;
    for (int32_t n = 0; n < kHintCount; ++n) {
        const HintRecord& hint = *GetHintRecord(n);
        if (IsEligible(hint, withoutPad)) sum += hint.weights[stage];
    }
    // Also keeps the remainder below from dividing by zero.
    if (sum <= 0) return -1;
    const int64_t r = plat::os::GameRandom().Next() % sum;
    int64_t total = 0;
    for (int32_t n = 0; n < kHintCount; ++n) {
        const HintRecord& hint = *GetHintRecord(n);
        if (!IsEligible(hint, withoutPad)) continue;
        total += hint.weights[stage];
        if (r < total) return n;
    }
    return -1;
}

/*
 * Gives access to the scenario points and stage rules by index. Points and rules 0 and 1 are bytes
 * in the progress block, while the higher rules are bits in the event stage record. Reads outside
 * the range give 0 or false, and writes there do nothing.
 */
#include "script/flow/event_progress_data.h"
#include "data/stage_rules.h"

#include "app/progress/game_progress.h"
#include "map/providers/event_stage_record.h"

#include <algorithm>

static_assert(kScenarioPointsAt + kScenarioPointCount <= sizeof(GameProgress::eventBlock));

namespace {

constexpr int32_t kScenarioPointMax = 255;
constexpr int32_t kStageRule3 = 3;

uint8_t* EventProgressBytes() { return GetGameProgress().eventBlock; }

bool IsScenarioPointIndex(int32_t index) { return index >= 0 && index < kScenarioPointCount; }

// The stage flags bit of rules 2 to 8.
uint32_t StageRuleBit(int32_t rule) { return 1u << kStageRuleFlagBits[rule - 2]; }

}  // namespace

int32_t GetScenarioPoint(int32_t index) {
    return IsScenarioPointIndex(index) ? EventProgressBytes()[kScenarioPointsAt + index] : 0;
}

void AddScenarioPoint(int32_t index, int32_t amount) {
    if (!IsScenarioPointIndex(index)) return;
    uint8_t& point = EventProgressBytes()[kScenarioPointsAt + index];
    // The sum is made in 64 bits so that a large amount cannot overflow before the clamp: 250 + 10
    // gives 255, and 3 - 5 gives 0.
    point = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{point} + amount, 0, kScenarioPointMax));
}

bool IsStageRuleOn(int32_t rule) {
    if (rule < 0 || rule >= kStageRuleCount) return false;
    if (rule < 2) return EventProgressBytes()[kStageRuleBytesAt + rule] != 0;
    return (GetEventStageRecord().stageFlags & StageRuleBit(rule)) != 0;
}

void SetStageRule(int32_t rule, bool on) {
    if (rule < 0 || rule >= kStageRuleCount) return;
    if (rule < 2) {
        EventProgressBytes()[kStageRuleBytesAt + rule] = on ? 1 : 0;
        return;
    }
    uint32_t& flags = GetEventStageRecord().stageFlags;
    flags = on ? flags | StageRuleBit(rule) : flags & ~StageRuleBit(rule);
}

bool IsStageRule3On() { return IsStageRuleOn(kStageRule3); }

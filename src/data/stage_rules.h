// The nine stage rules that event scripts switch (SC_STAGE_RULE_SET) and the battle and map layers read. Rules 0 and
// 1 are bytes of the progress data (script/flow/event_progress_data.h); rules 2 to 8 are bits 14, 15, 16, 17, 22,
// 31 and 10 of the stage flags word (map/providers/event_stage_record.h), cleared with the stage.
#pragma once
#include <cstdint>

inline constexpr int32_t kStageRuleCount = 9;
inline constexpr int32_t kStageRuleNoBattleRewards = 5;
// The stage flags bit of rules 2 to 8.
inline constexpr int kStageRuleFlagBits[kStageRuleCount - 2] = {14, 15, 16, 17, 22, 31, 10};

// Stage rule n (0 forbids flying; 5 takes the rewards out of battles); false outside 0..8.
bool IsStageRuleOn(int32_t rule);
// Switches rule 0..8; other rules do nothing.
void SetStageRule(int32_t rule, bool on);
// Rule 3, as the data layer reads it.
bool IsStageRule3On();

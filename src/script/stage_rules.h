// The stage rule word that the script command "SC_STAGE_RULE_SET" switches.
#pragma once
#include <cstdint>

inline constexpr int32_t kStageRuleNoBattleRewards = 5;

// Stage rule n (0 forbids flying; 5 takes the rewards out of battles); false outside 0..31.
bool IsStageRuleOn(int32_t rule);

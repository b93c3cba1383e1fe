// The transition rules run at each entry to the intermission: when the pair (current id, next id) matches a rule
// whose two conditions hold, the rule replaces the current and/or the next scenario id and may run an entry script
// of stage "100" that changes the roster. They put the story bonus scenarios into the route or take them out.
#pragma once
#include <cstdint>

// The stage whose "preset" chunk holds the entry scripts, and the event that runs one by number.
inline constexpr const char* kTransitionStageId = "100";
inline constexpr const char* kTransitionEntryEvent = "SCCOMMON_PLAYER_ENTRY_BY_NUMBER";

// Arms the runner on the first rule matching the pair whose conditions hold (true); without one the runner's rule
// is -1 (false).
bool FindTransitionRule(const char* currentId, const char* nextId);
// One step of the runner: true while it runs, false when done.
bool StepTransitionRule();
// The runner's rule (0-based row, -1 none) and state (0..7).
int GetTransitionRuleIndex();
int GetTransitionRuleState();
// Idle: no rule, state 7.
void ResetTransitionRules();

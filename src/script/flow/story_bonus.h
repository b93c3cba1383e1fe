// The story bonus scenarios: three scenarios of the story that the flow chart can start once their availability test
// passes. One is played on top of a stage backup taken when it starts and restored when its stage ends, so playing it
// leaves the story where it was; a game flag per scenario marks it active meanwhile.
#pragma once
#include <cstdint>

// The soft-reset reasons that enter and leave a story bonus scenario.
inline constexpr uint32_t kEnterBonusScenarioReason = 9;
inline constexpr uint32_t kLeaveBonusScenarioReason = 10;
// The copy flag sets of the stage backup on entering and on finishing.
inline constexpr uint32_t kBonusEntryCopyFlags = 13;
inline constexpr uint32_t kBonusFinishCopyFlags = 2;

// Whether a row of the story bonus table has that id (exact comparison) and its availability test passes.
bool IsBonusScenarioPlayable(const char* id);
// The row's id becomes the pending id and its active flag is set; false (and nothing changes) for an id without a
// row whose test passes.
bool SelectBonusScenario(const char* id);
// The pending id ("" when none).
const char* GetPendingBonusScenarioId();
bool IsAnyBonusScenarioActive();
// The stage backup without extra data, then soft reset reason 9.
void StartBonusScenario();
// The handler of reason 9: the pending id as current and next id, the backup's flag set 13 copied, game flag 33
// cleared, a pending content scan finished for a bonus stage id, the event manager set up for the pending id
// (reset mode 1) and main-sequence state 50.
void EnterBonusScenario();
// The stage end of a bonus scenario: the display settings events suspend restored, the backup's flag set 2 copied.
void FinishBonusScenario();
// The handler of reason 10: the stage backup restored, every row's active flag cleared, main-sequence state 62.
void LeaveBonusScenario();
// Whether a stage id is a bonus stage id: "003", "058", or an id of three or more characters beginning with '3'.
bool IsBonusStageId(const char* id);
// Forgets the pending id (tests).
void ResetStoryBonusState();

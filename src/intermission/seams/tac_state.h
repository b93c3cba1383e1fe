// The TAC customisation state of the game progress, as the intermission reads and sets it: the stage (0..4) picks
// the variant the effect backdrop shows. Unit development (unitdev/rules/tac_customise.cpp) provides these.
#pragma once
#include <cstdint>

#include "app/progress/unit_dev_progress.h"

// The live record inside GameProgress.
TacState& GetTacState();
int32_t GetTacStage();
// The damage total 0.
void ResetTacDamageTotal(TacState& state);
// For 0 <= stage <= 4: stores it and tells the unlock tracking; other values are ignored.
void SetTacStage(TacState& state, int32_t stage);

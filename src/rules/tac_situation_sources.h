// What the tactical situation window reads of the unit rules beside the collectors of rules/roster/unit_lists.h and
// the unit filters: the parts the player has gained on the current stage.
#pragma once
#include <cstdint>

// How many more copies of the part kind the stock holds than it held at the stage's repeat point (the one the stage
// start takes); 0 when it holds as many or fewer, and for a kind outside the stock. A kind never obtained counts as
// none held.
int32_t CountPartsGainedOnStage(int32_t kind);

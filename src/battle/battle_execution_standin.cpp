// Stand-in: no battle runs, so there is no unit to replace.
#include "battle/battle_execution.h"

void BattleExecution::ReplaceUnit(rask::mt::TagDun*, vela::mt::Coordinator*, int32_t, vela::mt::Coordinator*,
                                  int32_t) {}

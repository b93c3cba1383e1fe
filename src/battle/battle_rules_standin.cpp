// Stand-in: there are no battle rules to initialise.
#include "battle/battle_rules.h"

void InitBattleAndMapRules() {}

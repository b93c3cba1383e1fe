#include "battle/battle_rules.h"

#include "battle/battle_calc.h"

void InitBattleAndMapRules() { CreateBattleObjects(); }

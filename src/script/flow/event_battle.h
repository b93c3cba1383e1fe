// The scripted battle's forced outcomes: the list the battle calculation is handed (three header words and five
// records of fourteen words) and how one outcome of a battle table writes a record for a unit: the damage by its
// rule, the damage grade, the reaction and the marks of its kind.
#pragma once
#include <cstdint>

#include "battle/battle_calc_records.h"

namespace rask::mt {
class TagDun;
}

// The forced outcome list is the battle calculation's fixed outcomes: header words mode, word 1 and first strike,
// then the records.
using ForcedOutcomeList = BattleOverrides;
inline constexpr int32_t kForcedOutcomeRecordCount = kOverrideRowCount;

struct EventBattleOutcome {
    int32_t kind = 0;
    int32_t damageRule = 0;
    int32_t damageValue = 0;
    uint8_t hitFlag = 0;
};

// Header 1, 0, 3 and every record 3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0.
ForcedOutcomeList MakeForcedOutcomeList();
// The damage of the outcome's rule on a unit with these HP: 1 value percent of the maximum, 2 value percent of the
// current HP (below the current HP unless the value is 100 or more), 3 the value, 4 the current HP less the value;
// any other rule 0.
int32_t EventBattleDamage(const EventBattleOutcome& outcome, int32_t currentHp, int32_t maxHp);
// 0 when the damage reaches the current HP, 3 up to 30 percent of it, 1 above 80 percent, else 2.
int32_t EventBattleDamageGrade(int32_t damage, int32_t currentHp);
// Writes the outcome for unit `unitIndex` of the squad into record `record` (0 to 4); `classFlag` clears the
// plain-weapon mark. Nothing for outcome kind 0, a null squad or a record outside the list.
void SetEventBattleDamage(const EventBattleOutcome& outcome, rask::mt::TagDun* squad, int32_t unitIndex,
                          int32_t record, bool classFlag, ForcedOutcomeList& list);

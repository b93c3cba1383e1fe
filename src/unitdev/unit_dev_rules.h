// What unit development gives the unit rules: the notices of the achievement and unlock tracking.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

class CoordinatorListMng;
struct BattleAchievementStats;
namespace rask::mt {
class TagDun;
}

// Tracking notices; each does nothing while tracking is off.
void NotifyLevelUpForUnlocks(const PilotObject* pilot);
void SetAchievementTrackedList(const PilotObject* pilot);
void NotifyUnitChangeForUnlocks(const PilotObject* pilot, int32_t oldWill, int32_t newWill);
void NotifyKillChangeForUnlocks(const PilotObject* pilot, bool reachedRank1, bool reachedRank2);
void NotifySupportAttackForUnlocks(const PilotObject* pilot);
void SetUnlockActingUnit(const vela::mt::Coordinator* unit);
// Squad tension changed; an EX action switched on (with the squad's new EX-action flags); an EX order issued.
void NotifyUnitValuesForUnlocks(const rask::mt::TagDun* tag, int32_t oldTension, int32_t newTension);
void NotifyExActionsForUnlocks(const rask::mt::TagDun* tag, int32_t action, int32_t exActionFlags);
void NotifyExOrderForUnlocks(const rask::mt::TagDun* tag, int32_t order, int32_t value);
// A spirit command took effect on the squad's unit (counted for squads of side 0).
void NotifySpiritUsed(int32_t kind, const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit);
// Tracking row 8: a part kind was obtained.
void NotifyPartObtainedForUnlocks(int32_t kind);

// Tracking is switched off around what must not count (simulated battles, the Will events of a battle) and on
// again afterwards; it starts on.
void EnableUnlockTracking();
void DisableUnlockTracking();
// Before a battle is applied, the listed pilots' Will taken as their before values; after it, compared (while
// tracking is on) to record the pilots whose Will changed. A null list lists nothing.
void SnapshotWillBeforeBattle(const CoordinatorListMng* units);
void NotifyWillChangesAfterBattle(const CoordinatorListMng* units);
// A battle's achievement statistics (recorded while tracking is on).
void SubmitBattleAchievementStats(const BattleAchievementStats& stats);

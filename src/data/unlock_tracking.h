// The unlock tracking service: gameplay events report themselves here. Each trigger records the event's details in
// the one unlock context, runs the achievement and emblem checks that watch the event, then runs one row of the
// production-unlock evaluator. A switch turns the whole service off around rule code whose changes must not count.
#pragma once
#include <cstdint>

#include "data/battle_achievement_stats.h"

class CoordinatorListMng;
struct PilotObject;
struct RobotObject;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The details of the latest event; each trigger overwrites only the fields it names. Scratch, never saved. The
// battle summary is held as a copy, so a condition never reads a battle that has ended.
struct UnlockContext {
    const rask::mt::TagDun* tag = nullptr;
    const vela::mt::Coordinator* actor = nullptr;  // the unit whose HP was restored, or a spirit command's target
    const PilotObject* pilot = nullptr;
    const RobotObject* robot = nullptr;
    uint8_t marker = 0;  // the pilot's player-pilot flag, or the acted byte of a squad action
    int16_t scenarioIndex = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = 0;
    BattleAchievementStats battleSummary{};
    int32_t spiritKind = 0;
};

const UnlockContext& GetUnlockContext();
// Test and start-up reset: an empty context, tracking on.
void ResetUnlockContext();

// The tracking switch (starts on). Resume is the intermission start's form of Enable.
void EnableUnlockTracking();
void ResumeUnlockTracking();
void DisableUnlockTracking();
bool IsUnlockTrackingOn();

// Triggers, in the order of the evaluator rows they end with. Each returns at once while tracking is off, except
// NotifyGameClear's notice and emblem part (and the data layer's ResetTagMultiActionCount, which the phase start
// runs).
void NotifyValueForUnlocks(int32_t scenarioIndex);  // a scenario progress bit changed
void NotifyBattleResults(const BattleAchievementStats& summary);
void NotifyPilotLevelUp(const PilotObject* pilot);
void NotifySkillTaught(const PilotObject* pilot, bool becameAce, bool reachedRank2);
void NotifyProductionPurchased();
void NotifyTacStageChanged();
void NotifyKillCountChanged(const PilotObject* pilot, bool becameAce, bool reachedRank2);
void RecountForUnlocks();  // the combat record window opens
void NotifyEmblemAwarded();
void RunUnlockRow8();  // a part stock count was added to
void NotifySkillProgramDeveloped();
void NotifyUnitChangeForUnlocks(const PilotObject* pilot, int32_t oldWill, int32_t newWill);
// Each listed unit with a pilot: as NotifyUnitChangeForUnlocks (saved Will, current Will). A null list lists nothing.
void NotifyWillChangesAfterBattle(const CoordinatorListMng* units);
void NotifyUnitValuesForUnlocks(const rask::mt::TagDun* tag, int32_t oldCounter, int32_t newCounter);
void NotifyMoneyChanged();
void NotifyChipsChanged();
void NotifyUpgradeForUnlocks(const RobotObject* robot);
void NotifyCustomBonusForUnlocks();
void NotifyCounterCommandForUnlocks(const rask::mt::TagDun* tag, int32_t command, int32_t extra);
void NotifySpiritCommandUsed(int32_t kind, const rask::mt::TagDun* casterTag, const vela::mt::Coordinator* target);
void NotifyIntermissionEntered();
void NotifySubOrderForUnlocks();
void NotifyProductionNoticeShown();
void NotifyPointsChanged();
void NotifyTagActionForUnlocks(rask::mt::TagDun* tag, bool acted);
void NotifyExtraActionsForUnlocks(const rask::mt::TagDun* tag, int32_t index, int32_t flags);
void NotifySupportCountUsed(const PilotObject* pilot);
void NotifyAllSpiritCommandsSeen();
void NotifyFactoryEvent();
void NotifyBreakTime();
void NotifyGameClear();
void NotifyPilotSpChanged(const PilotObject* pilot);
void SetUnlockActingUnit(const vela::mt::Coordinator* unit);
void NotifyTagBoarded(const rask::mt::TagDun* tag);
void NotifySpiritCommandStarting(int32_t kind);
void NotifyProgressMilestone();

// Before a battle is applied: each listed pilot's Will becomes its saved Will. A null list lists nothing.
void SnapshotWillBeforeBattle(const CoordinatorListMng* units);
// The Will the pilot had at the last snapshot; its current Will when none was taken.
int32_t GetSavedWill(const PilotObject* pilot);

// The player's units whose pilot has earned its ace ability.
int32_t CountAcePilots();
// The main list's units (mask 0xc001451400000020) whose robot has its custom bonus.
int32_t CountCustomBonusRobots();

// New game: the counter-attack tally, the unlock context and the emblem award state cleared.
void ResetUnlockTrackingForNewGame();

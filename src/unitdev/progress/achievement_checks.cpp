/*
 * Decides which achievements an event has earned and unlocks them. Each trigger's function reads
 * the values its event left in an UnlockContext and hands a rule to Check, which asks for the lock
 * state first. What valueA, valueB and marker mean depends on the event, so a function fits only
 * the context of its own trigger. Two rules add up several events, one in the game progress and
 * one in the squad's state, and they test the lock themselves before counting.
 */
#include "unitdev/progress/achievement_checks.h"

#include "app/progress/game_progress.h"
#include "app/store/trophy_manager.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_rule_values.h"
#include "unitdev/progress/emblems.h"
#include "data/unlock_tracking.h"

namespace {

// Compared with kTrophyLocked instead of being used as a truth value, because an unavailable
// service must count as not locked too.
bool IsLocked(int32_t n) { return IsAchievementUnlocked(n) == kTrophyLocked; }

// Rule n: tested only while locked; unlocked when it holds.
template <typename Rule>
void Check(int32_t n, Rule rule) {
    // The rule does not run at all once the achievement is unlocked, so it must not carry side
    // effects that other code needs.
    if (IsLocked(n) && rule()) UnlockAchievement(n);
}

// The ace and stage-kill rules need the marker set, the enemy-focus rule needs it clear.
bool Marked(const UnlockContext& c) { return c.marker != 0; }

}  // namespace

void CheckAlwaysAchievement(int32_t n) {
    Check(n, [] { return true; });
}

void CheckScenarioAchievements(const UnlockContext& c) {
    Check(kAchievementChapterOne, [&] { return IsScenarioGroupStart(c.scenarioIndex, 1); });
    Check(kAchievementSecretScenario, [&] { return GetScenarioKindByIndex(c.scenarioIndex) == 2; });
}

void CheckBattleAchievements(const UnlockContext& c) {
    const BattleAchievementStats& s = c.battleSummary;
    Check(kAchievementLargeDamage, [&] { return s.largestDamage >= 50000; });
    Check(kAchievementOneDigitHp, [&] { return (s.flags & kAchievementLowHpSurvivor) != 0; });
    Check(kAchievementSmallBeatsLarge, [&] { return (s.specialFlags & kAchievementGiantKilled) != 0; });
    // This return ends only the counter-attack part; the three single-battle rules above have
    // already been tested.
    if ((s.specialFlags & kAchievementCounterWeapon) == 0 || !IsLocked(kAchievementFiveCounters)) return;
    uint8_t& tally = GetGameProgress().counterAttackTally;
    // Battles one to four raise the tally from 0 to 4; the fifth finds it at 4 and unlocks,
    // leaving the tally there.
    if (tally < kCounterAttackTallyMax) {
        ++tally;
    } else {
        UnlockAchievement(kAchievementFiveCounters);
    }
}

void CheckSkillTaughtAchievements(const UnlockContext& c) {
    Check(kAchievementTwentySkills, [&] { return c.valueA >= 20; });
    CheckAlwaysAchievement(kAchievementProgramTaught);
}

void CheckPurchaseAchievements(const UnlockContext& c, bool bought) {
    if (bought) CheckAlwaysAchievement(kAchievementProductionBought);
    // Tested whether or not something was bought, and valueB has to be exactly 4.
    Check(kAchievementAllProductionBought, [&] { return c.valueB == 4 && c.valueA >= 24; });
}

void CheckStageKillAchievement(const UnlockContext& c) {
    Check(kAchievementTenStageKills, [&] {
        return Marked(c) && c.pilot != nullptr && c.pilot->data != nullptr && c.pilot->data->killCount2 >= 10;
    });
}

void CheckAceAchievements(const UnlockContext& c) {
    Check(kAchievementFirstAce, [&] { return Marked(c); });
    Check(kAchievementFemaleAce, [&] {
        // The definition pointer is checked before sex is read, since a marked context may still
        // lack a pilot.
        return Marked(c) && c.pilot != nullptr && c.pilot->definition != nullptr && c.pilot->definition->sex == 0;
    });
    Check(kAchievementThirtyAces, [&] { return Marked(c) && c.valueA >= 30; });
}

void CheckGreatAceAchievement(const UnlockContext& c) {
    Check(kAchievementGreatAce, [&] { return Marked(c); });
}

void CheckEmblemAchievements() {
    CheckAlwaysAchievement(kAchievementFirstEmblem);
    Check(kAchievementEmblemCollector, [] { return AreAllEmblemsObtained(); });
}

void CheckSkillProgramAchievements(const UnlockContext& c) {
    CheckAlwaysAchievement(kAchievementProgramDeveloped);
    Check(kAchievementThirtyPrograms, [&] { return c.valueA >= 30; });
}

void CheckEnemyFocusAchievement(const UnlockContext& c) {
    Check(kAchievementEnemyFocus, [&] { return !Marked(c) && c.valueA == 50; });
}

void CheckBattleCounterAchievement(const UnlockContext& c) {
    // Holds only while valueB is still below 10: valueA 10 with valueB 9 unlocks, valueA 11 with
    // valueB 10 does not.
    Check(kAchievementBattleCounterMax, [&] { return c.valueA >= 10 && c.valueB < 10; });
}

void CheckCustomBonusAchievements(const UnlockContext& c) {
    Check(kAchievementFirstCustomBonus, [&] { return c.valueA >= 1; });
    Check(kAchievementThirtyCustomBonuses, [&] { return c.valueA >= 30; });
}

void CheckValorSoulAchievement(const UnlockContext& c) {
    Check(kAchievementValorSoul, [&] {
        const uint32_t flags = c.actor != nullptr ? GetCrewSpiritFlags(c.actor) : 0;
        // Both low bits are required: flags 1 or 2 fail, 3 and 7 pass. A null actor counts as no
        // flags.
        return (flags & 3u) == 3u;
    });
}

void CheckAllConditionsMetAchievement(const UnlockContext& c) {
    Check(kAchievementAllProductionMet, [&] { return c.valueA >= 24; });
}

void CheckPointsAchievement() {
    // One point more than the platinum emblem's condition, which already holds at 50.
    Check(kAchievementFiftyOnePoints, [] { return GetGameProgress().pointCounter >= 51; });
}

void CheckMultiActionAchievement(rask::mt::TagDun* tag, const UnlockContext& c) {
    if (!Marked(c) || tag == nullptr || tag->State().side != 0 || !IsLocked(kAchievementMultiAction)) return;
    uint8_t& count = tag->State().multiActionCount;
    // The first three counted actions return here; the fourth resets the squad's count to 0 and
    // unlocks.
    if (++count < kMultiActionTarget) return;
    count = 0;
    UnlockAchievement(kAchievementMultiAction);
}

void CheckExtraActionsAchievement(const UnlockContext& c) {
    Check(kAchievementTwoExtraActions, [&] { return c.valueB >= 2; });
}

void CheckSupportAttackAchievement(const UnlockContext& c) {
    Check(kAchievementSupportAttacks, [&] {
        const PilotObject* pilot = c.pilot;
        if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return false;
        // The skill query must answer exactly 4, and the support attack count must be at zero, not
        // merely low.
        return IsDefinitionFlag80000(pilot->definition->pilotId) && PilotHasSkill(pilot, 32) == 4 &&
               pilot->data->supportAttackCount == 0;
    });
}

void CheckGameClearAchievements() {
    CheckAlwaysAchievement(kAchievementGameComplete);
    Check(kAchievementBothStories, [] {
        const SystemProgress& s = GetSystemProgress();
        return s.routeCleared[0] == 1 && s.routeCleared[1] == 1;
    });
}

// The rules of the 34 achievements, grouped by the unlock trigger that tests them right after its event. A rule is
// tested only while its achievement is locked with the achievement service available, and a rule that holds
// unlocks it; with the service unavailable nothing is unlocked and the two tallies stay as they are.
#pragma once
#include <cstdint>

struct UnlockContext;
namespace rask::mt {
class TagDun;
}

// Achievement numbers (1..34) the rules unlock.
enum AchievementNumber : int32_t {
    kAchievementBothStories = 1,
    kAchievementEmblemCollector = 2,
    kAchievementAllProductionBought = 3,
    kAchievementFiftyOnePoints = 4,
    kAchievementGameComplete = 5,
    kAchievementThirtyAces = 6,
    kAchievementThirtyCustomBonuses = 7,
    kAchievementLargeDamage = 8,
    kAchievementOneDigitHp = 9,
    kAchievementGreatAce = 10,
    kAchievementMultiAction = 11,
    kAchievementAllProductionMet = 12,
    kAchievementThirtyPrograms = 13,
    kAchievementTwentySkills = 14,
    kAchievementChapterOne = 15,
    kAchievementFirstAce = 16,
    kAchievementFirstCustomBonus = 17,
    kAchievementBreakTime = 18,
    kAchievementFirstEmblem = 19,
    kAchievementAllSpiritCommands = 20,
    kAchievementTenStageKills = 21,
    kAchievementBattleCounterMax = 22,
    kAchievementProductionBought = 23,
    kAchievementFemaleAce = 24,
    kAchievementSupportAttacks = 25,
    kAchievementSecretScenario = 26,
    kAchievementEnemyFocus = 27,
    kAchievementSmallBeatsLarge = 28,
    kAchievementProgramDeveloped = 29,
    kAchievementProgramTaught = 30,
    kAchievementFactoryScenario = 31,
    kAchievementValorSoul = 32,
    kAchievementFiveCounters = 33,
    kAchievementTwoExtraActions = 34,
};

// Qualifying battles the counter-attack tally counts before the next one unlocks its achievement.
inline constexpr uint8_t kCounterAttackTallyMax = 4;
// Counted actions of one squad within a phase that unlock the multi-action achievement.
inline constexpr uint8_t kMultiActionTarget = 4;

void CheckAlwaysAchievement(int32_t n);
void CheckScenarioAchievements(const UnlockContext& context);      // 15, 26
void CheckBattleAchievements(const UnlockContext& context);        // 8, 9, 28, 33
void CheckSkillTaughtAchievements(const UnlockContext& context);   // 14, 30
void CheckPurchaseAchievements(const UnlockContext& context, bool bought);  // 23 when bought, then 3
void CheckStageKillAchievement(const UnlockContext& context);      // 21
void CheckAceAchievements(const UnlockContext& context);           // 16, 24, 6 (the pilot just became an ace)
void CheckGreatAceAchievement(const UnlockContext& context);       // 10 (the pilot just reached kill rank 2)
void CheckEmblemAchievements();                                    // 19, 2
void CheckSkillProgramAchievements(const UnlockContext& context);  // 29, 13
void CheckEnemyFocusAchievement(const UnlockContext& context);     // 27 (the Will changed)
void CheckBattleCounterAchievement(const UnlockContext& context);  // 22
void CheckCustomBonusAchievements(const UnlockContext& context);   // 17, 7
void CheckValorSoulAchievement(const UnlockContext& context);      // 32
void CheckAllConditionsMetAchievement(const UnlockContext& context);  // 12
void CheckPointsAchievement();                                     // 4
void CheckMultiActionAchievement(rask::mt::TagDun* tag, const UnlockContext& context);  // 11
void CheckExtraActionsAchievement(const UnlockContext& context);   // 34
void CheckSupportAttackAchievement(const UnlockContext& context);  // 25
void CheckGameClearAchievements();                                 // 5, 1

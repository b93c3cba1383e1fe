// The achievements manager: asks the platform for the player's achievements, answers whether one is unlocked,
// unlocks achievements by number and the final one once all 34 are set.
#pragma once
#include "platform/store/store.h"

#include <array>
#include <cstdint>

inline constexpr int kTrophyCount = 34;

// Achievement n (1..34) is entry n - 1.
inline constexpr std::array<const char*, kTrophyCount> kTrophyNames = {
    "TRP_END_STORY_MALE_FEMALE",    "TRP_EMBLEM_COLLECTOR",
    "TRP_PURCHASE_ALL_POWER_PARTS", "TRP_51_DN_POINTS",
    "TRP_COMPLETE_GAME",            "TRP_30_ACE_PILOTS",
    "TRP_CUSTOM_BONUS_30_ROBOTS",   "TRP_50K_DAMAGE",
    "TRP_ONE_DIGIT_ENEMY_HP",       "TRP_GREAT_ACE",
    "TRP_4_TIMES_MULTI_ACTION",     "TRP_UNLOCK_ALL_POWER_PARTS",
    "TRP_30_SKILL_PROGRAMS",        "TRP_20_SPECIAL_SKILLS",
    "TRP_END_CHAPTER_1",            "TRP_1_ACE_PILOT",
    "TRP_CUSTOM_BONUS_ANY_ROBOTS",  "TRP_BREAK_TIME_MESSAGE",
    "TRP_GET_1_EMBLEM",             "TRP_COLLECT_ALL_SPIRIT_COMMANDS",
    "TRP_DESTROY_10_ENEMY_UNITS",   "TRP_MAX_EXC",
    "TRP_BUY_POWER_PARTS",          "TRP_1_FEMALE_ACE_PILOT",
    "TRP_4_SUPPORT_ATTACKS",        "TRP_COMPLETE_SECRET_SCENARIO",
    "TRP_ENEMY_FOCUS_50",           "TRP_DESTROY_1L_WITH_S",
    "TRP_DEV_SKILL_PROGRAM",        "TRP_TEACH_SKILL_PROGRAM",
    "TRP_FACTORY_SCENARIO",         "TRP_VALOR_SOUL",
    "TRP_COUNTER_5_TIMES",          "TRP_2_EXTRA_ACTIONS",
};
inline constexpr const char* kFinalTrophyName = "TRP_GET_ALL_TROPHIES";

// A stats request is repeated for this long after the first one.
inline constexpr double kStatsRequestWindowSeconds = 30.0;

// Answers of IsAchievementUnlocked.
inline constexpr int kTrophyLocked = 0;
inline constexpr int kTrophyUnlocked = 2;
inline constexpr int kTrophyUnknown = 3;

class DnTrophyManager {
public:
    DnTrophyManager() = default;
    DnTrophyManager(const DnTrophyManager&) = delete;
    DnTrophyManager& operator=(const DnTrophyManager&) = delete;

    void OnUserStatsReceived(const plat::store::UserStatsReceived& data);
    void OnUserStatsStored(const plat::store::UserStatsStored&) {}
    void OnUserAchievementStored(const plat::store::UserAchievementStored&) {}

    uint8_t statsReceived = 0;
    uint8_t requestSent = 0;  // result of the last stats request
    double requestTime = 0.0;

private:
    plat::store::Callback<DnTrophyManager, plat::store::UserStatsReceived> statsReceivedCallback_{
        this, &DnTrophyManager::OnUserStatsReceived};
    plat::store::Callback<DnTrophyManager, plat::store::UserStatsStored> statsStoredCallback_{
        this, &DnTrophyManager::OnUserStatsStored};
    plat::store::Callback<DnTrophyManager, plat::store::UserAchievementStored> achievementStoredCallback_{
        this, &DnTrophyManager::OnUserAchievementStored};
};

// The one manager, created on first use.
DnTrophyManager& GetTrophyManager();
// Ends the manager (tests); the next use creates a fresh one.
void DestroyTrophyManager();

// The clock of the request window, in seconds; null restores the monotonic clock.
void SetTrophyClock(double (*clock)());

// Asks for the achievements now and starts the request window (main-sequence state 51).
void RequestAchievementStatsNow(DnTrophyManager& manager);
// Every frame: asks again while no answer has come, the last request was not taken and the window lasts.
void RequestAchievementStats();
// 2 unlocked, 0 locked, 3 when the achievements are not known or n is outside 1..34.
int IsAchievementUnlocked(int n);
// Unlocks achievement n (1..34), then the final one when all 34 are set, and stores. Does nothing before the
// achievements have arrived.
void UnlockAchievement(int n);
// Forgets that the achievements arrived (shut-down).
void ResetAchievementStats();

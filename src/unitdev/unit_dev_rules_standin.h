// Test control and observation of the unit-development rules stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/battle_achievement_stats.h"
#include "data/coordinator.h"

namespace standin {

enum class UnlockNotice {
    LevelUp,
    SpChange,
    WillChange,
    KillChange,
    SupportAttack,
    ActingUnit,
    TensionChange,  // subject the squad; a old, b new tension
    ExAction,       // subject the squad; a the action, b the EX-action flags
    ExOrder,        // subject the squad; a the order, b the value
    SpiritUsed,     // subject the squad; a the kind
    PartObtained,   // no subject; a the part kind
};

struct UnlockNoticeCall {
    UnlockNotice kind;
    const void* subject;  // the pilot, the unit for ActingUnit, or the squad
    int32_t a;            // old Will, or reached rank 1
    int32_t b;            // new Will, or reached rank 2
};

// What the battle handed the achievement tracking since the last reset.
struct AchievementRecord {
    bool trackingOn = true;
    int32_t snapshotsTaken = 0;
    int32_t snapshotUnits = -1;  // units in the last snapshot's list; -1 none taken
    int32_t snapshotsCompared = 0;
    int32_t statsSubmitted = 0;
    BattleAchievementStats lastStats{};
};
const AchievementRecord& Achievements();

// Notices recorded since the last reset (at most 256); none while tracking is off.
std::vector<UnlockNoticeCall> UnlockNotices();
int32_t CountUnlockNotices(UnlockNotice kind);
// Clears the notices and the achievement record (tracking on).
void ResetUnitDevRules();

}  // namespace standin

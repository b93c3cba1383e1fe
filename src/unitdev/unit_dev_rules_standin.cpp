// Stand-in: no tactical option is acquired (tests set the bonuses); the damage total is noted.
#include "unitdev/unit_dev_rules.h"

#include <algorithm>

#include "unitdev/unit_dev_rules_standin.h"

namespace {

// Keeps the tactical bonuses and the damage total in plain globals: the getters return what
// SetTacBonuses and SetTacTensionBonus last stored, AddDamageTotal sums what it is handed, and
// ResetUnitDevRules puts it all back to 0.
int32_t g_tacSp = 0;
int32_t g_tacWill = 0;
int32_t g_tacRecovery = 0;
int32_t g_tensionMove = 0;
int32_t g_tacTension = 0;
standin::AchievementRecord g_achievements;
constexpr int32_t kDamageTotalLimit = 0x50000000;

}  // namespace

int32_t GetTacSpBonus() { return g_tacSp; }
int32_t GetTacWillBonus() { return g_tacWill; }
int32_t GetTacRecoveryBonus() { return g_tacRecovery; }
int32_t GetTacTensionBonus() { return g_tacTension; }
int32_t GetTensionMoveBonus(rask::mt::TagDun* tag) { return tag != nullptr ? g_tensionMove : 0; }

void AddDamageTotal(int32_t amount) {
    if (amount <= 0) return;
    // Added in 64 bits, because a large amount on top of a total near the limit would overflow 32
    // bits before the clamp: 0x4FFFFFF0 plus 0x20 ends at 0x4FFFFFFF.
    const int64_t total = int64_t{g_achievements.damageTotal} + amount;
    g_achievements.damageTotal = static_cast<int32_t>(std::min<int64_t>(total, kDamageTotalLimit - 1));
}

namespace standin {

const AchievementRecord& Achievements() { return g_achievements; }

void ResetUnitDevRules() {
    g_achievements = AchievementRecord{};
    SetTacBonuses(0, 0, 0, 0);
    // SetTacBonuses does not cover this bonus, so it is cleared separately.
    g_tacTension = 0;
}

void SetTacBonuses(int32_t sp, int32_t will, int32_t recovery, int32_t tensionMove) {
    g_tacSp = sp;
    g_tacWill = will;
    g_tacRecovery = recovery;
    g_tensionMove = tensionMove;
}

void SetTacTensionBonus(int32_t tension) { g_tacTension = tension; }

}  // namespace standin

#include "script/flow/event_battle.h"

#include <algorithm>
#include <array>

#include "data/squads/tag_dun.h"
#include "rules/robots/robot_values.h"

namespace {

constexpr std::array<int32_t, 14> kInitialRecord = {3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0};

// Words of a record.
constexpr int kWordResult = 0;
constexpr int kWordForced = 1;
constexpr int kWordMarkKind5 = 2;
constexpr int kWordMarkKind6 = 3;
constexpr int kWordMarkKind4 = 4;
constexpr int kWordReaction = 5;
constexpr int kWordClearedByKind7 = 6;
constexpr int kWordClearedByKind8 = 7;
constexpr int kWordPlainWeapon = 9;
constexpr int kWordGrade = 10;
constexpr int kWordDamage = 11;
constexpr int kWordMarkKind9 = 13;

constexpr int32_t kOutcomeResultHit = 2;
constexpr int32_t kOutcomeResultMiss = 3;
constexpr int32_t kOutcomeResultSpecial = 1;  // outcome kinds 5 and 6

constexpr int32_t kOutcomeNone = 0;
constexpr int32_t kOutcomeMiss = 2;

}  // namespace

ForcedOutcomeList MakeForcedOutcomeList() {
    ForcedOutcomeList list;
    list.mode = 1;
    list.word1 = 0;
    list.firstStrike = 3;
    for (BattleScriptOverride& record : list.rows) record.words = kInitialRecord;
    return list;
}

int32_t EventBattleDamage(const EventBattleOutcome& outcome, int32_t currentHp, int32_t maxHp) {
    const int64_t value = outcome.damageValue;
    switch (outcome.damageRule) {
        case 1: return static_cast<int32_t>(int64_t{maxHp} * value / 100);
        case 2: {
            const int64_t damage = int64_t{currentHp} * value / 100;
            return static_cast<int32_t>(value >= 100 ? damage : std::min<int64_t>(damage, currentHp - 1));
        }
        case 3: return outcome.damageValue;
        case 4: return static_cast<int32_t>(int64_t{currentHp} - value);
        default: return 0;
    }
}

int32_t EventBattleDamageGrade(int32_t damage, int32_t currentHp) {
    if (damage >= currentHp) return 0;
    const int64_t scaled = int64_t{damage} * 100;
    if (scaled <= int64_t{30} * currentHp) return 3;
    if (scaled > int64_t{80} * currentHp) return 1;
    return 2;
}

void SetEventBattleDamage(const EventBattleOutcome& outcome, rask::mt::TagDun* squad, int32_t unitIndex,
                          int32_t record, bool classFlag, ForcedOutcomeList& list) {
    if (outcome.kind == kOutcomeNone || squad == nullptr) return;
    if (record < 0 || record >= kForcedOutcomeRecordCount) return;
    std::array<int32_t, 14>& words = list.rows[static_cast<size_t>(record)].words;
    words[kWordForced] = 1;
    if (outcome.kind == kOutcomeMiss) {
        words[kWordResult] = kOutcomeResultMiss;
        words[kWordDamage] = 0;
        return;
    }
    words[kWordResult] = kOutcomeResultHit;
    vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(squad, unitIndex);
    const int32_t currentHp = unit != nullptr ? GetHp(unit) : 0;
    const int32_t damage = unit != nullptr ? EventBattleDamage(outcome, currentHp, GetMaxHp(unit)) : 0;
    words[kWordDamage] = damage;
    words[kWordReaction] = outcome.hitFlag == 1 ? 1 : 3;
    words[kWordPlainWeapon] = classFlag ? 0 : 1;
    if (unit != nullptr) words[kWordGrade] = EventBattleDamageGrade(damage, currentHp);
    switch (outcome.kind) {
        case 4: words[kWordMarkKind4] = 1; break;
        case 5:
            words[kWordResult] = kOutcomeResultSpecial;
            words[kWordMarkKind5] = 1;
            break;
        case 6:
            words[kWordResult] = kOutcomeResultSpecial;
            words[kWordMarkKind6] = 1;
            break;
        case 7: words[kWordClearedByKind7] = 0; break;
        case 8: words[kWordClearedByKind8] = 0; break;
        case 9: words[kWordMarkKind9] = 1; break;
        default: break;
    }
}

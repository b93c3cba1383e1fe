// Stand-in: no battle fills the record; it stays empty unless a test fills it.
#include "battle/battle_reward.h"

BattleRewardRecord& GetBattleRewardRecord() {
    static BattleRewardRecord record;
    return record;
}

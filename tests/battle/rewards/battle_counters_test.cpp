// The squads' battle counters (the player squads' tension, 0 to 10) after a battle and after a support command; the
// per-phase battle count of the repeated-battle penalty is not theirs.
#include <gtest/gtest.h>

#include "map/providers/battle_counters.h"
#include "battle/rewards/battle_result_summary.h"
#include "data/squads/tag_dun.h"
#include "rules/values/values_fixture.h"

namespace {

class BattleCounterTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        SetBlankParts();
        ClearResultSummary(summary);
        Fill(summary.first, Make(), 3, 2, 3);      // 3 kills, level 2 to 3
        Fill(summary.second, Make(ruletest::kPilotB), 1, 5, 5);  // 1 kill, level kept
        summary.secondRecordPresent = 1;
    }
    void Fill(CrewGrowthRecord& record, vela::mt::Coordinator* unit, int16_t kills, uint8_t before, uint8_t after) {
        record.unit = unit;
        record.squad = Place(unit, 0, static_cast<int16_t>(2 + squads_++), 2);
        record.squad->State().tensionGauge = 1;
        record.crewCount = 1;
        record.crew[0] = unit->pilot;
        record.killsGained[0] = kills;
        record.levelBefore[0] = before;
        record.levelAfter[0] = after;
    }
    uint8_t Counter(const CrewGrowthRecord& record) const { return record.squad->State().tensionGauge; }

    BattleResultSummary summary;
    int squads_ = 0;
};

TEST_F(BattleCounterTest, ABattleRaisesBothSquadsByKillsAndLevels) {
    RaiseBattleCountersAfterCommand(summary, false, {});
    EXPECT_EQ(Counter(summary.first), 5);   // 1 + 3 kills + 1 level
    EXPECT_EQ(Counter(summary.second), 2);  // 1 + 1 kill
    EXPECT_EQ(summary.battleCounterAfter, 5);
    EXPECT_EQ(summary.first.squad->State().phaseBattleCount, 0);  // the per-phase battle count is untouched
    // The next battle caps the counter at 10.
    RaiseBattleCountersAfterCommand(summary, false, {});
    RaiseBattleCountersAfterCommand(summary, false, {});
    EXPECT_EQ(Counter(summary.first), 10);
    // Only an active player squad has a battle counter.
    summary.first.squad->State().side = 8;
    summary.first.squad->State().tensionGauge = 1;
    RaiseBattleCountersAfterCommand(summary, false, {});
    EXPECT_EQ(Counter(summary.first), 1);
}

TEST_F(BattleCounterTest, AMapWeaponCountsTwoKillsAndAnExtraPartDoublesTheGain) {
    summary.first.killsGained[0] = 6;
    Part(20).special115 = 13;
    Equip(summary.first.unit, 0, 20);
    RaiseBattleCountersAfterCommand(summary, false, {.mapWeapon = true});
    EXPECT_EQ(Counter(summary.first), 7);  // 1 + (2 kills + 1 level) x 2
}

TEST_F(BattleCounterTest, WithheldScriptedAndSupportCommandCases) {
    RaiseBattleCountersAfterCommand(summary, false, {.rewardsWithheld = true});
    RaiseBattleCountersAfterCommand(summary, true, {.rewardsWithheld = true});
    RaiseBattleCountersAfterCommand(summary, false, {.scripted = true});
    EXPECT_EQ(Counter(summary.first), 1);
    EXPECT_EQ(Counter(summary.second), 1);
    // A support command counts the supporter's levels only, scripted or not.
    RaiseBattleCountersAfterCommand(summary, true, {.scripted = true});
    EXPECT_EQ(Counter(summary.first), 2);
    EXPECT_EQ(Counter(summary.second), 1);
    EXPECT_EQ(summary.battleCounterAfter, 2);
}

}  // namespace

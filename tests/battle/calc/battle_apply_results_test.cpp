// Applying a calculated battle of the live pair: HP, EN and ammunition taken once, rewards settled before the damage,
// the drops of paid-out targets cleared, and a scripted battle or stage rule 5 settling nothing while the damage
// still lands. The squads are the preparation tests' fighters (one attack's raw damage is 1000) at 5000 HP and
// 100 EN; every attack hits and none is critical.
#include <gtest/gtest.h>

#include <deque>

#include "app/progress/game_progress.h"
#include "battle/battle_calc.h"
#include "battle/battle_result_summary.h"
#include "battle/battle_reward.h"
#include "battle/prep/battle_prep_fixture.h"
#include "data/records/group_record.h"
#include "data/records/robot_drops.h"
#include "rules/status/ailments.h"
#include "script/stage_rules_standin.h"

namespace {

using rask::mt::TagDun;

constexpr uint32_t kWillLockFlag = 0x20;  // the pilot's lock flags: Will locked

class ApplyResultsTest : public preptest::PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        enemy_ = Fighter(8, 5, 5);
        player_ = Fighter(0, 6, 5);
        for (TagDun* tag : {enemy_, player_}) {
            tag->Unit()->SetGroupRecord(&groups_.emplace_back());
            RobotOf(tag).maxHp = RobotOf(tag).hp = 5000;
            RobotOf(tag).maxEn = RobotOf(tag).en = 100;
        }
        ResetBattleOverrides(overrides_);
        for (BattleScriptOverride& row : overrides_.rows) {
            row.words[0] = 1;  // hit
            row.words[5] = 3;  // no critical
        }
    }
    void TearDown() override {
        GetBattleCalc().SetResultSummary(nullptr);
        PrepWorld::TearDown();
    }

    static RobotData& RobotOf(TagDun* tag) { return *tag->Unit()->robot->data; }
    static WeaponRecord& WeaponOf(TagDun* tag) { return *tag->Unit()->robot->weapons->weapons[0]; }
    static uint32_t GroupFlags(TagDun* tag) { return tag->Unit()->GetGroupRecord()->flagsWord; }

    // `attacker` attacks `defender`, which answers with `action`; the battle is calculated and applied.
    void Fight(TagDun* attacker, TagDun* defender, int32_t action) {
        Prep().SetAttacker(attacker, 0, 0);
        Prep().SelectWeapon(0);
        Prep().SetDefender(defender);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, action, action == kActionAttack ? 0 : -1);
        GetBattleCalc().ResolveExchange(&overrides_, 0, 1);
        GetBattleCalc().ApplyResults();
    }

    TagDun* enemy_ = nullptr;
    TagDun* player_ = nullptr;
    BattleOverrides overrides_;
    std::deque<RobotGroupRecord> groups_;
};

TEST_F(ApplyResultsTest, AnExchangeTakesHpAndEnOnceAndSettlesTheCounteringPlayer) {
    WeaponOf(enemy_).baseEnCost = 30;
    WeaponOf(player_).baseEnCost = 20;
    Fight(enemy_, player_, kActionAttack);
    ASSERT_EQ(GetBattleCalc().Result().exchangeCount, 2);
    EXPECT_EQ(RobotOf(player_).hp, 4000);
    EXPECT_EQ(RobotOf(enemy_).hp, 4000);
    EXPECT_EQ(RobotOf(enemy_).en, 70);
    EXPECT_EQ(RobotOf(player_).en, 80);
    // The defending player squad's growth record is settled: its counter hit the enemy, so it gains experience.
    const BattleResultSummary& summary = GetBattleResultSummary();
    EXPECT_EQ(summary.valid, 1);
    EXPECT_EQ(summary.first.squad, player_);
    EXPECT_GT(summary.first.experienceGained[0], 0);
    EXPECT_TRUE(GetBattleCalc().HasSkillProgramDrops() == false);

    // A second application of another battle starts from an empty summary (Will back at 100: the first battle's
    // Will events raised it, and Will scales the damage).
    player_->Unit()->pilot->data->will = 100;
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(RobotOf(enemy_).hp, 3000);
    EXPECT_EQ(RobotOf(player_).en, 60);
    EXPECT_EQ(GetBattleResultSummary().first.squad, player_);
}

TEST_F(ApplyResultsTest, ADestroyedTargetsDropsArePaidOnceThenCleared) {
    RobotOf(enemy_).hp = 1000;
    RobotDrops drops;
    drops.money = 500;
    drops.skillPrograms[0] = 3;
    WriteRobotDrops(RobotOf(enemy_), drops);
    const int32_t moneyBefore = GetMoney();
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(RobotOf(enemy_).hp, 0);
    const BattleResultSummary& summary = GetBattleResultSummary();
    EXPECT_EQ(summary.extraMoney, 500);
    EXPECT_EQ(summary.skillProgramCount, 1);
    EXPECT_TRUE(GetBattleCalc().HasSkillProgramDrops());
    EXPECT_EQ(GetMoney(), moneyBefore + 500);
    // Paid out before they were cleared: the robot carries nothing now and the marker is gone.
    EXPECT_FALSE(HasAnyDrop(ReadRobotDrops(RobotOf(enemy_))));
    EXPECT_EQ(GroupFlags(enemy_) & kGroupFlagDropMarker, 0u);
    // The reward list shows the money line.
    EXPECT_NE(GetBattleRewardRecord().filled, 0);
}

TEST_F(ApplyResultsTest, AScriptedBattleOrStageRule5SettlesNothingButTheDamageLands) {
    struct Case {
        const char* name;
        bool scripted;
        int32_t enLeft;  // a scripted battle pays no EN
    };
    for (const Case c : {Case{"scripted", true, 100}, Case{"stage rule 5", false, 70}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        overrides_.mode = c.scripted ? 1 : 0;
        standin::SetStageRule(5, !c.scripted);
        WeaponOf(player_).baseEnCost = 30;
        RobotOf(enemy_).hp = 1000;
        RobotDrops drops;
        drops.money = 500;
        WriteRobotDrops(RobotOf(enemy_), drops);
        const int32_t moneyBefore = GetMoney();
        Fight(player_, enemy_, kActionNone);
        EXPECT_EQ(RobotOf(enemy_).hp, 0);
        EXPECT_EQ(RobotOf(player_).en, c.enLeft);
        EXPECT_EQ(GetBattleResultSummary().valid, 0);
        EXPECT_EQ(GetMoney(), moneyBefore);
        EXPECT_EQ(ReadRobotDrops(RobotOf(enemy_)).money, 500);  // nothing was paid, nothing is taken
        EXPECT_EQ(GetBattleRewardRecord().filled, 0);
    }
}

TEST_F(ApplyResultsTest, AMapWeaponPaysItsCostOnceAndHitsEveryTarget) {
    WeaponRecord& weapon = Arm(player_->Unit(), 1, {.power = 1000, .maxRange = 3, .enCost = 40, .mapKind = 1});
    for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    TagDun* second = Fighter(8, 7, 5);
    RobotOf(second).maxHp = RobotOf(second).hp = 5000;
    for (TagDun* tag : {enemy_, second}) tag->State().stateFlags |= 0x20;  // in the weapon's area
    Prep().SetAttacker(player_, 0, 0);
    Prep().SelectWeapon(1);
    Prep().BuildMapWeaponTargets();
    ASSERT_EQ(Prep().Data().mapTargetCount, 2);
    GetBattleCalc().CalculateMapWeaponBattle(&overrides_, 1);
    ASSERT_EQ(GetBattleCalc().Result().exchangeCount, 2);
    GetBattleCalc().ApplyResults();
    EXPECT_EQ(RobotOf(player_).en, 60);
    EXPECT_EQ(RobotOf(enemy_).hp, 4000);
    EXPECT_EQ(RobotOf(second).hp, 4000);
}

TEST_F(ApplyResultsTest, AWithdrawnTargetIsMarkedAndLosesItsWholeHp) {
    WeaponOf(player_).ailmentKind = 9;  // Will - 10
    enemy_->Unit()->pilot->data->will = 89;
    Fight(player_, enemy_, kActionNone);
    ASSERT_EQ(GetBattleCalc().Result().exchanges[0].target->outcome & kOutcomeWithdrawn, kOutcomeWithdrawn);
    EXPECT_EQ(RobotOf(enemy_).hp, 0);
    EXPECT_NE(GroupFlags(enemy_) & 0x400000u, 0u);
    EXPECT_EQ(GroupFlags(player_) & 0x400000u, 0u);
}

TEST_F(ApplyResultsTest, WillEventsByPersonalityWithinTheBoundsAndNotForLockedPilots) {
    // Personality 2 (row 2 of the Will event table): hit +1, missed +2, evaded +1, was hit +3, kill +3.
    struct Case {
        const char* name;
        bool miss;
        int32_t enemyHp;
        int16_t playerWill;
        uint32_t enemyLock;
        int32_t playerWillAfter;
        int32_t enemyWillAfter;
    };
    const Case cases[] = {
        {"a clean hit", false, 5000, 100, 0, 101, 103},
        {"a miss", true, 5000, 100, 0, 102, 101},
        {"a kill: hit and kill", false, 1000, 100, 0, 104, 103},
        {"the maximum Will (180) caps", false, 1000, 178, 0, 180, 103},
        {"a locked pilot keeps its Will", false, 5000, 100, kWillLockFlag, 101, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (TagDun* tag : {player_, enemy_}) tag->Unit()->pilot->definition->willChangeType = 2;
        for (BattleScriptOverride& row : overrides_.rows) row.words[0] = c.miss ? 3 : 1;  // forced miss / hit
        RobotOf(enemy_).hp = c.enemyHp;
        player_->Unit()->pilot->data->will = c.playerWill;
        enemy_->Unit()->pilot->data->lockFlags |= c.enemyLock;
        Fight(player_, enemy_, kActionNone);
        EXPECT_EQ(player_->Unit()->pilot->data->will, c.playerWillAfter);
        EXPECT_EQ(enemy_->Unit()->pilot->data->will, c.enemyWillAfter);
    }
    // The destroyed unit's side loses heart: personality 3 takes -1 for an ally destroyed, never below 50.
    TearDown();
    SetUp();
    TagDun* allyAt50 = Fighter(8, 12, 12);
    TagDun* allyAt60 = Fighter(8, 14, 12);
    for (TagDun* tag : {allyAt50, allyAt60}) tag->Unit()->pilot->definition->willChangeType = 3;
    allyAt50->Unit()->pilot->data->will = 50;
    allyAt60->Unit()->pilot->data->will = 60;
    RobotOf(enemy_).hp = 1000;
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(allyAt50->Unit()->pilot->data->will, 50);
    EXPECT_EQ(allyAt60->Unit()->pilot->data->will, 59);
    // A scripted battle moves no Will.
    TearDown();
    SetUp();
    overrides_.mode = 1;
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(player_->Unit()->pilot->data->will, 100);
    EXPECT_EQ(enemy_->Unit()->pilot->data->will, 100);
}

TEST_F(ApplyResultsTest, TheSupportAttackerAndDefenderEachUseOneOfTheirCounters) {
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "ordinary");
        TearDown();
        SetUp();
        overrides_.mode = scripted ? 1 : 0;
        TagDun* supporter = Fighter(8, 6, 4);
        supporter->Unit()->pilot->data->supportAttackCount = 2;
        TagDun* guard = Guard(0, 7, 5);
        RobotOf(guard).maxHp = RobotOf(guard).hp = 5000;
        guard->Unit()->pilot->data->supportDefenceCount = 2;
        Prep().SetAttacker(enemy_, 0, 0);
        Prep().SelectWeapon(0);
        Prep().SetDefender(player_);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, kActionNone, -1);
        Prep().SetAttackerSupportSlotCount(1);
        Prep().AddSupportAttacker(supporter, 0);
        Prep().SelectAttackerSupport(supporter);
        Prep().SetDefenderSupportSlotCount(1);
        Prep().AddSupportDefender(guard, 0);
        Prep().SelectDefenderSupport(0);
        GetBattleCalc().ResolveExchange(&overrides_, 0, 1);
        // Attack (the guard standing in), the defender's idle exchange, the support attack.
        const BattleResultRecord& r = GetBattleCalc().Result();
        ASSERT_EQ(r.exchangeCount, 3);
        EXPECT_EQ(r.exchanges[0].target->unit, guard->Unit());
        EXPECT_NE(*r.exchanges[2].result & kResultOtherSupportAttacker, 0u);
        GetBattleCalc().ApplyResults();
        EXPECT_EQ(supporter->Unit()->pilot->data->supportAttackCount, scripted ? 2 : 1);
        EXPECT_EQ(guard->Unit()->pilot->data->supportDefenceCount, scripted ? 2 : 1);
    }
}

TEST_F(ApplyResultsTest, AHitsAilmentLandsOnTheTarget) {
    // By the weapon's ailment kind: the main pilot's SP or Will, the pilot ailment 5, the crew ailment 8, or robot
    // ailments 2, 7 and 4, each at level 2; the EN drain of kind 6 comes with the damage (100 - 30).
    struct Case {
        uint8_t kind;
        int32_t sp;
        int32_t will;
        int32_t pilotAilment;  // the kind set on the main pilot, 0 none
        int32_t robotAilment;  // the kind set on the robot, 0 none
        int32_t en;
    };
    const Case cases[] = {
        {1, 40, 100, 0, 0, 100}, {2, 50, 100, 0, 2, 100}, {3, 50, 95, 0, 0, 100}, {4, 50, 100, 0, 4, 100},
        {5, 50, 100, 5, 0, 100}, {6, 50, 100, 0, 0, 70},  {7, 50, 100, 0, 7, 100}, {8, 50, 100, 8, 0, 100},
        {9, 50, 90, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        WeaponOf(player_).ailmentKind = c.kind;
        PilotObject* pilot = enemy_->Unit()->pilot;
        pilot->definition->willChangeType = 4;  // "was hit" moves no Will
        pilot->data->maxSp = 100;
        pilot->data->sp = 50;
        Fight(player_, enemy_, kActionNone);
        ASSERT_EQ(GetBattleCalc().Result().exchanges[0].target->ailment, c.kind);
        EXPECT_EQ(pilot->data->sp, c.sp);
        EXPECT_EQ(pilot->data->will, c.will);
        EXPECT_EQ(RobotOf(enemy_).en, c.en);
        for (int32_t kind = 1; kind <= 9; ++kind) {
            EXPECT_EQ(GetPilotAilmentLevel(pilot, kind), kind == c.pilotAilment ? 2 : 0) << kind;
            EXPECT_EQ(GetRobotAilmentLevel(enemy_->Unit()->robot, kind), kind == c.robotAilment ? 2 : 0) << kind;
        }
    }
    // A locked pilot keeps its Will through an ailment's Will change.
    TearDown();
    SetUp();
    WeaponOf(player_).ailmentKind = 9;
    enemy_->Unit()->pilot->data->lockFlags |= kWillLockFlag;
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(enemy_->Unit()->pilot->data->will, 100);
}

}  // namespace

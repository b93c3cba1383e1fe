// Applying a calculated battle of the live pair: HP, EN and ammunition taken once, rewards settled before the damage,
// the drops of paid-out targets cleared, and a scripted battle or stage rule 5 settling nothing while the damage
// still lands; the squad-defeat bonus, the carrier and squad counters, the crews' battle counts (and the combat
// records that show them), the attacked counts, the after-battle marks, the special pilots' scores and the
// achievement statistics. The squads are the preparation tests' fighters (one attack's raw damage is 1000) at 5000 HP
// and 100 EN; every attack hits and none is critical.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "app/progress/game_progress.h"
#include "app/progress/game_state_counter.h"
#include "battle/calc/battle_calc.h"
#include "battle/rewards/battle_result_summary.h"
#include "ui/providers/battle_reward.h"
#include "battle/prep/battle_prep_fixture.h"
#include "data/records/group_record.h"
#include "data/records/robot_drops.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/ailments.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "unitdev/records/combat_records.h"
#include "data/stage_rules.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"

namespace {

using rask::mt::TagDun;

constexpr uint32_t kWillLockFlag = 0x20;  // the pilot's lock flags: Will locked
constexpr uint32_t kAttackedMark = 0x20;  // map-state flags of this battle's attacked squads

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
            // What a recomputation of the unit (after a level-up, an ailment) takes its maxima from.
            tag->Unit()->robot->definition->baseMaxHp = 5000;
            tag->Unit()->pilot->definition->baseMaxSp = 50;
        }
        ResetBattleOverrides(overrides_);
        for (BattleScriptOverride& row : overrides_.rows) {
            row.words[0] = 1;  // hit
            row.words[5] = 3;  // no critical
        }
        ResetUnlockContext();
        GameProgress& progress = GetGameProgress();
        progress.comboCount = 0;
        progress.eventCounter = 0;
        progress.windowValue = 0;
        ResetTacDamageTotal(progress.tacState);
        std::fill(std::begin(progress.unitRulesValues), std::end(progress.unitRulesValues), uint16_t{0});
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

    // The enemy attacks the player with a support attacker from another enemy squad, and a guard of another player
    // squad stands in for the player: the attack on the guard, the player's idle exchange, the support attack.
    struct SupportedBattle {
        TagDun* supporter;
        TagDun* guard;
    };
    SupportedBattle FightWithSupport() {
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
        const BattleResultRecord& r = GetBattleCalc().Result();
        EXPECT_EQ(r.exchangeCount, 3);
        EXPECT_EQ(r.exchanges[0].target->unit, guard->Unit());
        EXPECT_NE(*r.exchanges[2].result & kResultOtherSupportAttacker, 0u);
        GetBattleCalc().ApplyResults();
        return {supporter, guard};
    }

    // The career counters of the squad's main pilot: {battles fought, battles won}.
    static std::pair<uint32_t, uint32_t> Career(TagDun* tag) {
        const PilotData& data = *tag->Unit()->pilot->data;
        return {data.careerCounterA, data.careerCounterB};
    }

    // Equips the squad's unit with a part whose byte 107 (special) or 115 (extra) is `kind`.
    void EquipPart(TagDun* tag, uint8_t BoostPartRow::*column, uint8_t kind) {
        const int row = 20 + partsUsed_++;
        Part(row).*column = kind;
        Equip(tag->Unit(), 0, static_cast<uint8_t>(row));
    }

    TagDun* enemy_ = nullptr;
    TagDun* player_ = nullptr;
    int partsUsed_ = 0;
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
        SetStageRule(5, !c.scripted);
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
        SetStageRule(5, false);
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

TEST_F(ApplyResultsTest, AbilitiesAddTheirBattleWillToTheHitEventsTheirOutcomeNames) {
    // The player's pilot gains 5 more Will on a hit (result role 0), the enemy's 4 more when hit (role 3) and 2 more
    // when it evades (role 2). Personality 2: hit +1, missed +2, evaded +1, was hit +3.
    using ruletest::Condition;
    using ruletest::Effect;
    const std::vector<EffectCondition> hit = {Condition(54, 0)};
    const std::vector<EffectCondition> wasHit = {Condition(52, 0)};
    const std::vector<EffectCondition> evaded = {Condition(53, 0)};
    const std::vector<EffectRecord> five = {Effect(101, 5)};
    const std::vector<EffectRecord> four = {Effect(101, 4)};
    const std::vector<EffectRecord> two = {Effect(101, 2)};
    const std::vector<EffectClause> playerClauses = {ruletest::ClauseOf(hit, five)};
    const std::vector<EffectClause> enemyClauses = {ruletest::ClauseOf(wasHit, four), ruletest::ClauseOf(evaded, two)};
    const AbilityEntry playerAbility = EntryOf(playerClauses);
    const AbilityEntry enemyAbility = EntryOf(enemyClauses);
    struct Case {
        const char* name;
        bool miss;
        int32_t playerWillAfter;
        int32_t enemyWillAfter;
    };
    for (const Case& c : {Case{"a clean hit", false, 106, 107}, Case{"a miss", true, 102, 103}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GivePilotAbility(player_->Unit(), playerAbility, 1);
        GivePilotAbility(enemy_->Unit(), enemyAbility, 2);
        for (TagDun* tag : {player_, enemy_}) tag->Unit()->pilot->definition->willChangeType = 2;
        for (BattleScriptOverride& row : overrides_.rows) row.words[0] = c.miss ? 3 : 1;
        Fight(player_, enemy_, kActionNone);
        EXPECT_EQ(player_->Unit()->pilot->data->will, c.playerWillAfter);
        EXPECT_EQ(enemy_->Unit()->pilot->data->will, c.enemyWillAfter);
    }
}

TEST_F(ApplyResultsTest, TheSupportAttackerAndDefenderEachUseOneOfTheirCounters) {
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "ordinary");
        TearDown();
        SetUp();
        overrides_.mode = scripted ? 1 : 0;
        const SupportedBattle b = FightWithSupport();
        EXPECT_EQ(b.supporter->Unit()->pilot->data->supportAttackCount, scripted ? 2 : 1);
        EXPECT_EQ(b.guard->Unit()->pilot->data->supportDefenceCount, scripted ? 2 : 1);
        // The statistics name the two support subjects.
        const BattleAchievementStats& stats = GetBattleCalc().AchievementStats();
        EXPECT_EQ(stats.attackSubject.unit, scripted ? nullptr : b.supporter->Unit());
        EXPECT_EQ(stats.defenceSubject.unit, scripted ? nullptr : b.guard->Unit());
        EXPECT_EQ(stats.flags & kAchievementPlayerSupportAttack, 0);  // the support attacker is the enemy's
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

TEST_F(ApplyResultsTest, TheStatisticsOfABattleGoToTheAchievementTracking) {
    // The player (6, 5) attacks the enemy (5, 5), which counters: 1000 each way.
    GetGameProgress().comboCount = 5;
    player_->Unit()->pilot->definition->willChangeType = 2;
    Fight(player_, enemy_, kActionAttack);
    const int32_t dealt = GetBattleCalc().Result().exchanges[0].target->damage;  // raised by the combo
    EXPECT_TRUE(IsUnlockTrackingOn());
    const BattleAchievementStats& stats = GetUnlockContext().battleSummary;
    EXPECT_EQ(stats.distance, 1);
    EXPECT_EQ(stats.flags, kAchievementComboOfFive);
    EXPECT_GT(dealt, 1000);
    EXPECT_EQ(stats.largestDamage, dealt);
    EXPECT_EQ(stats.criticalKills, 0);
    EXPECT_EQ(stats.specialFlags, 0);
    EXPECT_EQ(stats.kills, 0);
    // Only the player group's damage counts, not the enemy's counter.
    EXPECT_EQ(GetTacState().damageTotal, static_cast<uint32_t>(dealt));
    // The Will events moved the Will while the tracking was paused: the Will trigger did not record them.
    EXPECT_NE(player_->Unit()->pilot->data->will, 100);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);

    // A critical kill by a small robot of a large one (class 3).
    TearDown();
    SetUp();
    for (BattleScriptOverride& row : overrides_.rows) row.words[5] = 1;  // always critical
    RobotOf(enemy_).hp = 1000;
    RobotOf(enemy_).kindSummary = 3;
    Fight(player_, enemy_, kActionNone);
    const BattleAchievementStats& kill = GetUnlockContext().battleSummary;
    EXPECT_EQ(kill.criticalKills, 1);
    EXPECT_EQ(kill.kills, 1);
    EXPECT_EQ(kill.specialFlags, kAchievementGiantKilled);
    EXPECT_EQ(kill.largestDamage, GetBattleCalc().Result().exchanges[0].target->damage);

    // The enemy attacks; the player, down to 900 of 5000 HP (20 % or less), answers with a counter weapon and
    // leaves the enemy at 5 HP.
    TearDown();
    SetUp();
    RobotOf(player_).hp = 1900;
    RobotOf(enemy_).hp = 1005;
    WeaponOf(player_).attributes |= 0x1000;
    Fight(enemy_, player_, kActionAttack);
    ASSERT_EQ(RobotOf(enemy_).hp, 5);
    const BattleAchievementStats& close = GetUnlockContext().battleSummary;
    EXPECT_EQ(close.flags, kAchievementLowHpSurvivor);
    EXPECT_EQ(close.specialFlags, kAchievementPlayerNearlyDown | kAchievementCounterWeapon);
    EXPECT_EQ(close.largestDamage, 1000);

    // A scripted battle hands nothing on and takes no snapshot.
    TearDown();
    SetUp();
    overrides_.mode = 1;
    Fight(player_, enemy_, kActionAttack);
    EXPECT_EQ(GetUnlockContext().battleSummary.distance, -1);  // no summary handed on
    EXPECT_EQ(GetTacState().damageTotal, 0u);
}

TEST_F(ApplyResultsTest, AMapWeaponsStatisticsTakeItsLargestHitAndItsTotal) {
    WeaponRecord& weapon = Arm(player_->Unit(), 1, {.power = 1000, .maxRange = 3, .enCost = 40, .mapKind = 1});
    for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    TagDun* second = Fighter(8, 7, 5);
    RobotOf(second).maxHp = RobotOf(second).hp = 500;
    for (TagDun* tag : {enemy_, second}) tag->State().stateFlags |= 0x20;  // in the weapon's area
    Prep().SetAttacker(player_, 0, 0);
    Prep().SelectWeapon(1);
    Prep().BuildMapWeaponTargets();
    GetBattleCalc().CalculateMapWeaponBattle(&overrides_, 1);
    GetBattleCalc().ApplyResults();
    const BattleResultRecord& r = GetBattleCalc().Result();
    ASSERT_EQ(r.exchangeCount, 2);
    const int32_t first = r.exchanges[0].target->damage;
    const int32_t other = r.exchanges[1].target->damage;
    const BattleAchievementStats& stats = GetUnlockContext().battleSummary;
    EXPECT_EQ(stats.flags, kAchievementMapWeapon);
    EXPECT_EQ(stats.largestDamage, std::max(first, other));
    EXPECT_EQ(GetTacState().damageTotal, static_cast<uint32_t>(first + other));
    EXPECT_EQ(stats.criticalKills, 0);  // not counted for a map weapon
}

TEST_F(ApplyResultsTest, AWipedOutHostileSquadEarnsTheArmedSquadDefeatBonus) {
    struct Case {
        const char* name;
        bool armed;  // EX action 3 on
        int32_t enemyHp;
        bool marked;
        bool stillArmed;
    };
    const Case cases[] = {
        {"armed, the enemy squad wiped out", true, 1000, true, false},
        {"armed, the enemy survives: the action is used up all the same", true, 5000, false, false},
        {"not armed", false, 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.armed) SetTagExAction(player_, 3);
        RobotOf(enemy_).hp = c.enemyHp;
        Fight(player_, enemy_, kActionNone);
        EXPECT_EQ((player_->State().stateFlags & 0x400) != 0, c.marked);
        EXPECT_EQ(IsTagExActionActive(player_, 3), c.stillArmed);
    }
}

TEST_F(ApplyResultsTest, CrossingATenOfTheKillTotalRaisesThePlayerCarriersCounters) {
    const auto carrier = [this](int side, int16_t x, bool doubled) {
        TagDun* tag = Fighter(side, x, 12);
        tag->Unit()->robot->definition->flags |= kRobotCarrier;
        if (doubled) EquipPart(tag, &BoostPartRow::special115, 13);
        return tag;
    };
    struct Case {
        int32_t killsBefore;
        int32_t plain;
        int32_t doubled;
    };
    for (const Case c : {Case{9, 1, 2}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.killsBefore);
        TearDown();
        SetUp();
        TagDun* plain = carrier(0, 10, false);
        TagDun* doubled = carrier(0, 12, true);
        TagDun* enemyCarrier = carrier(8, 14, false);
        TagDun* notCarrier = Fighter(0, 16, 12);
        GetGameProgress().eventCounter = c.killsBefore;
        RobotOf(enemy_).hp = 1000;
        Fight(player_, enemy_, kActionNone);
        ASSERT_EQ(GetGameProgress().eventCounter, c.killsBefore + 1);
        EXPECT_EQ(GetTagTension(plain), c.plain);
        EXPECT_EQ(GetTagTension(doubled), c.doubled);
        EXPECT_EQ(enemyCarrier->State().tensionGauge, 0);
        EXPECT_EQ(GetTagTension(notCarrier), 0);
        // The attacker's own counter gains its kill (step of the growth records), not the carriers' tens.
        EXPECT_EQ(GetBattleResultSummary().battleCounterAfter, GetTagTension(player_));
        EXPECT_GE(GetTagTension(player_), 1);
    }
}

TEST_F(ApplyResultsTest, TheFirstSquadDefeatOfASideGivesItsPilotTheExtraPartsSp) {
    // Every pilot has 20 of 50 SP; a part of extra kind 5 gives the side's main pilot 10 when the side wipes out a
    // hostile squad, the attacker's side by its attack, the defender's by its counter.
    struct Case {
        const char* name;
        bool playerAttacks;
        bool part;
        int32_t enemyHp;
        int32_t playerSp;
    };
    const Case cases[] = {
        {"the attacker wipes out the defender", true, true, 1000, 30},
        {"without the part", true, false, 1000, 20},
        {"the defender survives", true, true, 5000, 20},
        {"the defender's counter wipes out the attacker", false, true, 1000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.part) EquipPart(player_, &BoostPartRow::special115, 5);
        RobotOf(enemy_).hp = c.enemyHp;
        if (c.playerAttacks) {
            Fight(player_, enemy_, kActionNone);
        } else {
            Fight(enemy_, player_, kActionAttack);
        }
        EXPECT_EQ(player_->Unit()->pilot->data->sp, c.playerSp);
    }
}

TEST_F(ApplyResultsTest, EachParticipantsCrewCountsTheBattlesItFoughtAndThoseItWon) {
    // An exchange both ways: both crews fought, neither destroyed anything; the stage counts the battle. The player's
    // pilot has a sub pilot (pilots of their own ids, so that the enemy's pilot is not in the crew).
    player_->Unit()->pilot->definition->pilotId = ruletest::kPilotC;
    MakeCrew(player_->Unit(), {Make(ruletest::kPilotB)});
    SetTagExAction(player_, 1);
    Fight(player_, enemy_, kActionAttack);
    EXPECT_EQ(Career(player_), (std::pair<uint32_t, uint32_t>{1, 0}));
    EXPECT_EQ(Career(enemy_), (std::pair<uint32_t, uint32_t>{1, 0}));
    PilotObject* crew[kCrewCapacity] = {};
    ASSERT_EQ(ListCrew(player_->Unit(), crew, true), 2);
    EXPECT_EQ(crew[1]->data->careerCounterA, 1u);  // the sub pilot fought too
    EXPECT_FALSE(IsTagExActionActive(player_, 1));  // its own attack used up EX action 1
    EXPECT_EQ(GetGameStateCounter(), 1);

    // A kill without a counter: the attacker fought and won; the counters stop at 99999.
    player_->Unit()->pilot->data->careerCounterB = 99999;
    RobotOf(enemy_).hp = 1000;
    Fight(player_, enemy_, kActionNone);
    EXPECT_EQ(Career(player_), (std::pair<uint32_t, uint32_t>{2, 99999}));
    EXPECT_EQ(Career(enemy_), (std::pair<uint32_t, uint32_t>{2, 0}));
    EXPECT_EQ(GetGameStateCounter(), 2);

    // The support attacker of another squad and the guard that stood in as a support defender did not "fight".
    TearDown();
    SetUp();
    const SupportedBattle b = FightWithSupport();
    EXPECT_EQ(Career(b.supporter), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(Career(b.guard), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(Career(enemy_), (std::pair<uint32_t, uint32_t>{1, 0}));

    // A scripted battle counts nothing, not even on the stage.
    TearDown();
    SetUp();
    overrides_.mode = 1;
    Fight(player_, enemy_, kActionAttack);
    EXPECT_EQ(Career(player_), (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_EQ(GetGameStateCounter(), 0);
}

TEST_F(ApplyResultsTest, TheCombatRecordsShowTheBattlesJustFought) {
    // The player's unit as the records take it: in the main list, in a squad of side 0, a fixed robot flown by a
    // fixed combat pilot.
    vela::mt::Coordinator* unit = player_->Unit();
    unit->robot->definition->flags |= uint64_t{1} << 36;
    unit->pilot->definition->flags |= 0x80000;
    GetMainUnitList().Append(unit);
    Fight(player_, enemy_, kActionAttack);  // fought, nothing destroyed
    RobotOf(enemy_).hp = 1000;
    Fight(player_, enemy_, kActionNone);    // fought and destroyed the enemy
    TagDun* second = Fighter(8, 7, 5);
    Fight(second, player_, kActionNone);    // attacked without answering: fought, nothing destroyed

    // The fixture's pilots stand outside the resource tables whose list marks the unit collectors clear before they
    // pair units by pilot; clear the mark the battle's collections left, as they would.
    unit->pilot->data->listMarkPairing = 0;
    // The unlock recount that opening the window runs belongs to the unlock tracking's tests; left out here.
    DisableUnlockTracking();
    OpenCombatRecords();
    EnableUnlockTracking();
    const CombatRecordSummary& summary = GetCombatRecordTop().summary;
    EXPECT_EQ(summary.valid, 1);
    EXPECT_EQ(summary.counters[kRecordBattlesFought], 3);
    EXPECT_EQ(summary.counters[kRecordBattlesWon], 1);
    EXPECT_EQ(summary.counters[kRecordKills], 1);
    EXPECT_EQ(summary.gauge, 33);  // one battle in three won
    GetMainUnitList().Clear();
}

TEST_F(ApplyResultsTest, AnAttackedSquadCountsTheBattleUpToTwentyUnlessAPartStopsIt) {
    struct Case {
        const char* name;
        uint8_t before;
        bool part;  // special kind 6
        bool scripted;
        uint8_t after;
    };
    const Case cases[] = {
        {"one more", 3, false, false, 4},
        {"at most 20", 20, false, false, 20},
        {"a part of special kind 6 resets it", 7, true, false, 0},
        {"not in a scripted battle", 3, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        overrides_.mode = c.scripted ? 1 : 0;
        if (c.part) EquipPart(enemy_, &BoostPartRow::special107, 6);
        enemy_->State().byte77 = c.before;
        player_->State().byte77 = 2;
        Fight(player_, enemy_, kActionAttack);
        EXPECT_EQ(enemy_->State().byte77, c.after);
        EXPECT_EQ(player_->State().byte77, 2);  // the attacker's side is not counted, even when countered
        EXPECT_EQ(enemy_->State().stateFlags & (kAttackedMark | 0x40u), 0u);
    }
    // A support defender of another squad counts for the squad it covered.
    TearDown();
    SetUp();
    const SupportedBattle b = FightWithSupport();
    EXPECT_EQ(player_->State().byte77, 1);
    EXPECT_EQ(b.guard->State().byte77, 0);
}

TEST_F(ApplyResultsTest, AParticipantsPendingAfterBattleMarkIsSettled) {
    // The mark a battle leaves pending on a pilot (lock bit 19, cleared as each calculation starts) is settled into
    // bit 4 once the battle is applied.
    for (const bool scripted : {false, true}) {
        SCOPED_TRACE(scripted ? "scripted" : "ordinary");
        TearDown();
        SetUp();
        overrides_.mode = scripted ? 1 : 0;
        Prep().SetAttacker(player_, 0, 0);
        Prep().SelectWeapon(0);
        Prep().SetDefender(enemy_);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, kActionNone, -1);
        GetBattleCalc().ResolveExchange(&overrides_, 0, 1);
        uint32_t& flags = enemy_->Unit()->pilot->data->lockFlags;
        flags |= 0x80000;
        GetBattleCalc().ApplyResults();
        EXPECT_EQ(flags & 0x80010u, scripted ? 0x80000u : 0x10u);
    }
}

TEST_F(ApplyResultsTest, TheSpecialPilotsScoresFollowTheirHitsWithinZeroTo400) {
    // The player's pilot is special pilot 0 (definition 370), the enemy's special pilot 1 (371). The actor scores
    // +c for a hit, -2 for a miss and +3c for a kill; the target -1 for a hit taken and +c for a miss; c is 2 for a
    // robot with an ability whose id's upper half is 12960.
    struct Case {
        const char* name;
        bool miss;
        int32_t enemyHp;
        bool doubleStep;
        uint16_t playerBefore;
        uint16_t enemyBefore;
        uint16_t playerAfter;
        uint16_t enemyAfter;
    };
    const Case cases[] = {
        {"a hit", false, 5000, false, 100, 100, 101, 99},
        {"a miss", true, 5000, false, 100, 100, 98, 101},
        {"a kill", false, 1000, false, 100, 100, 104, 99},
        {"a kill with the double step", false, 1000, true, 100, 100, 108, 99},
        {"capped at 400", false, 1000, false, 399, 100, 400, 99},
        {"never below 0", false, 5000, false, 100, 0, 101, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        player_->Unit()->pilot->definition->definitionNumber = 370;
        enemy_->Unit()->pilot->definition->definitionNumber = 371;
        if (c.doubleStep) {
            player_->Unit()->robot->definition->robotId = (12960 << 16) | 5;
            RobotOf(player_).robotAbility = 1;
        }
        for (BattleScriptOverride& row : overrides_.rows) row.words[0] = c.miss ? 3 : 1;
        GetGameProgress().unitRulesValues[0] = c.playerBefore;
        GetGameProgress().unitRulesValues[1] = c.enemyBefore;
        RobotOf(enemy_).hp = c.enemyHp;
        Fight(player_, enemy_, kActionNone);
        EXPECT_EQ(GetGameProgress().unitRulesValues[0], c.playerAfter);
        EXPECT_EQ(GetGameProgress().unitRulesValues[1], c.enemyAfter);
    }
}

}  // namespace

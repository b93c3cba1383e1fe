#include "battleanim/playback/battle_world.h"

#include <gtest/gtest.h>

#include "battleanim/playback/battle_act.h"
#include "battleanim/resources/battle_system.h"
#include "battle/providers/playback_input.h"

namespace {

// A world set up in a block of the test's own, on the input the test fills.
class WorldSetUpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlaybackInput(input_, 1); }

    BattleUnitEntry& Unit(int32_t maxHp, int32_t hp, int16_t en) {
        BattleUnitEntry* unit = AddUnitEntry(input_);
        unit->maxHp = maxHp;
        unit->hp = hp;
        unit->en = en;
        return *unit;
    }
    // Action k: `actor` (its EN cost) on `target` (the damage and the EN values of its result).
    BattleTargetResult& Attack(int k, BattleUnitEntry& actor, int16_t enCost, BattleUnitEntry& target, int32_t damage) {
        PlaybackAction& action = input_.actions[static_cast<size_t>(k)];
        BattleActorEntry* entry = AddActorEntry(action);
        entry->unit = &actor;
        entry->enCost = enCost;
        BattleTargetResult* result = AddTargetResult(action);
        result->unit = &target;
        result->damage = damage;
        return *result;
    }
    const BtlActList& SetUpWorld(int actionCount) {
        input_.options[kOptActionCount] = static_cast<uint8_t>(actionCount);
        world_.SetUp(input_, GetBtlSystem());
        return GetBtlSystem().actList;
    }

    BattlePlaybackInput input_;
    Telmar::ObjWorld world_;
};

TEST_F(WorldSetUpTest, HitStatesFollowTheHpLeftAndTheDamage) {
    struct Case {
        int32_t hpBefore;
        int32_t damage;
        int32_t hpState;
    };
    // Max HP 1000: what is left decides, unless the hit took at most 50.
    const Case cases[] = {
        {300, 300, 0},   // destroyed
        {300, 900, 0},   // more damage than HP: clamped to 0
        {550, 50, 3},    // half left, light hit
        {551, 51, 2},    // half left
        {251, 51, 1},    // a fifth left
        {301, 51, 2},    // exactly a quarter left
        {300, 51, 1},    // just below a quarter
        {851, 51, 3},    // most left, whatever the damage
        {900, 100, 3},
        {1000, 250, 3},  // exactly three quarters left
        {1000, 251, 2},
    };
    for (const Case& c : cases) {
        ResetPlaybackInput(input_, 1);
        BattleUnitEntry& attacker = Unit(1000, 1000, 100);
        BattleUnitEntry& target = Unit(1000, c.hpBefore, 100);
        Attack(0, attacker, 0, target, 0);
        BattleTargetResult& result = Attack(1, attacker, 0, target, c.damage);
        SetUpWorld(2);
        EXPECT_EQ(result.hpState, c.hpState) << c.hpBefore << " less " << c.damage;
    }
}

TEST_F(WorldSetUpTest, KeepStatesLeavesTheGivenHitStates) {
    BattleUnitEntry& attacker = Unit(1000, 1000, 100);
    BattleUnitEntry& target = Unit(1000, 300, 100);
    Attack(0, attacker, 0, target, 0);
    BattleTargetResult& result = Attack(1, attacker, 0, target, 300);
    result.hpState = 2;
    input_.options[kOptKeepStates] = 1;
    SetUpWorld(2);
    EXPECT_EQ(result.hpState, 2);
    EXPECT_EQ(GetBtlSystem().actList.acts[1].targets[0].hpAfter, 0);
}

TEST_F(WorldSetUpTest, HpAndEnCarryFromActToActWithinTheirBounds) {
    BattleUnitEntry& a = Unit(5000, 3000, 100);
    BattleUnitEntry& b = Unit(4000, 2500, 50);
    Attack(0, a, 0, b, 0);
    BattleTargetResult& first = Attack(1, a, 60, b, 1000);
    first.value = 20;  // the result's EN values
    first.value2 = 5;
    first.byte1 = 5;
    Attack(2, b, 40, a, 2000);       // the counter
    Attack(3, a, 60, b, 2000);       // a has 40 EN left: clamped to 0; b has 1500 HP left: clamped to 0
    Attack(4, b, 0, a, -9000);       // a negative damage heals, but not past max HP
    const BtlActList& acts = SetUpWorld(5);

    ASSERT_EQ(acts.count, 6u);
    const BtlAct& act1 = acts.acts[1];
    EXPECT_EQ(act1.kind, 1);
    EXPECT_EQ(act1.actorCount, 1);
    EXPECT_EQ(act1.actors[0].hpBefore, 3000);
    EXPECT_EQ(act1.actors[0].hpAfter, 3000);
    EXPECT_EQ(act1.actors[0].enBefore, 100);
    EXPECT_EQ(act1.actors[0].enAfter, 40);
    EXPECT_EQ(act1.targetCount, 1);
    EXPECT_EQ(act1.targets[0].hpBefore, 2500);
    EXPECT_EQ(act1.targets[0].hpAfter, 1500);
    EXPECT_EQ(act1.targets[0].enBefore, 50);
    EXPECT_EQ(act1.targets[0].enAfter, 20);
    EXPECT_EQ(act1.targets[0].record, &first);

    const BtlAct& act2 = acts.acts[2];
    EXPECT_EQ(act2.actors[0].enBefore, 20);  // b's EN after its hit
    EXPECT_EQ(act2.actors[0].enAfter, 0);    // 20 less 40
    EXPECT_EQ(act2.targets[0].hpAfter, 1000);

    const BtlAct& act3 = acts.acts[3];
    EXPECT_EQ(act3.actors[0].enBefore, 40);
    EXPECT_EQ(act3.actors[0].enAfter, 0);
    EXPECT_EQ(act3.targets[0].hpBefore, 1500);
    EXPECT_EQ(act3.targets[0].hpAfter, 0);

    EXPECT_EQ(acts.acts[4].targets[0].hpBefore, 1000);
    EXPECT_EQ(acts.acts[4].targets[0].hpAfter, 5000);
    EXPECT_EQ(acts.acts[5].kind, 2);
    // The input's own values are untouched, and no unit keeps a pointer into the world.
    EXPECT_EQ(a.hp, 3000);
    EXPECT_EQ(b.en, 50);
    EXPECT_EQ(a.running, nullptr);
}

TEST_F(WorldSetUpTest, SecondaryTargetsShowTheirValuesUnchangedBesideTheFirstResult) {
    BattleUnitEntry& a = Unit(5000, 3000, 100);
    BattleUnitEntry& b = Unit(4000, 2500, 50);
    BattleUnitEntry& c = Unit(4000, 1200, 70);
    BattleUnitEntry& d = Unit(4000, 1800, 90);
    Attack(0, a, 0, b, 0);
    // Multi-target without secondary targets: one target per result.
    Attack(1, a, 10, b, 100);
    input_.actions[1].actors[0].multiTarget = 1;
    Attack(1, a, 0, c, 200);
    // Multi-target with a secondary target: only the first result.
    Attack(2, a, 10, b, 100);
    input_.actions[2].actors[0].multiTarget = 1;
    Attack(2, a, 0, c, 200);
    *AddSecondaryTarget(input_.actions[2].secondary) = &d;
    const BtlActList& acts = SetUpWorld(3);

    const BtlAct& spread = acts.acts[1];
    EXPECT_EQ(spread.targetCount, 2);
    EXPECT_EQ(spread.targets[1].hpAfter, 1000);
    EXPECT_EQ(spread.secondaryTargetCount, 0);

    const BtlAct& withSecondary = acts.acts[2];
    EXPECT_EQ(withSecondary.targetCount, 1);
    EXPECT_EQ(withSecondary.targets[0].hpBefore, 2400);
    EXPECT_EQ(withSecondary.secondaryTargetCount, 1);
    EXPECT_EQ(withSecondary.secondaryTargets[0].hpBefore, 1800);
    EXPECT_EQ(withSecondary.secondaryTargets[0].hpAfter, 1800);
    EXPECT_EQ(withSecondary.secondaryTargets[0].enAfter, 90);
}

TEST_F(WorldSetUpTest, SevenActsAtMost) {
    BattleUnitEntry& a = Unit(5000, 5000, 200);
    BattleUnitEntry& b = Unit(5000, 5000, 200);
    for (int k = 0; k < kPlaybackActions; ++k) Attack(k, a, 0, b, 10);
    const BtlActList& acts = SetUpWorld(kPlaybackActions);
    ASSERT_EQ(acts.count, 7u);
    EXPECT_EQ(acts.acts[5].action, &input_.actions[5]);
    EXPECT_EQ(acts.acts[6].kind, 2);

    // A full list hands out its last entry again.
    BtlActList full = acts;
    BtlAct& again = full.Push();
    EXPECT_EQ(&again, &full.acts[6]);
    EXPECT_EQ(full.count, 7u);
}

TEST_F(WorldSetUpTest, TheOpeningActNamesRecordZerosActors) {
    BattleUnitEntry& a = Unit(5000, 5000, 200);
    BattleUnitEntry& b = Unit(5000, 5000, 200);
    Attack(0, a, 0, b, 0);
    AddActorEntry(input_.actions[0])->unit = &b;
    input_.actions[0].side = 1;
    Attack(1, a, 0, b, 10);
    const BtlAct& opening = SetUpWorld(2).acts[0];
    EXPECT_EQ(opening.kind, 0);
    EXPECT_EQ(opening.side, 1);
    EXPECT_EQ(opening.actorCount, 2);
    EXPECT_EQ(opening.actors[1].record, &input_.actions[0].actors[1]);
    EXPECT_EQ(opening.actors[1].robotSlot, -1);
    EXPECT_EQ(opening.targetCount, 0);
    EXPECT_EQ(opening.sceneCount, 1);
}

}  // namespace

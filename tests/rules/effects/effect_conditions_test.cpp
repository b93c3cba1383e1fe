#include "rules/effects/effect_conditions.h"

#include <gtest/gtest.h>

#include "app/progress/game_progress.h"
#include "rules/providers/battle_side.h"
#include "rules/providers/im_flags.h"
#include "rules/effects/effect_fixture.h"

namespace {

using ruletest::Condition;
using ruletest::Effect;

class EffectConditionsTest : public ruletest::EffectWorld {
protected:
    bool Holds(UnitEffectParams& context, const EffectCondition& condition) {
        return EvaluateEffectCondition(context, condition);
    }
};

TEST_F(EffectConditionsTest, RobotHpAndWillThresholds) {
    vela::mt::Coordinator* unit = Make();
    unit->robot->data->hp = 500;
    UnitEffectParams context = BlankContext(Place(unit, 0, 0, 0), unit);
    struct Case {
        int32_t kind;
        int32_t value;
        bool holds;
    };
    const Case cases[] = {
        {1, 500, true}, {1, 501, false}, {2, 50, true}, {3, 50, false}, {3, 49, true}, {4, 500, true},
        {4, 499, false}, {5, 50, true}, {6, 50, false}, {6, 51, true}, {7, 100, true}, {7, 101, false},
        {0, 0, true},   {62, 0, false},  {-1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Holds(context, Condition(c.kind, c.value)), c.holds) << c.kind << " " << c.value;
    }

    // Kind 8 takes the type-114 total when it is non-zero.
    EXPECT_FALSE(Holds(context, Condition(8, 130)));
    AccumulateEffect(context, Effect(114, 90));
    EXPECT_TRUE(Holds(context, Condition(8, 130)));

    // Without a pilot, kind 7 holds for thresholds up to 0; without a robot the HP kinds are false.
    vela::mt::Coordinator* empty = Make();
    empty->pilot = nullptr;
    empty->robot = nullptr;
    UnitEffectParams bare = BlankContext(nullptr, empty);
    EXPECT_TRUE(Holds(bare, Condition(7, 0)));
    EXPECT_FALSE(Holds(bare, Condition(7, 1)));
    EXPECT_FALSE(Holds(bare, Condition(4, 100000)));
}

TEST_F(EffectConditionsTest, AreasCountsAndTheCountRegister) {
    vela::mt::Coordinator* own = Make();
    rask::mt::TagDun* ownTag = Place(own, 0, 5, 5);
    Place(Make(), 1, 6, 5);
    Place(Make(), 12, 5, 7);
    Place(Make(), 12, 9, 9);
    Place(Make(), 12, 5, 4, false);  // not on the map
    UnitEffectParams context = BlankContext(ownTag, own);

    // Outer 2, inner 1: the own tag (distance 0) never counts; inner 0 counts it.
    EXPECT_TRUE(Holds(context, Condition(9, 2, 0, 1, 2)));
    EXPECT_EQ(context.countRegister, 2);
    EXPECT_FALSE(Holds(context, Condition(9, 3, 0, 1, 2)));
    EXPECT_TRUE(Holds(context, Condition(9, 3, 0, 0, 2)));
    EXPECT_EQ(context.countRegister, 3);
    // Byte 40 equal to 1: nobody.
    EXPECT_FALSE(Holds(context, Condition(10, 1, 0, 0, 2)));
    EXPECT_EQ(context.countRegister, 0);
    // Other side groups only, byte 42 equal to the low byte of wordA: the side-12 tag in the area.
    EXPECT_TRUE(Holds(context, Condition(11, 1, 0x100, 0, 2)));
    EXPECT_EQ(context.countRegister, 1);
    // Kind 12: every tag in play of another group, no area (the one off the map too).
    EXPECT_TRUE(Holds(context, Condition(12, 3)));
    EXPECT_EQ(context.countRegister, 3);
    // Kind 13 counts id families and leaves the register alone.
    EXPECT_TRUE(Holds(context, Condition(13, 5, 0, 0x8001)));
    EXPECT_FALSE(Holds(context, Condition(13, 6, 0, 0x0030)));
    EXPECT_EQ(context.countRegister, 3);
    // An unset area (outer below inner) contains nothing.
    EXPECT_FALSE(Holds(context, Condition(9, 1, 0, 3, 2)));
    EXPECT_EQ(context.countRegister, 0);

    // A scaled clause reads the last count: the later counting condition replaces the first.
    const std::vector<EffectCondition> conditions = {Condition(9, 1, 0, 0, 2), Condition(9, 1, 0, 1, 1)};
    const std::vector<EffectRecord> effects = {Effect(16, 5, 0, 0, 1)};
    const std::vector<EffectClause> clauses = {ruletest::ClauseOf(conditions, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(own, entry);
    UnitEffectParams* built = GetEffectParams(own, ownTag);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->countRegister, 1);
    EXPECT_EQ(built->GetBattlePilotStat1Bonus(), 5);
}

TEST_F(EffectConditionsTest, TwoSubjectKinds) {
    vela::mt::Coordinator* own = Make();
    vela::mt::Coordinator* other = Make();
    rask::mt::TagDun* ownTag = Place(own, 0, 3, 3);
    rask::mt::TagDun* otherTag = Place(other, 0, 3, 3);
    UnitEffectParams context = BlankContext(ownTag, own, EffectSubject{otherTag, other});

    // Kind 30 with value 1 and support range 0: distance 0 only with inner radius 0, nothing with inner 1.
    EXPECT_TRUE(Holds(context, Condition(30, 1, 0, 0, 9)));
    EXPECT_FALSE(Holds(context, Condition(30, 1, 0, 1, 9)));
    otherTag->SetMapXY(4, 3);
    EXPECT_FALSE(Holds(context, Condition(30, 1, 0, 0, 9)));
    EXPECT_TRUE(Holds(context, Condition(30, 0, 0, 1, 1)));
    // Commander level 2 (skill 88): support range 3.
    GiveSkill(own, 0, 88, 2);
    EXPECT_EQ(GetSupportRange(own), 3);
    otherTag->SetMapXY(6, 3);
    EXPECT_TRUE(Holds(context, Condition(30, 1, 0, 1, 0)));

    EXPECT_TRUE(Holds(context, Condition(28, 0)));
    EXPECT_FALSE(Holds(context, Condition(29, 0)));  // the same side is no target
    otherTag->State().side = 12;
    EXPECT_FALSE(Holds(context, Condition(28, 0)));
    EXPECT_TRUE(Holds(context, Condition(29, 0)));
    other->pilot->data->level = 10;
    EXPECT_TRUE(Holds(context, Condition(34, 9)));
    EXPECT_FALSE(Holds(context, Condition(33, -8)));
    EXPECT_TRUE(Holds(context, Condition(33, -9)));
    EXPECT_FALSE(Holds(context, Condition(35, 0)));
    other->robot->data->hp = 500;
    EXPECT_TRUE(Holds(context, Condition(36, 0)));
    EXPECT_TRUE(Holds(context, Condition(38, 0x8001)));
    EXPECT_TRUE(Holds(context, Condition(37, 0x0030)));
    EXPECT_TRUE(Holds(context, Condition(39, 0)));

    // Kinds 31 and 32 are false while either unit has no cached plain context.
    EXPECT_FALSE(Holds(context, Condition(31, 0)));
    EXPECT_FALSE(Holds(context, Condition(32, 0)));
    own->pilot->data->stats[5] = 120;  // stat 4
    other->pilot->data->stats[5] = 100;
    ASSERT_NE(GetEffectParams(own, ownTag), nullptr);
    EXPECT_FALSE(Holds(context, Condition(31, 0)));
    ASSERT_NE(GetEffectParams(other, otherTag), nullptr);
    EXPECT_TRUE(Holds(context, Condition(31, 20)));
    EXPECT_FALSE(Holds(context, Condition(31, 21)));
    EXPECT_TRUE(Holds(context, Condition(32, -20)));

    // Without the second subject's tag and unit every two-subject kind is false.
    UnitEffectParams plain = BlankContext(ownTag, own);
    for (int32_t kind = 28; kind <= 36; ++kind) EXPECT_FALSE(Holds(plain, Condition(kind, 0))) << kind;
}

TEST_F(EffectConditionsTest, BattleAndResultKindsNeedTheirHeaders) {
    vela::mt::Coordinator* attacker = Make();
    vela::mt::Coordinator* defender = Make();
    rask::mt::TagDun* attackerTag = Place(attacker, 0, 0, 0);
    rask::mt::TagDun* defenderTag = Place(defender, 12, 1, 0);
    WeaponRecord mapWeapon{};
    mapWeapon.mapWeaponKind = 2;
    BattleSide sideA;
    sideA.kind = 1;
    sideA.tag = attackerTag;
    sideA.units[0] = attacker;
    sideA.weapons[0] = &mapWeapon;
    sideA.weaponIndex[0] = 5;
    BattleSide sideB;
    sideB.kind = 5;
    sideB.tag = defenderTag;
    sideB.units[0] = defender;
    sideB.action = 2;
    UnitEffectParams context = BlankContext(attackerTag, attacker, EffectSubject{defenderTag, defender});
    for (int32_t kind = 40; kind <= 49; ++kind) EXPECT_FALSE(Holds(context, Condition(kind, -1, 0, 5))) << kind;
    context.header.sideA = &sideA;
    context.header.sideB = &sideB;
    const int32_t holding[] = {40, 42, 43, 45, 46, 49};
    for (int32_t kind : holding) EXPECT_TRUE(Holds(context, Condition(kind, 1, 0, 5))) << kind;
    EXPECT_FALSE(Holds(context, Condition(41, 0)));
    EXPECT_FALSE(Holds(context, Condition(44, 0)));
    EXPECT_FALSE(Holds(context, Condition(47, 0)));
    defenderTag->State().layer = 3;  // any layer but 0 and 2 is action state 1
    EXPECT_TRUE(Holds(context, Condition(48, 1 << 1)));
    EXPECT_FALSE(Holds(context, Condition(48, 1 << 0)));
    // Participants other than 0: every battle kind is false.
    context.header.indexB = 1;
    for (int32_t kind : holding) EXPECT_FALSE(Holds(context, Condition(kind, 1, 0, 5))) << kind;

    // Result kinds are false outside result contexts.
    for (int32_t kind = 50; kind <= 58; ++kind) EXPECT_FALSE(Holds(context, Condition(kind, 0))) << kind;
    struct Case {
        int32_t role;
        int32_t sideKind;
        uint32_t holdingKinds;  // bit k - 50
    };
    const Case cases[] = {
        {0, 0, 1u << 0 | 1u << 4 | 1u << 5}, {1, 1, 1u << 0 | 1u << 6}, {2, 3, 1u << 1 | 1u << 3 | 1u << 7},
        {3, 5, 1u << 1 | 1u << 2 | 1u << 8},
    };
    for (const Case& c : cases) {
        UnitEffectParams result = BlankContext(attackerTag, attacker);
        result.header.resultRole = c.role;
        result.header.sideKind = c.sideKind;
        for (int32_t kind = 50; kind <= 58; ++kind) {
            EXPECT_EQ(Holds(result, Condition(kind, 0)), (c.holdingKinds >> (kind - 50) & 1) != 0)
                << "role " << c.role << " kind " << kind;
        }
    }
}

TEST_F(EffectConditionsTest, OwnStatePhaseAndFlagKinds) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 12, 2, 2);
    UnitEffectParams context = BlankContext(tag, unit);

    EXPECT_TRUE(Holds(context, Condition(14, 0)));
    tag->State().stateFlags = 1u << 2 | 1u << 29;
    EXPECT_FALSE(Holds(context, Condition(14, 0)));
    tag->State().stateFlags = 1u << 6;
    EXPECT_TRUE(Holds(context, Condition(14, 0)));
    EXPECT_FALSE(Holds(context, Condition(15, 0)));
    tag->State().stateFlags |= 1u << 4;
    EXPECT_TRUE(Holds(context, Condition(15, 0)));

    // Kind 24 reads the selector index, -1 in every context.
    EXPECT_FALSE(Holds(context, Condition(24, -1)));
    EXPECT_FALSE(Holds(context, Condition(24, 6)));
    context.compareValue = 11;
    EXPECT_TRUE(Holds(context, Condition(16, 11)));
    EXPECT_TRUE(Holds(context, Condition(20, 0x8001)));
    EXPECT_TRUE(Holds(context, Condition(21, 0x0030)));
    EXPECT_FALSE(Holds(context, Condition(17, 0)));

    // Side 12 is outside group 0: its phase is phase value 2.
    EXPECT_FALSE(Holds(context, Condition(26, 0)));
    EXPECT_TRUE(Holds(context, Condition(27, 0)));
    GetMapSequenceContext().actingSide = 2;
    EXPECT_TRUE(Holds(context, Condition(26, 0)));
    EXPECT_TRUE(Holds(context, Condition(25, 2)));
    // Action state: layer 0 gives bit 0, a space cell bit 3.
    EXPECT_TRUE(Holds(context, Condition(23, 1)));
    // Terrain type 12 is space (row 8, class 2).
    ResetMapCellGrid(4, 4);
    GetMapGrid().At(2, 2)->terrainType = 12;
    EXPECT_TRUE(Holds(context, Condition(23, 8)));
    EXPECT_FALSE(Holds(context, Condition(23, 1)));

    unit->robot->data->abilityBits.Set(41, true);
    EXPECT_FALSE(Holds(context, Condition(22, 0)));
    // Motion 3 (robot number 5, feature 41) unlocked with a turn left.
    unit->robot->definition->robotNumber = 5;
    GetMotionState(3)->enabled = 1;
    EXPECT_FALSE(Holds(context, Condition(22, 0))) << "no turn left";
    GetMotionState(3)->level = 1;
    EXPECT_TRUE(Holds(context, Condition(22, 0)));
    GetMotionState(3)->forbidden = 1;
    EXPECT_FALSE(Holds(context, Condition(22, 0)));
    GetMotionState(3)->forbidden = 0;
    unit->robot->data->abilityBits.Set(37, true);
    EXPECT_FALSE(Holds(context, Condition(19, 0)));  // its motion is not ready
    testsupport::MakeMotionReady(0, true, unit->robot->definition);
    EXPECT_TRUE(Holds(context, Condition(19, 0)));

    context.mask = 32;
    EXPECT_TRUE(Holds(context, Condition(59, 32 | 4)));
    EXPECT_FALSE(Holds(context, Condition(59, 16)));
    EXPECT_TRUE(Holds(context, Condition(60, 202, 0)));
    SetImFlag(202);
    EXPECT_TRUE(Holds(context, Condition(60, 202, 1)));
    EXPECT_FALSE(Holds(context, Condition(60, 202, 0)));
    GameFlagClear(641);
    EXPECT_TRUE(Holds(context, Condition(61, 641, 0)));
    GameFlagSet(641);
    EXPECT_TRUE(Holds(context, Condition(61, 641, 1)));
    GameFlagClear(641);
}

TEST(AreaRecordTest, RingsTakeTheLargerRadiusAsOuter) {
    AreaRecord area{};
    AreaRecordInit(&area, 4, 5, 1, 3);
    EXPECT_EQ(area.outer, 3);
    EXPECT_EQ(area.inner, 1);
    EXPECT_TRUE(AreaRingContains(&area, 4, 5, 6, 6, 3, 1));
    EXPECT_FALSE(AreaRingContains(&area, 4, 5, 4, 5, 3, 1));
    EXPECT_FALSE(AreaRingContains(&area, 4, 5, 8, 5, 3, 1));
}

}  // namespace

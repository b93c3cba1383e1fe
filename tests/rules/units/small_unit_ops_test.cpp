// The pilot lock timers, the squad grants, the support range and the animation's float wraps.
#include <gtest/gtest.h>

#include <cmath>

#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/units/angle_wrap.h"
#include "rules/units/lock_timers.h"
#include "rules/units/unit_grants.h"
#include "rules/values/values_fixture.h"

namespace {

using vela::mt::Coordinator;

class SmallUnitOpsTest : public ruletest::ValuesWorld {};

// Each timer is a two-bit field in lockFlags: timer 1 in bits 12 and 13, timer 2 in 14 and 15,
// timer 3 in 16 and 17. A timer therefore holds 0 to 3.
TEST_F(SmallUnitOpsTest, LockTimersTickToZeroAndClearAlone) {
    Coordinator* unit = Make();
    PilotObject* pilot = unit->pilot;
    struct Case {
        int32_t timer;
        uint32_t start;  // timer value
        int32_t ticks;
        int32_t expected;
    };
    // The rows with more ticks than the start value check that a tick at zero does nothing. A
    // plain subtraction would borrow from the bits above, which are all set here.
    const Case cases[] = {{1, 0, 1, 0}, {1, 2, 1, 1}, {2, 2, 2, 0}, {3, 3, 2, 1}, {3, 1, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " from " << c.start);
        // Every other bit of the word set, to see that a timer never touches its neighbours.
        const uint32_t shift = 12 + 2 * static_cast<uint32_t>(c.timer - 1);
        pilot->data->lockFlags = (~(3u << shift)) | c.start << shift;
        for (int32_t i = 0; i < c.ticks; ++i) {
            if (c.timer == 1) TickLockTimer1(pilot);
            if (c.timer == 2) TickLockTimer2(pilot);
            if (c.timer == 3) TickLockTimer3(pilot);
        }
        EXPECT_EQ(GetLockTimer(pilot, c.timer), c.expected);
        // Filling the timer's own field with ones gives a full word only if the other thirty bits
        // are still set.
        EXPECT_EQ(pilot->data->lockFlags | (3u << shift), 0xFFFFFFFFu);
    }
    // All three timers start at 3, and bit 5 is a neighbour that must survive. Clearing timer 2
    // removes 0xC000, so 0x3F020 becomes 0x33020.
    pilot->data->lockFlags = 0x3F000u | 0x20u;
    ClearLockTimer2(pilot);
    EXPECT_EQ(pilot->data->lockFlags, 0x33020u);
    ClearLockTimer1(pilot);
    ClearLockTimer3(pilot);
    EXPECT_EQ(pilot->data->lockFlags, 0x20u);
    SetPilotBattleFlag24(unit);
    EXPECT_EQ(pilot->data->lockFlags, 0x01000020u);
}

TEST_F(SmallUnitOpsTest, CrewLockTimersSkipNonCombatPilotsAndUnknownKinds) {
    Coordinator* main = Make(ruletest::kPilotA, ruletest::kCrewRobot);
    Coordinator* sub = Make(ruletest::kPilotB, ruletest::kCrewRobot);
    Coordinator* civilian = Make(ruletest::kPilotC, ruletest::kCrewRobot);
    // A first base stat of zero marks a pilot as non-combat, so this member has to be passed over
    // although it belongs to the crew.
    civilian->pilot->definition->baseStats[0] = 0;
    MakeCrew(main, {sub, civilian});
    rask::mt::TagDun* tag = Place(main, 0, 3, 3);
    // This tag holds no unit and goes first in the list, so the loop must step over it and still
    // reach the tag behind it.
    rask::mt::TagDun* empty = rask::mt::TagManagerDun::Instance()->Allocate();
    TagListMng tags;
    tags.Append(empty);
    tags.Append(tag);

    SetCrewLockTimers(tags, 3);
    SetCrewLockTimers(tags, -1);
    for (Coordinator* unit : {main, sub, civilian}) EXPECT_EQ(unit->pilot->data->lockFlags, 0u);

    // Kind 1 writes the value 2 into timer 2, for the main pilot and the combat member alike. The
    // kind is not the timer's number.
    SetCrewLockTimers(tags, 1);
    EXPECT_EQ(GetLockTimer(main->pilot, 2), 2);
    EXPECT_EQ(GetLockTimer(sub->pilot, 2), 2);
    EXPECT_EQ(civilian->pilot->data->lockFlags, 0u);
    EXPECT_EQ(GetLockTimer(main->pilot, 1) + GetLockTimer(main->pilot, 3), 0);
}

TEST_F(SmallUnitOpsTest, GrantsRaiseTheirGameStateFlagEitherWay) {
    Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 1, 1);
    uint32_t& flags = GetDataModelState().gameStateFlags;

    tag->State().stateFlags = 0x4;
    GrantExtraAction(nullptr, tag);
    EXPECT_EQ(tag->State().stateFlags, 0x4u | 0x8u);
    EXPECT_EQ(flags, kGameStateExtraAction);

    // The flag is cleared before each grant, so the check after it can only be met by that grant.
    flags = 0;
    tag->State().stateFlags = 0x4 | 0x10;  // two actions left: kept
    GrantExtraAction(nullptr, tag);
    EXPECT_EQ(tag->State().stateFlags, 0x14u);
    EXPECT_EQ(flags, kGameStateExtraAction);

    flags = 0;
    GrantDoubleSpiritEffects(nullptr, tag);
    // Bits 6 and 2 belong to spirit effects 7 and 3, as the low effects use the bit one below
    // their index.
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, (1u << 6) | (1u << 2));
    EXPECT_EQ(flags, kGameStateSpiritGranted);
    flags = 0;
    GrantDoubleSpiritEffects(nullptr, nullptr);
    EXPECT_EQ(flags, kGameStateSpiritGranted);
}

TEST_F(SmallUnitOpsTest, SupportRangeFromCommanderLevelOrPart) {
    SetBlankParts();
    Part(5).special115 = 8;
    struct Case {
        int32_t level;
        bool part;
        int32_t range;
    };
    // Skill and part do not add up: level 4 with the part stays at 5, and level 1 alone gives 2.
    // Level 0 means that the skill is not given at all.
    const Case cases[] = {{0, false, 0}, {0, true, 5}, {1, false, 2}, {3, true, 5}, {4, false, 5}, {4, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.part ? " with part" : ""));
        Coordinator* unit = Make();
        if (c.level != 0) GiveSkill(unit, 0, 87, c.level);
        if (c.part) Equip(unit, 0, 5);
        EXPECT_EQ(GetSupportRange(unit), c.range);
    }
}

TEST(AngleWrapTest, AnglesAndFractions) {
    struct AngleCase {
        float in;
        float out;
    };
    // A negative input gets 360 on top of its remainder: -720.25 leaves -0.25 and ends at 359.75.
    // That is why -360 gives 360 while 360 gives 0. At 1e20 neighbouring floats lie much further
    // apart than 360, so repeated subtraction would never get anywhere.
    const AngleCase angles[] = {{725.5f, 5.5f}, {-30.5f, 329.5f}, {-360.0f, 360.0f}, {359.9f, 359.9f},
                                {360.0f, 0.0f}, {0.0f, 0.0f},      {-720.25f, 359.75f}, {1e20f, std::fmod(1e20f, 360.0f)}};
    for (const AngleCase& c : angles) EXPECT_FLOAT_EQ(NormalizeAngle360(c.in), c.out) << c.in;

    struct FractionCase {
        float in;
        bool inclusive;
        float out;
    };
    // The inclusive flag matters for exactly 1.0, which it keeps instead of wrapping to 0. A
    // negative whole number such as -2.0 gives 0, unlike the angle case.
    const FractionCase fractions[] = {{2.25f, false, 0.25f}, {-0.25f, false, 0.75f}, {1.0f, false, 0.0f},
                                      {1.0f, true, 1.0f},    {0.5f, true, 0.5f},     {-2.0f, false, 0.0f},
                                      {3.5f, true, 0.5f}};
    for (const FractionCase& c : fractions) EXPECT_FLOAT_EQ(WrapFraction(c.in, c.inclusive), c.out) << c.in;
}

}  // namespace

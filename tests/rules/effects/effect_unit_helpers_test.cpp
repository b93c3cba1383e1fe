/*
 * Exercises the helpers that measure distances, sort squads by side, collect squads and units, and
 * judge whether a unit is available, fully upgraded or open to boarding. The tests make units,
 * place most of them in squads at known cells, and hand the helpers either a squad directly or the
 * list of squads in play. Counts over that list take in each squad placed so far, so placement has
 * to come before the calls.
 */
#include "rules/effects/effect_unit_helpers.h"

#include "effect_fixture.h"
#include "data/squads/tag_registry.h"

namespace {

using namespace ruletest;

class EffectUnitHelpersTest : public EffectWorld {};

TEST_F(EffectUnitHelpersTest, DistancesSidesAndRings) {
    vela::mt::Coordinator* a = Make();
    vela::mt::Coordinator* b = Make(static_cast<int32_t>(0x80020000u), 0x00440001);
    vela::mt::Coordinator* c = Make();
    rask::mt::TagDun* ta = Place(a, 0, 2, 2);
    rask::mt::TagDun* tb = Place(b, 1, 5, 3);
    rask::mt::TagDun* tc = Place(c, 4, 9, 9);
    // Distance is the sum of both axis steps: from (2, 2) to (5, 3) it is 3 + 1 = 4, not the
    // longer axis alone.
    EXPECT_EQ(GetTagDistance(ta, tb), 4);
    EXPECT_EQ(GetTagDistance(ta, nullptr), -1);
    EXPECT_EQ(GetSideGroupIndex(ta), 0);
    EXPECT_EQ(GetSideGroupIndex(tc), 2);
    // A missing squad gets index 4, which differs from group 0, so the outside check below answers
    // true for null.
    EXPECT_EQ(GetSideGroupIndex(nullptr), 4);
    EXPECT_FALSE(IsTagOutsideSideGroup0(ta));
    EXPECT_TRUE(IsTagOutsideSideGroup0(nullptr));

    TagListMng sides;
    // Bit n of the mask admits side n: 0b11 takes a and b, while c on side 4 would need bit 4.
    EXPECT_EQ(FilterTagsBySideMask(sides, rask::mt::InPlayTagList(), 0b11), 2);
    TagListMng ring;
    EXPECT_EQ(CollectTagsInArea(ring, rask::mt::InPlayTagList(), 2, 2, 4, 1), 1);  // b only: a is at 0, c at 14
    EXPECT_EQ(ring.First(), tb);
    const EffectArea area = MakeEffectArea(ta, 20, 4);
    TagListMng collected;
    EXPECT_EQ(EffectAreaCollectTags(area, collected), 2);
    CoordinatorListMng units;
    EXPECT_EQ(AddTagUnitsBySideMask(units, rask::mt::InPlayTagList(), 1u << 4), 1);
    EXPECT_EQ(units.First(), c);
    // The family is the upper half of an id, and robot and pilot ids both count: b matches through
    // its robot 0x00440001, a and c through their default pilots.
    EXPECT_EQ(CountUnitsByIdFamily(rask::mt::InPlayTagList(), 0x0044, false), 1);
    EXPECT_EQ(CountUnitsByIdFamily(rask::mt::InPlayTagList(), 0x8001, false), 2);

    EffectSubject subject;
    EXPECT_EQ(FindTagOfUnit(b, rask::mt::InPlayTagList(), subject), tb);
    EXPECT_EQ(subject, (EffectSubject{tb, b}));
    EXPECT_EQ(FindUnitOfPilotInTags(c->pilot, rask::mt::InPlayTagList(), subject), c);
    EXPECT_EQ(subject.tag, tc);
}

TEST_F(EffectUnitHelpersTest, AvailabilityAndTheFullUpgradeCheck) {
    vela::mt::Coordinator* loose = Make();
    EXPECT_FALSE(IsUnitAvailable(loose));  // without a squad: available only without a robot
    loose->robot = nullptr;
    EXPECT_TRUE(IsUnitAvailable(loose));
    EXPECT_FALSE(IsUnitAvailableB(loose));

    vela::mt::Coordinator* placed = Make();
    rask::mt::TagDun* tag = Place(placed, 0, 1, 1, false);
    EXPECT_TRUE(IsUnitAvailable(placed));
    tag->State().stateFlags |= 0x4u;  // on the map
    EXPECT_FALSE(IsUnitAvailable(placed));
    tag->State().stateFlags |= 0x20000000u;  // bit 29 cancels bit 2
    EXPECT_TRUE(IsUnitAvailable(placed));
    // The flags still permit availability here, so the squad kind alone turns the answer.
    tag->State().kind = 2;
    EXPECT_FALSE(IsUnitAvailable(placed));

    // Robot 768's family owns robot ability 3.
    vela::mt::Coordinator* robot = Make(static_cast<int32_t>(0x80010000u), 0x03000001);
    robot->robot->data->upgrades[0] = 0x50;
    robot->robot->data->upgrades[1] = 0x55;
    // Only the upper nibble is short, 4 instead of 5, and that withholds the ability; the zero low
    // nibble of the first byte does not, as the second run shows.
    robot->robot->data->upgrades[2] = 0x45;
    ForwardFullUpgradeBonusCheckOne(robot);
    EXPECT_EQ(robot->robot->data->robotAbility, 0);
    robot->robot->data->upgrades[2] = 0x55;
    vela::mt::Coordinator* const units[] = {robot, nullptr};
    ForwardFullUpgradeBonusCheck(units, 2);
    EXPECT_EQ(robot->robot->data->robotAbility, 3);
}

}  // namespace

namespace {

using namespace ruletest;

TEST_F(EffectUnitHelpersTest, FixedIdsHaveNoBoardingCandidates) {
    // A pilot whose definition may fly robots of class 3.
    vela::mt::Coordinator* candidate = Make(static_cast<int32_t>(0x80020000u), 0x00400000);
    candidate->pilot->definition->flags = uint64_t{1} << 3;
    // Each refused row pairs one listed id, robot or pilot, with an ordinary partner.
    const struct {
        uint32_t pilotId, robotId;
        bool candidates;
    } cases[] = {
        {0x80010000u, 0x00300000u, true},  {0x80010000u, 0x0820010Eu, false}, {0x80010000u, 0x0820080Eu, false},
        {0x8F70000Eu, 0x00300000u, false}, {0x8F80000Eu, 0x00300000u, false}, {0x8F90000Eu, 0x0820030Eu, true},
    };
    for (const auto& test : cases) {
        vela::mt::Coordinator* unit = Make(static_cast<int32_t>(test.pilotId), static_cast<int32_t>(test.robotId));
        // Matches the candidate's class bit 3, so a refusal can come only from the ids.
        unit->robot->definition->robotClass = 3;
        CoordinatorListMng source;
        ASSERT_TRUE(source.Append(candidate));
        CoordinatorListMng out;
        EXPECT_EQ(IsUnitOutsideFixedIdLists(unit, source, out), test.candidates) << std::hex << test.robotId;
        EXPECT_EQ(out.Count(), test.candidates ? 1 : 0);
    }
}

}  // namespace

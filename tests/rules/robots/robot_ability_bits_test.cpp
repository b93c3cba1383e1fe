/*
 * Tests how a robot's ability bits are derived from its definition's kind codes and flag word and
 * from its equipped parts, and how they are then read. The bits sit in the robot's data beside a
 * derived bit; the first ability question fills them, and later questions reuse them until a
 * recompute. Questions by ability number go through bit positions, and the list builder sorts the
 * same positions into fixed slots and a short entry list. Usability is asked separately, from the
 * pilot's will and the ready motions.
 */
#include "rules/robots/robot_ability_bits.h"

#include "data/separation_data.h"
#include "rules/effects/effect_fixture.h"

namespace {

using namespace ruletest;

class RobotAbilityBitsTest : public EffectWorld {
protected:
    // A fresh robot record (not derived) with the definition's kind codes and flag word.
    RobotObject* Robot(uint8_t kind, uint64_t flags = 0, uint8_t subKind = 0) {
        vela::mt::Coordinator* unit = Make();
        unit->robot->definition->kindCode = kind;
        unit->robot->definition->subKindCode = subKind;
        unit->robot->definition->flags = flags;
        return unit->robot;
    }
    // Writes part slot 0 only and derives nothing, so where a part has to grant an ability the
    // tests equip it before the first question.
    static void Equip(RobotObject* robot, uint8_t part) { robot->data->parts[0].kind = part; }
};

TEST_F(RobotAbilityBitsTest, KindsFlagsAndPartsGiveTheAbilities) {
    // Kind 99 is in no table: none of abilities 0..12 and 31, unless part 20 grants 31.
    for (const bool part20 : {false, true}) {
        RobotObject* robot = Robot(99);
        if (part20) Equip(robot, 20);
        for (int32_t n = 0; n <= 12; ++n) EXPECT_FALSE(HasAbility(robot, n)) << n;
        EXPECT_EQ(HasAbility(robot, 31), part20);
        // The questions above set this bit; no test step derived the record explicitly.
        EXPECT_TRUE(robot->data->abilityBits.Test(kRobotAbilityDerivedBit));
    }
    RobotObject* kind32 = Robot(32);  // position 4: ability 1 and 31
    EXPECT_TRUE(HasAbility(kind32, 1));
    EXPECT_TRUE(HasAbility(kind32, 31));
    EXPECT_FALSE(HasAbility(kind32, 0));
    EXPECT_FALSE(HasAbility(kind32, -1));
    // The low six bits of the summary hold the kind code; the mask leaves the higher bits
    // unchecked.
    EXPECT_EQ(kind32->data->kindSummary & 0x3F, 32);

    // Ability 39: flag bit 7 (position 24) or part 23.
    EXPECT_TRUE(HasAbility(Robot(99, uint64_t{1} << 7), 39));
    RobotObject* withPart = Robot(99);
    Equip(withPart, 23);
    EXPECT_TRUE(HasAbility(withPart, 39));
    EXPECT_TRUE(HasAbility(withPart, 40));
    EXPECT_FALSE(HasAbility(Robot(99), 39));

    // The sub-kind code selects one of positions 58..61, summarised in bits 3..6.
    RobotObject* sub = Robot(99, 0, 8);
    EXPECT_TRUE(HasAbility(sub, 34));
    // 8 << 3 is 64, bit 6, the top of the four summary bits. The comparison covers the whole
    // value, so no other bit may be set.
    EXPECT_EQ(sub->data->subKindSummary, 8 << 3);
}

TEST_F(RobotAbilityBitsTest, PositionsWithoutAFlagAreSetOnlyByTheEffect) {
    RobotObject* robot = Robot(26, ~uint64_t{0}, 5);  // every flag bit
    RecomputeRobotAbilityBits(robot, false);
    // Abilities 19 and 21 rest on positions 43 and 45, which stay clear even with every flag bit
    // on.
    EXPECT_FALSE(HasAbility(robot, 19));
    EXPECT_FALSE(HasAbility(robot, 21));
    EXPECT_TRUE(HasAbility(robot, 20));  // position 44 has its flag
    // Setting the bits by hand stands in for the effect. The answers below change without a
    // recompute, which shows that HasAbility reads the stored bits once they are derived.
    robot->data->abilityBits.Set(43, true);
    robot->data->abilityBits.Set(45, true);
    EXPECT_TRUE(HasAbility(robot, 19));
    EXPECT_TRUE(HasAbility(robot, 21));
    // A new derivation starts from nothing.
    RecomputeRobotAbilityBits(robot, false);
    EXPECT_FALSE(HasRobotAbilityPosition(robot, 43));
    // A negative position is answered with false.
    EXPECT_FALSE(HasRobotAbilityPosition(robot, -1));
}

TEST_F(RobotAbilityBitsTest, ListHoldsFourEntriesAndCountsEveryPresentSlot) {
    RobotObject* robot = Robot(26, ~uint64_t{0}, 5);
    RecomputeRobotAbilityBits(robot, false);
    RobotAbilityList list{};
    // The return value adds both counts: 4 listed entries + 8 present slots = 12. The robot has
    // more candidates than the entry list can hold, so listing stops at 4 while the slots are
    // still counted.
    const int32_t total = BuildRobotAbilityList(robot, list);
    EXPECT_EQ(list.listedCount, 4);
    EXPECT_EQ(list.presentCount, 8);  // every slot but 1, 3 and 7
    EXPECT_EQ(total, 12);
    for (int32_t slot : {1, 3, 7}) EXPECT_EQ(list.slots[slot].flags, 0) << slot;
    // The first four candidates in order: positions 0, 26, 27, 28.
    const int32_t positions[] = {0, 26, 27, 28};
    const int32_t names[] = {0, 26, 27, 28};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.entries[i].position, positions[i]);
        EXPECT_EQ(list.entries[i].nameRecord, names[i]);
    }
    // Ability 32 (positions 26..28) marks three entries; ability 40 marks slot 5 and its part.
    EXPECT_EQ(MarkRobotAbilityInList(robot, 32, list), 3);
    EXPECT_EQ(list.entries[0].flags & 0x04, 0);
    EXPECT_NE(list.entries[1].flags & 0x04, 0);
    Equip(robot, 23);
    // Slots are marked with 0x02, entries with 0x04. Slot 5 and the part that matches it count as
    // one mark, and the part's number is reported in matchedPartId.
    EXPECT_EQ(BuildMarkedRobotAbilityList(robot, 40, list), 1);
    EXPECT_NE(list.slots[5].flags & 0x02, 0);
    EXPECT_EQ(list.matchedPartId, 23);
    // The part numbers end with -1, so an ability that no part grants has -1 as its first element.
    const int16_t* parts = GetRobotAbilityPartIds(31);
    EXPECT_EQ(parts[0], 20);
    EXPECT_EQ(parts[1], -1);
    EXPECT_EQ(GetRobotAbilityPartIds(0)[0], -1);
}

TEST_F(RobotAbilityBitsTest, UsableNowFollowsWillAndMotions) {
    vela::mt::Coordinator* unit = Make();
    // Position 56 needs will of at least 130: 129 fails and 130 passes with nothing else changed.
    unit->pilot->data->will = 129;
    EXPECT_FALSE(IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 56));
    unit->pilot->data->will = 130;
    EXPECT_TRUE(IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 56));
    EXPECT_FALSE(IsRobotAbilityPositionUsable(unit->robot, nullptr, 56));
    EXPECT_FALSE(IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 50));
    // Will stays at 130, so the ready motion 14 alone turns position 50 from unusable to usable.
    testsupport::MakeMotionReady(14);
    EXPECT_TRUE(IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 50));
    EXPECT_FALSE(IsRobotAbilityPositionUsable(unit->robot, unit->pilot, 46));  // never usable
    EXPECT_FALSE(IsUnitRobotAbilityUsable(unit, 56));  // no group record: the unit cannot act
}

}  // namespace

namespace {

using namespace ruletest;

TEST_F(RobotAbilityBitsTest, SeparationTestsReadTheRefreshedRecord) {
    vela::mt::Coordinator* plain = Make();
    plain->robot->definition->kindCode = 99;
    vela::mt::Coordinator* full = Make();
    full->robot->definition->kindCode = 26;
    full->robot->definition->subKindCode = 5;
    // The definition is filled in before the first question, because that question derives the
    // bits from it.
    full->robot->definition->flags = ~uint64_t{0};
    EXPECT_FALSE(HasRobotAbilityFlagA(plain));
    EXPECT_FALSE(HasRobotAbilityFlagB(plain));
    EXPECT_TRUE(HasRobotAbilityFlagA(full));   // fixed slots present
    EXPECT_TRUE(HasRobotAbilityFlagB(full));   // listed entries present
    EXPECT_TRUE(full->robot->data->abilityBits.Test(kRobotAbilityDerivedBit)) << "derived on the way";
    EXPECT_FALSE(HasRobotAbilityFlagA(nullptr));
    // Done last, since the checks above need the robot. A unit without a robot answers false, as a
    // null unit does.
    plain->robot = nullptr;
    EXPECT_FALSE(HasRobotAbilityFlagB(plain));
}

}  // namespace

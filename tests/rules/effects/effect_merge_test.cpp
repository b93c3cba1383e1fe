/*
 * Merges effect records one at a time into a blank UnitEffectParams with AccumulateEffect and
 * checks what each effect type leaves behind. Results are read from the raw list slots or through
 * the context's getters, which may combine several slots or turn a stored value into a percentage.
 * A context keeps what it has gathered, so an expectation depends on the merges before it, and a
 * fresh start needs a new BlankContext. Some types act on the placed units instead, changing
 * spirits, SP, Will, ability bits or EN during the call.
 */
#include "rules/effects/effect_merge.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "rules/effects/effect_fixture.h"
#include "rules/providers/im_flags.h"
#include "rules/effects/effect_conditions.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_rows.h"

namespace {

using ruletest::Effect;

class EffectMergeTest : public ruletest::EffectWorld {};

// Some slots keep a float's bit pattern in their integer value. The bit cast reads those bits back
// unchanged, where an ordinary conversion would turn the pattern into a huge, meaningless number.
float FloatSlot(const UnitEffectParams& context, int list, int slot) {
    return std::bit_cast<float>(context.lists[list].Slot(slot).value);
}

// One context serves all the blocks here, so a merge added near the top changes the expected
// values of later blocks that use the same slots.
TEST_F(EffectMergeTest, MergeRulesStackAsTheCatalogueSays) {
    vela::mt::Coordinator* unit = Make();
    UnitEffectParams context = BlankContext(Place(unit, 0, 1, 1), unit);

    AccumulateEffect(context, Effect(5, 20));
    AccumulateEffect(context, Effect(5, 30));
    EXPECT_FLOAT_EQ(FloatSlot(context, 0, 70), 56.0f);  // 1.2 x 1.3, not 1.5
    // The factor is in ten-thousandths: the slot's 56 % on top of 100 % gives 1.56, read as 15600.
    // The damage-taken side had no merge and stays at the neutral 10000.
    EXPECT_EQ(context.GetDamageDealtFactor(), 15600);
    EXPECT_EQ(context.GetDamageTakenFactor(), 10000);

    // Ammo bonuses compound, 120 x 120 / 100 = 144, while the EN changes of type 66 below simply
    // add: 100 - 10 - 10 = 80, where compounding would give 81.
    AccumulateEffect(context, Effect(64, 20, 0, kWeaponSelectAll));
    AccumulateEffect(context, Effect(64, 20, 0, kWeaponSelectAll));
    EXPECT_EQ(context.GetWeaponAmmoPercent(3), 144);
    AccumulateEffect(context, Effect(66, -10, 0, kWeaponSelectAll));
    AccumulateEffect(context, Effect(66, -10, 0, kWeaponSelectAll));
    EXPECT_EQ(context.GetWeaponEnPercent(20), 80);

    // A maximum keeps the first of two equal values and its flags; a larger one replaces both.
    AccumulateEffect(context, Effect(81, 5, 1));
    AccumulateEffect(context, Effect(81, 5, 4));
    EXPECT_EQ(context.lists[0].Slot(43).value, 5);
    EXPECT_EQ(context.lists[0].Slot(43).flags, 1);
    AccumulateEffect(context, Effect(81, 6, 4));
    EXPECT_EQ(context.lists[0].Slot(43).flags, 4);
    EXPECT_EQ(context.GetTerrainRankBonus0(), 6);

    // Integer percent stack: 150 x 150 / 100 - 100.
    AccumulateEffect(context, Effect(91, 50));
    AccumulateEffect(context, Effect(91, 50));
    EXPECT_EQ(context.lists[0].Slot(58).value, 125);
    // The slot holds only the part above 100 %, so the getter adds 100 back: 125 becomes 225.
    EXPECT_EQ(context.GetRepairPercent(), 225);

    // Scaled records add the plain value while no counting condition has run, else value x count.
    AccumulateEffect(context, Effect(16, 5, 0, 0, 1));
    EXPECT_EQ(context.GetBattlePilotStat1Bonus(), 5);
    context.countRegister = 3;
    AccumulateEffect(context, Effect(16, 5, 0, 0, 1));
    // The last argument decides about scaling, not the register. The type 16 record, marked 1,
    // adds 5 x 3 = 15 to the earlier 5, while this unmarked type 17 record adds its plain 5
    // although the count is 3.
    AccumulateEffect(context, Effect(17, 5));
    EXPECT_EQ(context.GetBattlePilotStat1Bonus(), 20);
    EXPECT_EQ(context.GetBattlePilotStat2Bonus(), 5);

    AccumulateEffect(context, Effect(99, 1, 2));
    AccumulateEffect(context, Effect(99, 4));
    EXPECT_TRUE(context.TestType99Bits(4));
    EXPECT_EQ(context.lists[0].Slot(63).value, 5);
    EXPECT_EQ(context.flaggedMarker, 1);

    // The record's parameter 0x10009 is found under key 9, its low half. A key without a record
    // reads as 0.
    AccumulateEffect(context, Effect(98, 400, 0, 0, 0x10009));
    EXPECT_EQ(context.GetKeyedValue(9), 400);
    EXPECT_EQ(context.GetKeyedValue(10), 0);
    // The selector field carries the extra number here: 0x102 comes back as 2, its low byte.
    AccumulateEffect(context, Effect(26, 72, 0, 0x102, 21));
    EffectAccumulator record{};
    ASSERT_TRUE(context.GetSkillLevelRecord(record));
    EXPECT_EQ(record.value, 72);
    EXPECT_EQ(record.extra, 2);
    EXPECT_EQ(record.key, 21);
    // The two values add up to 110, but the key cannot be summed, so the slot keeps the later
    // record's 17.
    AccumulateEffect(context, Effect(114, 100, 0, 0, 16));
    AccumulateEffect(context, Effect(114, 10, 0, 0, 17));
    EXPECT_EQ(context.GetMotionWillThreshold(), 110);
    EXPECT_EQ(context.lists[0].Slot(95).key, 17);
    AccumulateEffect(context, Effect(96, 1));
    // A stored -1 does not count as having type 94, so the check is not simply for a non-zero
    // value.
    AccumulateEffect(context, Effect(94, -1));
    EXPECT_TRUE(context.HasType96());
    EXPECT_FALSE(context.HasType94());
    // Types that do nothing.
    const UnitParamList before = context.lists[0];
    for (int16_t type : {0, 22, 40, 59, 113, 118, 155, 173, -3}) AccumulateEffect(context, Effect(type, 7));
    EXPECT_EQ(std::memcmp(&before, &context.lists[0], sizeof before), 0);
}

TEST_F(EffectMergeTest, WeaponSelectorsAndPerWeaponDefaults) {
    vela::mt::Coordinator* unit = Make();
    WeaponRecord melee{};
    WeaponRecord beam{};
    beam.attributes = 0x40;
    beam.weaponKind = 1;
    beam.maxRange = 4;
    WeaponRecord mapWeapon{};
    mapWeapon.mapWeaponKind = 1;
    mapWeapon.maxRange = 6;
    // The table stores pointers to the local records above, so they must stay alive as long as
    // weapons are selected through this unit.
    WeaponTable& table = *unit->robot->weapons;
    table.weapons[0] = &melee;
    table.weapons[1] = &beam;
    table.weapons[2] = &mapWeapon;
    UnitEffectParams context = BlankContext(Place(unit, 0, 1, 1), unit);

    struct Case {
        int32_t selector;
        uint32_t mask;
    };
    // Bit n of a mask stands for weapon slot n: 0 is the melee weapon, 1 the beam, 2 the map
    // weapon. The map weapon is left out of the ranged selection despite its range of 6. A number
    // that is no named selector is used as the mask itself, cut to 21 bits: 5 picks slots 0 and 2,
    // and -7 (0xFFFFFFF9) becomes 0x1FFFF9.
    const Case cases[] = {
        {0, 0},           {kWeaponSelectAll, 0x1FFFFF}, {5, 5},           {kWeaponSelectNotMap, 3},
        {kWeaponSelectRanged, 2}, {kWeaponSelectKind0, 5}, {kWeaponSelectKind1, 2}, {kWeaponSelectPlain, 5},
        {kWeaponSelectBeam, 2}, {kWeaponSelectGravity, 0}, {-7, 0x1FFFF9},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectWeaponSlots(context, c.selector), c.mask) << c.selector;
    // The range bonus already above 0 makes a melee weapon ranged for -4.
    AccumulateEffect(context, Effect(60, 1, 0, 1));
    // Selector 1 gave the range bonus to slot 0, so the ranged mask grows from 2 to 3. A ranged
    // selector's reach therefore depends on which range bonuses were merged before it.
    EXPECT_EQ(SelectWeaponSlots(context, kWeaponSelectRanged), 3u);

    // Selector 4 is a mask with bit 2 set, so these two records reach weapon slot 2, not slot 4.
    AccumulateEffect(context, Effect(61, 300, 0, 4));
    AccumulateEffect(context, Effect(68, 2048, 0, 4));
    AccumulateEffect(context, Effect(71, 5, 0, kWeaponSelectAll));
    EXPECT_EQ(context.GetWeaponPowerBonus(2), 300);
    EXPECT_EQ(context.GetWeaponPowerBonus(1), 0);
    EXPECT_TRUE(context.HasWeaponFlag(2, 2048));
    EXPECT_EQ(context.GetWeaponTerrainBonus(20, 0), 5);
    // Slots above 20 (tested unsigned) give the defaults.
    EXPECT_EQ(context.GetWeaponTerrainBonus(0, 4), 0);
    EXPECT_EQ(context.GetWeaponPowerBonus(21), 0);
    EXPECT_EQ(context.GetWeaponPowerBonus(-1), 0);
    // The defaults differ by getter: a slot out of range reads 0 for the ammo percentage but 100
    // for EN.
    EXPECT_EQ(context.GetWeaponAmmoPercent(21), 0);
    EXPECT_EQ(context.GetWeaponEnPercent(21), 100);
    EXPECT_FALSE(context.HasWeaponFlag(21, -1));

    // Type 70 scales with the pilot's level of skill 91; without it nothing happens.
    AccumulateEffect(context, Effect(70, 50, 0, 1));
    EXPECT_EQ(context.GetWeaponPowerBonus(0), 0);
    // Number 93 with level 3 counts as level 3 of skill 91, so slot 0 gets 50 x 3 = 150. The merge
    // before it left nothing to add to.
    GiveSkill(unit, 0, 93, 3);
    AccumulateEffect(context, Effect(70, 50, 0, 1));
    EXPECT_EQ(context.GetWeaponPowerBonus(0), 150);

    // A unit without a weapon table has no slot selected.
    vela::mt::Coordinator* bare = Make();
    bare->robot->weapons = nullptr;
    UnitEffectParams bareContext = BlankContext(Place(bare, 0, 2, 2), bare);
    EXPECT_EQ(SelectWeaponSlots(bareContext, kWeaponSelectAll), 0u);
}

TEST_F(EffectMergeTest, SupportBonusByDistance) {
    vela::mt::Coordinator* source = Make();
    vela::mt::Coordinator* receiver = Make();
    rask::mt::TagDun* sourceTag = Place(source, 0, 0, 0);
    rask::mt::TagDun* receiverTag = Place(receiver, 0, 5, 0);
    UnitEffectParams context = BlankContext(sourceTag, source, EffectSubject{receiverTag, receiver});

    // The bonus is (6 - distance) x value: at distance 5 that is 1 x 5, and at distance 6 below it
    // falls to 0. Hit and evade chance both read this one slot.
    AccumulateEffect(context, Effect(123, 5));
    EXPECT_EQ(context.lists[1].Slot(76).value, 5);
    EXPECT_EQ(context.GetHitChanceBonus(), 5);
    EXPECT_EQ(context.GetEvadeChanceBonus(), 5);

    receiverTag->SetMapXY(6, 0);
    UnitEffectParams far = BlankContext(sourceTag, source, EffectSubject{receiverTag, receiver});
    AccumulateEffect(far, Effect(123, 5));
    EXPECT_EQ(far.lists[1].Slot(76).value, 0);

    // The source pilot's key-43 skill: 5 x 5 + 10 at any distance up to 5; a type-124 boost scales it.
    GiveSkill(source, 0, 121);
    receiverTag->SetMapXY(5, 0);
    UnitEffectParams boosted = BlankContext(sourceTag, source, EffectSubject{receiverTag, receiver});
    AccumulateEffect(boosted, Effect(123, 5, 1));
    EXPECT_EQ(boosted.lists[1].Slot(76).value, 35);
    // The record came with flags 1, but the support slot does not take them over.
    EXPECT_EQ(boosted.lists[1].Slot(76).flags, 0);
    // The boost has to be merged before the support record it scales: 35 raised by 100 % is 70.
    // That replaces the 35 already stored; adding would give 105.
    AccumulateEffect(boosted, Effect(124, 100));
    AccumulateEffect(boosted, Effect(123, 5));
    EXPECT_EQ(boosted.lists[1].Slot(76).value, 70);

    // Both tags must be on the map.
    receiverTag->State().stateFlags = 0;
    UnitEffectParams offMap = BlankContext(sourceTag, source, EffectSubject{receiverTag, receiver});
    AccumulateEffect(offMap, Effect(123, 5));
    EXPECT_EQ(offMap.lists[1].Slot(76).value, 0);
}

TEST_F(EffectMergeTest, ImmediateActions) {
    // Held in a named object so that the scope lasts until the test ends; an unnamed temporary
    // would be gone after this line.
    const ruletest::SpiritRowsScope spiritRows;
    vela::mt::Coordinator* unit = Make();
    vela::mt::Coordinator* enemy = Make();
    vela::mt::Coordinator* farEnemy = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    rask::mt::TagDun* enemyTag = Place(enemy, 12, 1, 1);
    Place(farEnemy, 4, 9, 9);
    PilotData& pilot = *unit->pilot->data;
    // Entries 1 and 3 hold the same spirit kind with different costs, which shows that a change by
    // kind stops at the first match.
    pilot.spirits[1] = SpiritSlot{35, 1, 40, {}};
    pilot.spirits[3] = SpiritSlot{35, 1, 50, {}};
    UnitEffectParams context = BlankContext(tag, unit, EffectSubject{enemyTag, enemy});

    AccumulateEffect(context, Effect(27, 45, 0, 0, 35));  // above the cost: nothing
    EXPECT_EQ(pilot.spirits[1].cost, 40);
    AccumulateEffect(context, Effect(27, 30, 0, 0, 35));  // only the first matching entry
    EXPECT_EQ(pilot.spirits[1].cost, 30);
    EXPECT_EQ(pilot.spirits[3].cost, 50);
    // The new kind is cut to its low byte: 0x112 is stored as 0x12.
    AccumulateEffect(context, Effect(29, 0x112, 0, 0, 35));
    EXPECT_EQ(pilot.spirits[1].kind, 0x12);
    EXPECT_EQ(pilot.spirits[3].kind, 35);

    AccumulateEffect(context, Effect(32, 100));
    EXPECT_EQ(pilot.sp, 50);  // clamped at the maximum
    AccumulateEffect(context, Effect(33, -80));
    EXPECT_EQ(pilot.will, 50);  // clamped at 50
    // The lock stays on for the rest of the test, so the spirit commands further down cannot move
    // this pilot's Will either.
    pilot.lockFlags = 1u << 5;
    AccumulateEffect(context, Effect(33, 30));
    EXPECT_EQ(pilot.will, 50);  // Will locked

    RobotAbilityBits& bits = unit->robot->data->abilityBits;
    AccumulateEffect(context, Effect(34, 0));
    AccumulateEffect(context, Effect(35, 0));
    EXPECT_TRUE(bits.Test(24) && bits.Test(25));
    // Type 36 clears the bit given by the value and sets the one given by the parameter. With -1,
    // as below, it only sets.
    AccumulateEffect(context, Effect(36, 24, 0, 0, 43));
    EXPECT_FALSE(bits.Test(24));
    EXPECT_TRUE(bits.Test(43));
    AccumulateEffect(context, Effect(36, -1, 0, 0, 45));
    EXPECT_TRUE(bits.Test(25) && bits.Test(45));

    // The types differ in whom they reach: 30 the context's own unit, 152 its other unit, and 116
    // both enemies, including the distant one that the context does not name. Kind 25 does not set
    // a flag of its own number but a group of others, hence the long mask expected below.
    AccumulateEffect(context, Effect(30, 25));
    AccumulateEffect(context, Effect(152, 29));
    AccumulateEffect(context, Effect(116, 31));  // the slot-0 units of the other side groups
    // Each command ran on the unit it names (Will stays: it is locked).
    EXPECT_EQ(pilot.activeSpiritFlags, SpiritFlagMask(7) | SpiritFlagMask(3) | SpiritFlagMask(2) |
                                           SpiritFlagMask(29) | SpiritFlagMask(27) | SpiritFlagMask(10));
    EXPECT_EQ(enemy->pilot->data->activeSpiritFlags, SpiritFlagMask(29) | SpiritFlagMask(31));
    EXPECT_EQ(farEnemy->pilot->data->activeSpiritFlags, SpiritFlagMask(31));

    // Without a motion presentation the unit command runs at once.
    const uint64_t before = pilot.activeSpiritFlags;
    AccumulateEffect(context, Effect(31, 12, 0, 0, 202));
    EXPECT_EQ(pilot.activeSpiritFlags, before | SpiritFlagMask(12));
    EXPECT_TRUE(IsImFlagSet(202));

    // Types 153 and 154 act on the context's other unit, whose Will is not locked, whereas 32 and
    // 33 above changed the subject's own pilot.
    AccumulateEffect(context, Effect(153, 5));
    EXPECT_EQ(enemy->pilot->data->sp, 25);
    AccumulateEffect(context, Effect(154, 5));
    EXPECT_EQ(enemy->pilot->data->will, 105);
}

// The context names no other unit; the drain finds its targets on the map. Sides 0 and 1 belong to
// one group, so the ally is spared although it stands as close as the drained enemy.
TEST_F(EffectMergeTest, EnDrainTakesFromOtherGroupsInTheArea) {
    vela::mt::Coordinator* unit = Make();
    vela::mt::Coordinator* near = Make();
    vela::mt::Coordinator* ally = Make();
    vela::mt::Coordinator* far = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    Place(near, 12, 1, 0);
    Place(ally, 1, 0, 1);
    Place(far, 12, 3, 0);
    near->robot->data->en = 20;
    UnitEffectParams context = BlankContext(tag, unit);

    AccumulateEffect(context, Effect(117, 30, 0, 1, 0));  // param 0: the area is unset
    EXPECT_EQ(near->robot->data->en, 20);
    EXPECT_EQ(unit->robot->data->en, 100);

    // The parameter 2 is the reach, taking in the enemy at distance 1 but not the one at 3. The
    // drain asks for 30, but the source gains only what the target had: 100 + 20 = 120.
    AccumulateEffect(context, Effect(117, 30, 0, 1, 2));
    EXPECT_EQ(near->robot->data->en, 0);     // never below 0
    EXPECT_EQ(ally->robot->data->en, 100);   // same side group
    EXPECT_EQ(far->robot->data->en, 100);    // outside the area
    EXPECT_EQ(unit->robot->data->en, 120);   // the 20 taken
}

TEST_F(EffectMergeTest, EntryAndPhaseGainsCombineTheirSlots) {
    vela::mt::Coordinator* unit = Make();
    UnitEffectParams context = BlankContext(Place(unit, 0, 0, 0), unit);
    AccumulateEffect(context, Effect(56, 60));
    AccumulateEffect(context, Effect(146, 40));
    // The two percentages are added first, 60 + 40, and then applied to maximum SP.
    EXPECT_EQ(context.GetEntrySpGain(), 50);  // 100 % of maximum SP 50
    AccumulateEffect(context, Effect(44, 5));
    AccumulateEffect(context, Effect(55, 15));
    AccumulateEffect(context, Effect(165, 1));
    // The entry gain sums 50 from the percentages with 5, 15 and 1. The phase gain takes only
    // types 44 and 165, 5 + 1 = 6, so type 55 counts on entry alone.
    EXPECT_EQ(context.GetEntrySpGain(), 71);
    EXPECT_EQ(context.GetPhaseSpGain(), 6);
    AccumulateEffect(context, Effect(142, 5));
    AccumulateEffect(context, Effect(58, 3));
    EXPECT_EQ(context.GetAuraSpGain(), 5);
    EXPECT_EQ(context.GetCrewEntrySpGain(), 8);
    AccumulateEffect(context, Effect(43, 2));
    AccumulateEffect(context, Effect(144, 10));
    EXPECT_EQ(context.GetPhaseWillGain(), 2);
    // The entry gain includes the phase gain, 2 + 10 = 12, while type 144 leaves the phase gain at
    // 2.
    EXPECT_EQ(context.GetEntryWillGain(), 12);
}

}  // namespace

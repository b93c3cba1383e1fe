// Weapon values and spirit target classes over the demo master data.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/tables/ability_table.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// Fixture for tests that build units from the demo master data. `world` is a new object for each
// test, so a unit made or a weapon changed through it has to be set up again in the next test.
class WeaponWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The effect caches are reached through free functions and not through `world`, so they
        // outlive a test. They are emptied here and again in TearDown, so that neither this test
        // nor the next sees values worked out for other units.
        ClearEffectCaches();
        BuildAbilityIndex();
    }
    void TearDown() override { ClearEffectCaches(); }

    // Gives null both for a unit without a weapon table and for an empty slot. `slot` is not range
    // checked, and `unit` must not be null, which is why the tests assert their units first.
    static const WeaponRecord* Slot(const Coordinator* unit, int slot) {
        return unit->GetWeaponTable() != nullptr ? unit->GetWeaponTable()->weapons[slot] : nullptr;
    }

    testsupport::World world;
};

TEST_F(WeaponWorldTest, DemoWeaponsCoverAmmunitionEnMapAndCombinationWeapons) {
    Coordinator* first = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Slot(first, 2), nullptr);
    EXPECT_TRUE(WeaponUsesAmmo(Slot(first, 0)));
    EXPECT_EQ(GetWeaponAmmo(first, Slot(first, 0), false), 8);
    EXPECT_EQ(GetWeaponEnCost(first, Slot(first, 1), kWeaponSourceAll), 15);
    EXPECT_TRUE(IsMapWeapon(Slot(first, 2)));
    RefillWeaponGauges(first);
    // The gauge does not hold the bare count: 8 shots fill it to 8 * 36 = 288.
    EXPECT_EQ(*first->GetWeaponTable()->gauges[0], 8 * 36);
    EXPECT_FALSE(NeedsAmmoRefill(first));

    Coordinator* fixed = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Coordinator* carrier = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(fixed != nullptr && carrier != nullptr);
    EXPECT_EQ(Slot(first, 2)->mapWeaponKind, 1);
    EXPECT_EQ(Slot(fixed, 1)->mapWeaponKind, 2);
    EXPECT_EQ(Slot(carrier, 0)->mapWeaponKind, 4);
    // A map weapon keeps its range whatever the sources add.
    EXPECT_EQ(GetWeaponMaxRange(fixed, Slot(fixed, 1), kWeaponSourceAll), 6);

    Coordinator* a = world.MakeUnit(contentkit::kDemoComboRobotA, contentkit::kDemoFixedPilotId);
    Coordinator* b = world.MakeUnit(contentkit::kDemoComboRobotB, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_NE(Slot(a, 8), nullptr);
    EXPECT_EQ(GetComboWeaponRow(contentkit::kDemoComboRobotB, 5), 7);
    EXPECT_EQ(GetComboWeaponPower(a, Slot(a, 8), kWeaponSourceAll), 3200);  // the partner is not on the map
    // Both units have to stand in a squad before the partner counts. The call above, made before
    // this, gave the unit's own 3200.
    world.PutInSquad(a, 5, 0);
    world.PutInSquad(b, 5, 1);
    ASSERT_NE(Slot(b, 5), nullptr);
    // With the partner's weapon at 3000 the result is 3100, midway between 3200 and 3000. The
    // value is set here so that the expected number does not hang on the demo data for robot B.
    b->GetWeaponTable()->weapons[5]->basePower = 3000;  // the world's own copy of the master data
    EXPECT_EQ(GetComboWeaponPower(a, Slot(a, 8), kWeaponSourceAll), 3100);
}

TEST_F(WeaponWorldTest, DemoSpiritRowsGiveEveryKindATarget) {
    ASSERT_NE(world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId), nullptr);
    // Kinds count from 1, so the loop includes kSpiritKindCount itself. A class of 9 or more
    // fails, and the message names the kind.
    for (int32_t kind = 1; kind <= kSpiritKindCount; ++kind) EXPECT_LT(GetSpiritTargetClass(kind), 9) << kind;
    EXPECT_EQ(GetSpiritTargetClass(7), 0);
    EXPECT_EQ(GetSpiritTargetClass(12), 3);
    EXPECT_EQ(GetSpiritTargetClass(14), 2);
    EXPECT_EQ(GetSpiritTargetClass(32), 5);
    EXPECT_EQ(GetSpiritTargetClass(23), 6);
    EXPECT_EQ(GetSpiritRowFlags(32) & 1u, 1u);
}

}  // namespace

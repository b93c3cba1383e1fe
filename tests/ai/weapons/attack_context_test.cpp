// The AI's attack context and the unit's current weapon: the attack test asks about the slot it makes current, the
// hit chance is the battle's estimate against the context's target robot, the ailment test of a weapon is asked for
// the AI's current unit, and the candidate key 3 is the pilot level.
#include "data/ai/ai_services.h"
#include "ai/turn/ai_turn.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using aitest::AiUnits;
using vela::mt::Coordinator;

class AttackContextTest : public testing::Test {
protected:
    void SetUp() override {
        unit_ = units_.Unit(2, 2);
        target_ = units_.Unit(4, 2, aitest::kTargetSide);
    }

    AiUnits units_;
    Coordinator* unit_ = nullptr;
    Coordinator* target_ = nullptr;
};

TEST_F(AttackContextTest, TheStrikeTestMakesTheSlotTheUnitsCurrentWeapon) {
    units_.Weapon(unit_, 0, 1);  // the target stands 2 away
    units_.Weapon(unit_, 3, 3);
    const CAiTargetRecord context{unit_, unit_->robot, target_};

    EXPECT_FALSE(context.CanStrikeWithSlot(0));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), 0) << "made current even when it cannot reach";
    EXPECT_TRUE(context.CanStrikeWithSlot(3));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), 3);
    EXPECT_EQ(GetCurrentWeaponSlot(target_), -1) << "only the context's unit holds a current weapon";

    struct Case {
        int32_t slot;
        const char* what;
    };
    for (const Case& c : {Case{-1, "negative"}, Case{21, "past the last slot"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SelectWeaponSlot(unit_, 3));
        EXPECT_FALSE(context.CanStrikeWithSlot(c.slot));
        EXPECT_EQ(GetCurrentWeaponSlot(unit_), -1);
    }

    // An incomplete context asks nothing and changes nothing.
    ASSERT_TRUE(SelectWeaponSlot(unit_, 0));
    const CAiTargetRecord noTarget{unit_, unit_->robot, nullptr};
    EXPECT_FALSE(noTarget.CanStrikeWithSlot(3));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), 0);
}

TEST_F(AttackContextTest, SelectingAWeaponTakesItsSlotInTheUnitsTable) {
    units_.Weapon(unit_, 0, 3);
    WeaponRecord* fifth = units_.Weapon(unit_, 5, 3);
    WeaponRecord* others = units_.Weapon(target_, 2, 3);

    EXPECT_TRUE(SelectWeapon(unit_, fifth));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), 5);
    EXPECT_FALSE(SelectWeapon(unit_, others)) << "a weapon of another unit is none of this unit's slots";
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), -1);
    EXPECT_TRUE(SelectWeapon(unit_, fifth));
    EXPECT_FALSE(SelectWeapon(unit_, nullptr));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), -1);
    EXPECT_FALSE(SelectWeaponSlot(nullptr, 0));

    // Selecting for another unit moves the current weapon there; the end of the phase clears it.
    ASSERT_TRUE(SelectWeapon(target_, others));
    EXPECT_EQ(GetCurrentWeaponSlot(unit_), -1);
    EXPECT_EQ(GetCurrentWeaponSlot(target_), 2);
    ASSERT_TRUE(AiBeginPhase(0));
    AiEndPhase();
    EXPECT_EQ(GetCurrentWeaponSlot(target_), -1);
}

// Hit chance outside battle: stat 6 + sight + weapon hit - stat 5 - mobility, scaled by the defending robot's class
// (class 0 10 %, 2 100 %, 3 120 %), a deficit counting as 0.
TEST_F(AttackContextTest, TheHitChanceIsTheEstimateAgainstTheContextsTargetRobot) {
    WeaponRecord* weapon = units_.Weapon(unit_, 0, 3);
    weapon->baseHit = 25;
    unit_->pilot->data->stats[3] = 30;  // stat 6
    unit_->robot->data->sight = 20;
    target_->pilot->data->stats[2] = 10;  // stat 5
    target_->robot->data->mobility = 5;
    // 30 + 20 + 25 - 10 - 5 = 60 before the class.
    target_->robot->definition->sizeClass = 2;
    Coordinator* other = units_.Unit(5, 5, aitest::kTargetSide);

    struct Case {
        const char* what;
        uint8_t otherClass;
        bool useOtherRobot;
        uint16_t weaponHit;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"the target's own robot, class 2", 0, false, 25, 60},
        {"another robot of class 3", 3, true, 25, 72},
        {"another robot of class 0", 0, true, 25, 6},
        {"a weapon without hit bonus", 0, false, 0, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other->robot->definition->sizeClass = c.otherClass;
        weapon->baseHit = c.weaponHit;
        const CAiTargetRecord context{unit_, unit_->robot, target_, c.useOtherRobot ? other->robot : nullptr};
        EXPECT_EQ(context.GetHitChance(weapon), c.expected);
    }

    weapon->baseHit = 25;
    target_->pilot->data->stats[2] = 80;  // 30 + 20 + 25 - 80 - 5 = -10
    const CAiTargetRecord context{unit_, unit_->robot, target_};
    EXPECT_EQ(context.GetHitChance(weapon), 0) << "a deficit counts as 0";
    EXPECT_EQ(context.GetHitChance(nullptr), 0);
    EXPECT_EQ((CAiTargetRecord{unit_, unit_->robot, nullptr}.GetHitChance(weapon)), 0);
    EXPECT_EQ((CAiTargetRecord{nullptr, nullptr, target_}.GetHitChance(weapon)), 0);
}

TEST_F(AttackContextTest, TheAilmentTestAsksForTheAisCurrentUnit) {
    AiBeginPhase(0);
    WeaponRecord* plain = units_.Weapon(unit_, 0, 3);
    WeaponRecord* ailing = units_.Weapon(unit_, 1, 3);
    ailing->ailmentKind = 4;
    GetAiWork().currentUnit = unit_;

    EXPECT_TRUE(IsWeaponSpecialFor(ailing));
    EXPECT_FALSE(IsWeaponSpecialFor(plain));
    EXPECT_FALSE(IsWeaponSpecialFor(nullptr));

    // The weapon list's trait 2 counts the same weapons.
    vela::mt::CListWeapon* list = vela::mt::CListWeapon::Instance();
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit_, false));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->AddBonusByTrait(2, 7), 1);
    int32_t mark = 0;
    ASSERT_TRUE(list->GetValue(1, mark));
    EXPECT_EQ(mark, 255 + 7);
}

TEST_F(AttackContextTest, CandidateKeyThreeIsThePilotLevel) {
    AiBeginPhase(0);
    unit_->pilot->data->level = 9;
    target_->pilot->data->level = 31;
    Coordinator* third = units_.Unit(6, 6, aitest::kTargetSide);
    third->pilot->data->level = 14;
    Coordinator* noPilot = units_.Unit(7, 7, aitest::kTargetSide);
    noPilot->pilot = nullptr;

    vela::mt::CListUnit* list = vela::mt::CListUnit::Instance();
    ASSERT_TRUE(list->FillAllMapUnits());
    ASSERT_EQ(list->GetCount(), 4);
    // Larger first; the unit without pilot ranks 0 and is not counted.
    EXPECT_EQ(list->EvaluateSortCount(vela::mt::kMeasurePilotLevel, false, nullptr, -1), 3);
    EXPECT_EQ(list->GetUnit(0), target_);
    EXPECT_EQ(list->GetUnit(1), third);
    EXPECT_EQ(list->GetUnit(2), unit_);
    EXPECT_EQ(list->GetUnit(3), noPilot);
}

}  // namespace

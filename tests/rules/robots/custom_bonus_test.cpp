/*
 * Checks how the low four bits of upgrade byte 3 pick a robot's custom bonus and what that bonus
 * does. Each case writes the byte straight into the robot's data, then asks the terrain, move,
 * percent and range getters, so one stored value drives every answer. A second test follows the
 * same byte to the name and description texts.
 */
#include "rules/robots/custom_bonus.h"

#include <string>

#include "support/scene_texts.h"
#include "rules/effects/effect_fixture.h"

namespace {

using namespace ruletest;

class CustomBonusTest : public EffectWorld {};

TEST_F(CustomBonusTest, KindsGiveTheirTerrainMoveCostAndRange) {
    struct Case {
        uint8_t upgradeByte3;
        int32_t freeTerrain;  // -1 none
        int32_t move, percent;
        bool range;
    };
    // Kinds 1 to 4 free terrain kind - 1: 0xF4 has low nibble 4, so terrain 3 gets rank 0 and the
    // others stay at -1.
    const Case cases[] = {
        {0x00, -1, 0, 100, false}, {0x01, 0, 0, 100, false}, {0xF4, 3, 0, 100, false},  // high nibble ignored
        {0x05, -1, 1, 100, false}, {0x06, -1, 0, 100, true}, {0x07, -1, 0, 50, false},
    };
    for (const Case& c : cases) {
        vela::mt::Coordinator* unit = Make();
        unit->robot->data->upgrades[3] = c.upgradeByte3;
        // 9 is neither expected rank, so an element the call fails to write shows up.
        int16_t ranks[4] = {9, 9, 9, 9};
        GetCustomBonusTerrainRanks(unit->robot, ranks);
        for (int32_t terrain = 0; terrain < 4; ++terrain) {
            const int32_t expected = terrain == c.freeTerrain ? 0 : -1;
            EXPECT_EQ(GetCustomBonusTerrain(unit->robot, terrain), expected) << int{c.upgradeByte3};
            EXPECT_EQ(ranks[terrain], expected) << int{c.upgradeByte3};
        }
        EXPECT_EQ(GetCustomBonusMove5(unit->robot), c.move);
        EXPECT_EQ(GetCustomBonusPercent7(unit), c.percent);
        // With a null weapon the answer depends on the kind alone.
        EXPECT_EQ(HasCustomBonusRange6(unit, nullptr), c.range);
    }
    // Kind 6 reaches only weapons that are not map weapons and go beyond range 1.
    vela::mt::Coordinator* unit = Make();
    unit->robot->data->upgrades[3] = 6;
    WeaponRecord weapon{};
    weapon.maxRange = 1;
    EXPECT_FALSE(HasCustomBonusRange6(unit, &weapon));
    weapon.maxRange = 4;
    EXPECT_TRUE(HasCustomBonusRange6(unit, &weapon));
    weapon.mapWeaponKind = 1;
    EXPECT_FALSE(HasCustomBonusRange6(unit, &weapon));
}

TEST_F(CustomBonusTest, TextsOfTheRobotsKind) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{{"CUSTOM_Name05", {"Extra Move"}, {}}});
    vela::mt::Coordinator* unit = Make();
    unit->robot->data->upgrades[3] = 5;
    EXPECT_EQ(std::string(GetUnitCustomBonusNameText(unit->robot)), "Extra Move");
    // No text was supplied for this key, so the key itself comes back.
    EXPECT_EQ(std::string(GetUnitCustomBonusDescText(unit->robot)), "CUSTOM_Desc05");
    // Kind 12, a null robot and kind 99 all end at the name of kind 10.
    unit->robot->data->upgrades[3] = 12;
    EXPECT_EQ(std::string(GetUnitCustomBonusNameText(unit->robot)), "CUSTOM_Name10");
    EXPECT_EQ(std::string(GetUnitCustomBonusNameText(nullptr)), "CUSTOM_Name10");
    EXPECT_EQ(std::string(GetCustomBonusNameText(99)), "CUSTOM_Name10");
}

}  // namespace

// The start-up values of the map and battle windows' tables.
#include "ui/dialogs/window_tables.h"

#include <gtest/gtest.h>

namespace {

// The tables are shared by the whole process, so this holds only while tests that fill them put
// them back, as a fixture does by emptying UnitChoiceEntries in its teardown.
TEST(WindowTablesTest, UnitChoiceEntriesStartEmpty) {
    for (const UnitChoiceEntry& entry : UnitChoiceEntries) {
        EXPECT_EQ(entry.unit, nullptr);
        EXPECT_EQ(entry.hp, 0);
        EXPECT_EQ(entry.maxHp, 0);
        EXPECT_EQ(entry.en, 0);
        EXPECT_EQ(entry.maxEn, 0);
    }
    EXPECT_EQ(TransferUnitList().Count(), 0);
    EXPECT_EQ(TargetTagList().Count(), 0);
}

TEST(WindowTablesTest, SimplifiedBattlePositions) {
    // The right and left halves mirror each other across a width of 1920: 1305.6 + 614.4 and
    // 1286.4 + 633.6 both make 1920. The alternative and extra positions below keep the same rule,
    // so moving one side means moving its partner.
    const std::array<VirtualScreenPoint, 4> slots = {
        {{1305.6f, 594}, {1286.4f, 464.4f}, {614.4f, 594}, {633.6f, 464.4f}}};
    const std::array<VirtualScreenPoint, 4> alts = {{{1369.6f, 594}, {1728, 594}, {550.4f, 594}, {192, 594}}};
    const std::array<VirtualScreenPoint, 6> extras = {
        {{1382.4f, 486}, {1382.4f, 550}, {1382.4f, 614}, {537.6f, 486}, {537.6f, 550}, {537.6f, 614}}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_FLOAT_EQ(EasyBattleSlotPositions[i].x, slots[i].x) << i;
        EXPECT_FLOAT_EQ(EasyBattleSlotPositions[i].y, slots[i].y) << i;
        EXPECT_FLOAT_EQ(EasyBattleAltPositions[i].x, alts[i].x) << i;
        EXPECT_FLOAT_EQ(EasyBattleAltPositions[i].y, alts[i].y) << i;
    }
    for (std::size_t i = 0; i < extras.size(); ++i) {
        EXPECT_FLOAT_EQ(EasyBattleExtraPositions[i].x, extras[i].x) << i;
        EXPECT_FLOAT_EQ(EasyBattleExtraPositions[i].y, extras[i].y) << i;
    }
    // The first alternative position of each side lies 64 further out than its slot: 1369.6 -
    // 1305.6 on the right, 614.4 - 550.4 on the left.
    EXPECT_FLOAT_EQ(EasyBattleAltPositions[0].x - EasyBattleSlotPositions[0].x, 64.0f);
    EXPECT_FLOAT_EQ(EasyBattleSlotPositions[2].x - EasyBattleAltPositions[2].x, 64.0f);
    EXPECT_FLOAT_EQ(EasyBattleMapWeaponPositions[0].y, 600.0f);
    EXPECT_FLOAT_EQ(EasyBattleMapWeaponPositions[1].y, 810.0f);
}

TEST(WindowTablesTest, IndicatorRowsOneAndFourAreDrawnHigher) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const EasyBattleIndicatorSprite& sprite = EasyBattleIndicatorSprites[static_cast<std::size_t>(k)];
        // Only the height changes for rows 1 and 4, and it does so alike in all three positions;
        // the x values are the same for every row.
        const float y = k == 1 || k == 4 ? 410.4f : 518.4f;
        EXPECT_EQ(sprite.textureIndex, 6);
        EXPECT_EQ(sprite.number, k);
        EXPECT_FLOAT_EQ(sprite.rightPosition.x, 838.4f);
        EXPECT_FLOAT_EQ(sprite.mapWeaponPosition.x, 915.2f);
        EXPECT_FLOAT_EQ(sprite.leftPosition.x, 569.6f);
        EXPECT_FLOAT_EQ(sprite.rightPosition.y, y);
        EXPECT_FLOAT_EQ(sprite.mapWeaponPosition.y, y);
        EXPECT_FLOAT_EQ(sprite.leftPosition.y, y);
        EXPECT_FLOAT_EQ(sprite.size.x, 256.0f);
        EXPECT_FLOAT_EQ(sprite.size.y, 40.0f);
        // The rows are stacked in the texture at the sprite's own height of 40, so row 9 starts at
        // 360 and ends at 400.
        EXPECT_FLOAT_EQ(sprite.textureOrigin.y, 40.0f * static_cast<float>(k));
    }
}

}  // namespace

// The display records of spirit and part slots.
#include "data/master/runtime_build.h"
#include "data/windows/slot_views.h"
#include "rules/tables/ability_texts.h"
#include "sort_world.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;

// Checks the display records built for a pilot's spirit slots and a unit's part slots. A builder
// joins what the definition allows with what the current data holds and marks slots as unavailable
// or empty, with scene texts as their titles. Spirit records are left as they were when the pilot
// or its data is missing, but part records are cleared when the unit is missing, so a caller must
// not treat the two alike.
std::string SlotScene(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    return text.data();
}

TEST(SlotViewsTest, SpiritSlotsByKindLevelAndSp) {
    SortWorld world;
    SortUnit& u = world.Make();
    u.pilotData.level = 19;
    u.pilotData.sp = 30;
    u.pilotDefinition.spirits[0] = {3, 20, 0, {}};   // learned at 20
    u.pilotData.spirits[0] = {3, 0, 25, {}};
    u.pilotDefinition.spirits[1] = {4, 10, 0, {}};
    u.pilotData.spirits[1] = {4, 0, 40, {}};         // more than the SP left
    u.pilotData.spirits[2] = {5, 0, 10, {}};
    std::array<SlotTextRecord, kSpiritSlotViewCount> records;

    EXPECT_EQ(BuildSpiritSlotViews(&u.pilot, records, false), 6);
    // Level 19 is below the learning level of 20, so the name is hidden and the cost of 25 shows
    // as 0.
    EXPECT_EQ(records[0].unavailable, 1);
    EXPECT_EQ(records[0].title, SlotScene("Com_Q4"));
    EXPECT_EQ(records[0].fourth, records[0].title);
    EXPECT_EQ(records[0].value, 0);
    EXPECT_EQ(records[1].unavailable, 0);
    EXPECT_EQ(records[1].value, 40);
    EXPECT_EQ(records[1].condition, 1) << "SP below the cost";
    EXPECT_EQ(records[2].condition, 0);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(records[i].empty, 1) << i;
        EXPECT_EQ(records[i].title, SlotScene("Com_Blank")) << i;
    }

    EXPECT_EQ(BuildSpiritSlotViews(&u.pilot, records, true), 6);
    EXPECT_EQ(records[0].unavailable, 0) << "show all";
    EXPECT_EQ(records[0].value, 25);
    EXPECT_NE(records[0].title, SlotScene("Com_Q4"));

    // Reaching the learning level exactly is enough.
    u.pilotData.level = 20;
    EXPECT_EQ(BuildSpiritSlotViews(&u.pilot, records, false), 6);
    EXPECT_EQ(records[0].unavailable, 0);

    records[0].title = "kept";
    EXPECT_EQ(BuildSpiritSlotViews(nullptr, records, false), 0);
    u.pilot.data = nullptr;
    EXPECT_EQ(BuildSpiritSlotViews(&u.pilot, records, false), 0);
    EXPECT_EQ(records[0].title, "kept");
}

TEST(SlotViewsTest, PartSlotsUpToTheSlotCount) {
    // The runtime tables belong to one shared instance, dropped here and again at the end so that
    // this table and those of other tests do not mix.
    rask::mt::DataOfRuntimeBuild::Destroy();
    std::array<BoostPartRow, 8> rows{};
    rows[5].displayValue = 2;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->SetTable(
        rask::mt::MasterTable::kBoostPart, reinterpret_cast<const uint8_t*>(rows.data()), rows.size()));
    SortWorld world;
    SortUnit& u = world.Make();
    u.robotDefinition.basePartSlots = 3;
    u.robotData.parts[0] = {5, 1, 0, 0};
    u.robotData.parts[2] = {5, 0, 1, 0};
    u.robotData.parts[3] = {5, 1, 1, 0};  // beyond the slot count
    std::array<SlotTextRecord, kPartSlotViewCount> records;

    EXPECT_EQ(BuildPartSlotViews(&u.unit, records), 1);
    // Part kind 5 picks row 5, whose display value 2 shows as 3.
    EXPECT_EQ(records[0].value, 3) << "the row's byte 96 + 1";
    // The condition follows the part's second field, which is 1 in slot 0 and 0 in slot 2.
    EXPECT_EQ(records[0].condition, 1);
    // Slot 1 is within the three slots but holds no part, so it is unavailable and not empty as
    // slot 3 is.
    EXPECT_EQ(records[1].unavailable, 1);
    EXPECT_EQ(records[1].title, SlotScene("Com_Bar7"));
    EXPECT_EQ(records[1].third, records[1].title);
    EXPECT_EQ(records[2].value, 3);
    EXPECT_EQ(records[2].condition, 0);
    EXPECT_EQ(records[3].empty, 1);
    EXPECT_EQ(records[3].title, SlotScene("Com_Blank"));
    EXPECT_EQ(records[3].value, 0);

    EXPECT_EQ(BuildPartSlotViews(nullptr, records), 0);
    EXPECT_EQ(records[0].value, 0) << "cleared";
    EXPECT_TRUE(records[1].title.empty());
    rask::mt::DataOfRuntimeBuild::Destroy();
}

}  // namespace

/*
 * Checks which units a rebuild of the on-map list takes in and in what order, and when the
 * accessor rebuilds by itself. Units come from the world fixture and count only once their group
 * is activated, which the shared helper does right after making them. The list is a singleton and
 * its refresh word lives in the shared data model state, so the last case sets that word before it
 * starts.
 */
#include "data/onmap/unit_list_on_map.h"

#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/group_records.h"
#include "data/lists/unit_fixture.h"
#include "data/records/data_model_state.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::PilotRelationInfo;
using vela::mt::UnitListOnMap;

constexpr int32_t kSubPilot = static_cast<int32_t>(0x9b900211u);

class UnitListOnMapTest : public ::testing::Test {
protected:
    Coordinator* Placed(int32_t robotId, int32_t pilotId) {
        Coordinator* unit = world.MakeUnit(robotId, pilotId);
        EXPECT_NE(unit, nullptr);
        EXPECT_TRUE(ActivateUnitGroup(unit, {1, 2, 0}));
        return unit;
    }
    testsupport::World world;
};

TEST_F(UnitListOnMapTest, NothingPlacedGivesAnEmptyList) {
    world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    EXPECT_FALSE(UnitListOnMap::Instance()->Rebuild());
    EXPECT_TRUE(UnitListOnMap::Instance()->GetList().IsEmpty());
}

TEST_F(UnitListOnMapTest, SubsOfAVacantMainSeatAreLeftOut) {
    Coordinator* single = Placed(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    Coordinator* main = Placed(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    Coordinator* sub = Placed(contentkit::kDemoFixedRobotId, kSubPilot);
    PilotRelationInfo* table = PilotRelationInfo::Instance();
    ASSERT_NE(table->AddEntry(main), nullptr);
    ASSERT_TRUE(table->AddSubUnit(main, sub));

    ASSERT_TRUE(UnitListOnMap::Instance()->Rebuild());
    EXPECT_EQ(unittest::Elements(UnitListOnMap::Instance()->GetList()), (std::vector<Coordinator*>{single, main, sub}));

    table->StartRecording();
    // The unit of main stays on the map and only its place in the relation table goes. The rebuilt
    // list therefore still holds main, but drops sub, whose main seat is now vacant.
    ASSERT_TRUE(table->RemoveUnit(main));
    ASSERT_EQ(table->CreateReservedMains(), 3);
    table->StopRecording();
    ASSERT_TRUE(UnitListOnMap::Instance()->Rebuild());
    const std::vector<Coordinator*> expected{single, main};
    EXPECT_EQ(unittest::Elements(UnitListOnMap::Instance()->GetList()), expected);
    // A second rebuild must give the same list, not append to the first result.
    ASSERT_TRUE(UnitListOnMap::Instance()->Rebuild());
    EXPECT_EQ(unittest::Elements(UnitListOnMap::Instance()->GetList()), expected);
}

TEST_F(UnitListOnMapTest, TheAccessorRebuildsOnlyWhenMarked) {
    // At zero the accessor returns the list as it stands, so the unit placed next stays unseen
    // until the lists are marked.
    GetDataModelState().unitListRefresh = 0;
    EXPECT_TRUE(vela::mt::GetUnitListOnMap().IsEmpty());
    Coordinator* single = Placed(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    EXPECT_TRUE(vela::mt::GetUnitListOnMap().IsEmpty());
    vela::mt::MarkUnitListsDirty();
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d);
    EXPECT_EQ(vela::mt::GetUnitListOnMap().First(), single);
    // Marking set bits 0, 2 and 3 (0x0d); the accessor clears bit 0 alone, so the other marks
    // survive the read.
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0c);
}

}  // namespace

#include "data/squads/carriers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "contentkit/demo_master_data.h"
#include "data/director/group_records.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_registry.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

class CarriersTest : public ::testing::Test {
protected:
    void SetUp() override {
        carrier = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(carrier, nullptr);
        carrierTag = world.PutInSquad(carrier, 3, 0);
        ASSERT_NE(carrierTag, nullptr);
        carrierTag->State().x = 10;
        carrierTag->State().y = 4;
        ASSERT_TRUE(ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0}));
        for (int i = 0; i < 2; ++i) {
            cargo[i] = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
            ASSERT_NE(cargo[i], nullptr);
            cargoTags[i] = world.PutInSquad(cargo[i], 1, i);
            ASSERT_NE(cargoTags[i], nullptr);
            cargoTags[i]->State().onMap = 1;
            ASSERT_TRUE(ActivateUnitGroup(cargo[i], ActivationRequest{1, 1, 0}));
        }
    }

    testsupport::World world;
    Coordinator* carrier = nullptr;
    TagDun* carrierTag = nullptr;
    Coordinator* cargo[2] = {};
    TagDun* cargoTags[2] = {};
};

TEST_F(CarriersTest, BoardAndLeave) {
    GetDataModelState().unitListRefresh = 0;
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[0], carrier));
    EXPECT_TRUE(IsTagAboard(cargoTags[0]));
    EXPECT_EQ(cargoTags[0]->State().onMap, 0);
    EXPECT_EQ(cargoTags[0]->State().x, 10);
    EXPECT_EQ(cargoTags[0]->State().y, 4);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d);
    EXPECT_EQ(GetCarrierUnitOfTag(cargoTags[0]), carrier);
    EXPECT_EQ(FindCarrierTagOfTag(cargoTags[0]), carrierTag);
    EXPECT_EQ(GetTagLeaderUnit(cargo[0]), carrier);
    EXPECT_EQ(CountTagsAboardCarrier(carrier), 1);
    EXPECT_TRUE(IsTagOfCarrierCargo(carrierTag));
    CoordinatorListMng aboard;
    EXPECT_EQ(CollectUnitsAboardCarrier(carrier, aboard), 1);
    EXPECT_EQ(aboard.First(), cargo[0]);

    const TagMapState before = cargoTags[0]->State();
    EXPECT_FALSE(LinkTagToCarrier(cargoTags[0], carrier)) << "already aboard";
    EXPECT_EQ(std::memcmp(&before, &cargoTags[0]->State(), sizeof before), 0);

    carrierTag->State().x = 12;
    SyncAboardTagPositions();
    EXPECT_EQ(cargoTags[0]->State().x, 12);

    ASSERT_TRUE(LeaveCarrier(cargoTags[0]));
    EXPECT_FALSE(IsTagAboard(cargoTags[0]));
    EXPECT_EQ(cargoTags[0]->State().onMap, 1);
    EXPECT_EQ(cargoTags[0]->State().carrierLink, -1);
    EXPECT_EQ(cargoTags[0]->State().x, 12);
    EXPECT_FALSE(LeaveCarrier(cargoTags[0]));
}

TEST_F(CarriersTest, CarriersOwnSquadIsNeverAboard) {
    carrierTag->State().carrierLink = 0;
    EXPECT_FALSE(IsTagAboard(carrierTag));
    EXPECT_EQ(GetCarrierUnitOfTag(carrierTag), carrier);
    EXPECT_EQ(FindCarrierTagOfTag(carrierTag), nullptr);
    EXPECT_EQ(GetTagLeaderUnit(carrier), carrier);
    EXPECT_STREQ(carrierTag->GetDisplayName(), "ーーー");
    ResetTagDisplayName(carrierTag);
    EXPECT_STREQ(carrierTag->GetDisplayName(), "ハーバー");
}

TEST_F(CarriersTest, CargoModeTwoStaysWhileAnotherAboardIsInModeTwo) {
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[0], carrier));
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[1], carrier));
    SetTagMode(cargoTags[0], 2);
    SetTagMode(cargoTags[1], 2);
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);
    SetTagMode(cargoTags[0], 0);
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);
    SetTagMode(cargoTags[1], 1);
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 1u);
    EXPECT_FALSE(IsTagMode2(cargoTags[1]));

    SetUnitGroupMode(cargo[0], 2);
    EXPECT_TRUE(IsUnitGroupMode2(cargo[0]));
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);

    SetAllTagsModeBits(1);
    EXPECT_EQ(carrierTag->State().modeWord & 0x318u, 0x108u);
    EXPECT_FALSE(IsUnitGroupMode2(cargo[0]));
}

TEST_F(CarriersTest, WorldPositionAndCellSearch) {
    carrierTag->State().onMap = 1;
    float x = -1;
    float height = -1;
    float z = -1;
    GetTagWorldPosition(carrierTag, x, height, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(height, 0.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    GetTagWorldPosition(nullptr, x, height, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(FindTagAtPosition(10, 4), carrierTag);
    EXPECT_EQ(FindTagAtPosition(10, 5), nullptr);
    EXPECT_EQ(GetTagCrewSlot(nullptr, cargo[1]), 0);
    EXPECT_EQ(GetTagCrewSlot(carrierTag, cargo[1]), -1);
    EXPECT_EQ(InPlayTagList().FindTagOfUnit(cargo[1]), cargoTags[1]);
    carrierTag->State().layer = 3;
    EXPECT_TRUE(carrier->IsTagState3());
    EXPECT_FALSE(cargo[0]->IsTagState3());
}

}  // namespace

/*
 * Seats one carrier robot and two cargo robots in separate squads of a test world and checks how a
 * squad goes aboard, follows its carrier and leaves again. Boarding is a link kept in the cargo
 * squad's own state, so most checks read that state directly after a call, and the lookups from
 * unit to squad go through the same link. A second fixture builds a crew of two pilots and three
 * forms of one robot, where units without a squad must be answered for by a related unit. Squads,
 * unit lists and the map cursor are reached through free functions, so the fixtures prepare that
 * state before the tests query it.
 */
#include "data/squads/carriers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/records/data_model_state.h"
#include "data/crews/pilot_relation.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/onmap/map_grid.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

class CarriersTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes googletest skip the test body, so the tests can use the
    // carrier, cargo and squad pointers without checking for null again.
    void SetUp() override {
        carrier = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(carrier, nullptr);
        carrierTag = world.PutInSquad(carrier, 3, 0);
        ASSERT_NE(carrierTag, nullptr);
        // The squad's cell is written by hand and the unit is then activated with the same (10,
        // 4), so squad state and activation request agree. The tests derive the cargo's cell and
        // the world position from these two numbers.
        carrierTag->State().x = 10;
        carrierTag->State().y = 4;
        ASSERT_TRUE(ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0}));
        for (int i = 0; i < 2; ++i) {
            cargo[i] = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
            ASSERT_NE(cargo[i], nullptr);
            // The loop index is passed on as the last argument, so the two cargo units end up in
            // different squads.
            cargoTags[i] = world.PutInSquad(cargo[i], 1, i);
            ASSERT_NE(cargoTags[i], nullptr);
            // Set to 1 beforehand so that the 0 read after boarding is known to come from the link
            // call.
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
    // Cleared first because the check below compares the whole mask: 0x0d is bits 0, 2 and 3, and
    // a bit left over from SetUp would spoil it.
    GetDataModelState().unitListRefresh = 0;
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[0], carrier));
    EXPECT_TRUE(IsTagAboard(cargoTags[0]));
    EXPECT_EQ(cargoTags[0]->State().onMap, 0);
    EXPECT_EQ(cargoTags[0]->State().x, 10);
    EXPECT_EQ(cargoTags[0]->State().y, 4);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d);
    EXPECT_EQ(GetCarrierUnitOfTag(cargoTags[0]), carrier);
    EXPECT_EQ(FindCarrierTagOfTag(cargoTags[0]), carrierTag);
    // The lookup starts from the cargo unit and ends at the carrier, since a squad that is aboard
    // is led by the unit carrying it.
    EXPECT_EQ(GetTagLeaderUnit(cargo[0]), carrier);
    EXPECT_EQ(CountTagsAboardCarrier(carrier), 1);
    EXPECT_TRUE(IsTagOfCarrierCargo(carrierTag));
    CoordinatorListMng aboard;
    EXPECT_EQ(CollectUnitsAboardCarrier(carrier, aboard), 1);
    EXPECT_EQ(aboard.First(), cargo[0]);

    // A copy of the complete state, so that the refused second link is shown to change no field,
    // not merely to return false.
    const TagMapState before = cargoTags[0]->State();
    EXPECT_FALSE(LinkTagToCarrier(cargoTags[0], carrier)) << "already aboard";
    EXPECT_EQ(std::memcmp(&before, &cargoTags[0]->State(), sizeof before), 0);

    // Writing the carrier's cell does not move its cargo. The cargo keeps x = 10 until
    // SyncAboardTagPositions copies the carrier's 12.
    carrierTag->State().x = 12;
    SyncAboardTagPositions();
    EXPECT_EQ(cargoTags[0]->State().x, 12);

    // Leaving sets the link to -1, puts the squad back on the map and keeps the last synced cell,
    // here x = 12. A second call finds no link and returns false.
    ASSERT_TRUE(LeaveCarrier(cargoTags[0]));
    EXPECT_FALSE(IsTagAboard(cargoTags[0]));
    EXPECT_EQ(cargoTags[0]->State().onMap, 1);
    EXPECT_EQ(cargoTags[0]->State().carrierLink, -1);
    EXPECT_EQ(cargoTags[0]->State().x, 12);
    EXPECT_FALSE(LeaveCarrier(cargoTags[0]));
}

TEST_F(CarriersTest, CarriersOwnSquadIsNeverAboard) {
    // Zero is not the "no carrier" value, which is -1, so this squad looks linked by its field
    // alone. The carrier's own squad must still not count as aboard, or the carrier would be its
    // own cargo.
    carrierTag->State().carrierLink = 0;
    EXPECT_FALSE(IsTagAboard(carrierTag));
    EXPECT_EQ(GetCarrierUnitOfTag(carrierTag), carrier);
    EXPECT_EQ(FindCarrierTagOfTag(carrierTag), nullptr);
    EXPECT_EQ(GetTagLeaderUnit(carrier), carrier);
    EXPECT_STREQ(carrierTag->GetDisplayName(), "ーーー");
    // The stored name changes on this call and not before: the carrier is already seated when the
    // dashes are read above.
    ResetTagDisplayName(carrierTag);
    EXPECT_STREQ(carrierTag->GetDisplayName(), "ハーバー");
}

TEST_F(CarriersTest, CargoModeTwoStaysWhileAnotherAboardIsInModeTwo) {
    // Both squads must be aboard first, because the link is what lets a cargo squad's mode reach
    // the carrier's modeWord.
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[0], carrier));
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[1], carrier));
    SetTagMode(cargoTags[0], 2);
    SetTagMode(cargoTags[1], 2);
    // The cargo mode sits in bits 3 and 4 of the carrier's word, so mode 2 is stored as 2 << 3 =
    // 0x10.
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);
    // The first squad drops to 0 while the second is still in mode 2, so the carrier keeps 2.
    // Taking over the latest value without looking at the other cargo would give 0 here.
    SetTagMode(cargoTags[0], 0);
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);
    // With this change no squad aboard is left in mode 2, so the new value 1 goes through to the
    // carrier.
    SetTagMode(cargoTags[1], 1);
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 1u);
    EXPECT_FALSE(IsTagMode2(cargoTags[1]));

    // The mode can also be set through the unit, and that route must update the carrier's field
    // too: it goes from 1 back to 2.
    SetUnitGroupMode(cargo[0], 2);
    EXPECT_TRUE(IsUnitGroupMode2(cargo[0]));
    EXPECT_EQ((carrierTag->State().modeWord >> 3) & 3u, 2u);

    SetAllTagsModeBits(1);
    // Mask 0x318 covers two fields of two bits, at bits 3 and 8. Mode 1 in both gives 1 << 3 | 1
    // << 8 = 0x108.
    EXPECT_EQ(carrierTag->State().modeWord & 0x318u, 0x108u);
    EXPECT_FALSE(IsUnitGroupMode2(cargo[0]));
}

TEST_F(CarriersTest, WorldPositionAndCellSearch) {
    carrierTag->State().onMap = 1;
    // The outputs start at -1, a value none of the expected results has, so an output left
    // unwritten would show.
    float x = -1;
    float height = -1;
    float z = -1;
    GetTagWorldPosition(carrierTag, x, height, z);
    // A cell is half a world unit wide: cell (10, 4) becomes x = 5.0 and z = 2.0.
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(height, 0.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    // The height offset counts in world units, downwards: -0.01 a unit.
    carrierTag->State().layerHeight = 46;
    GetTagWorldPosition(carrierTag, x, height, z);
    EXPECT_FLOAT_EQ(height, -0.46f);
    carrierTag->State().layerHeight = -8;
    GetTagWorldPosition(carrierTag, x, height, z);
    EXPECT_FLOAT_EQ(height, 0.08f);
    carrierTag->State().layerHeight = 0;
    // With no squad the outputs are left alone, so x still holds the 5.0 of the call before.
    GetTagWorldPosition(nullptr, x, height, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(FindTagAtPosition(10, 4), carrierTag);
    EXPECT_EQ(FindTagAtPosition(10, 5), nullptr);
    // Without a squad the lookup finds the unit's squad itself and answers its slot, 0. With a
    // squad it looks in that one alone, so cargo[1] is not found in the carrier's squad.
    EXPECT_EQ(GetTagCrewSlot(nullptr, cargo[1]), 0);
    EXPECT_EQ(GetTagCrewSlot(carrierTag, cargo[1]), -1);
    EXPECT_EQ(InPlayTagList().FindTagOfUnit(cargo[1]), cargoTags[1]);
    carrierTag->State().layer = 3;
    EXPECT_TRUE(carrier->IsTagState3());
    EXPECT_FALSE(cargo[0]->IsTagState3());
}

TEST_F(CarriersTest, ModeTwoCollectorsAndCounters) {
    // One squad gets mode 2 through the squad call and the other through its unit's group. The two
    // are counted separately, so each counter below must give 1 and not 2.
    SetTagMode(cargoTags[0], 2);
    SetUnitGroupMode(cargo[1], 2);
    TagListMng collected;
    // The list is not empty on purpose: the collector appends behind what is there and returns the
    // number added, so 1 is returned while the count becomes 2.
    collected.Append(carrierTag);
    EXPECT_EQ(collected.CollectMode2Tags(InPlayTagList()), 1);
    EXPECT_EQ(collected.Count(), 2);
    EXPECT_EQ(collected.Last(), cargoTags[0]);
    EXPECT_EQ(InPlayTagList().CountMode2Tags(), 1);
    CoordinatorListMng units;
    for (Coordinator* unit : {carrier, cargo[0], cargo[1]}) units.Append(unit);
    EXPECT_EQ(CountUnitsGroupMode2(&units), 1);
    EXPECT_EQ(CountUnitsGroupMode2(nullptr), 0);
}

TEST_F(CarriersTest, CursorCellWorldPosition) {
    SetMapCursorCell(10, 4);
    float x = -1;
    float height = -1;
    float z = -1;
    GetCursorCellWorldPosition(x, height, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(height, 0.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    // The cursor does not belong to the fixture, so it is put back to (0, 0) for the tests that
    // follow.
    SetMapCursorCell(0, 0);
}

// Changes one condition at a time. The carrier qualifies once a linked squad is on the map, has an
// action left and is not disabled; a unit with nothing aboard, such as cargo[1], does not.
TEST_F(CarriersTest, CarrierWithCargoNeedsASelectableUnitWithActionsLeft) {
    ASSERT_TRUE(LinkTagToCarrier(cargoTags[0], carrier));
    // Aboard squads are off the map, so they do not count until they stand on it again.
    EXPECT_FALSE(IsCarrierUnitWithCargo(carrier));
    cargoTags[0]->State().onMap = 1;
    EXPECT_FALSE(IsCarrierUnitWithCargo(carrier));  // no actions left
    // The action counter starts at bit 3 of stateFlags, so this gives the squad one action.
    cargoTags[0]->State().stateFlags |= 1u << 3;
    EXPECT_TRUE(IsCarrierUnitWithCargo(carrier));
    EXPECT_FALSE(IsCarrierUnitWithCargo(cargo[1]));
    cargoTags[0]->State().aiBits |= 1;  // a disabled squad is not selectable
    EXPECT_FALSE(IsCarrierUnitWithCargo(carrier));
}

// A crew of two pilots in one robot (the main in a squad on the map, the sub nowhere) and three forms of one robot.
class CrewSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
        main = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        // The literal has its top bit set and is therefore unsigned; the cast keeps the bits as a
        // negative int32_t.
        sub = world.MakeUnit(contentkit::kDemoFirstRobotId, static_cast<int32_t>(0xC8D0001Au));
        ASSERT_NE(main, nullptr);
        ASSERT_NE(sub, nullptr);
        // The main unit's entry is made before the sub unit is attached to it.
        ASSERT_NE(relations->AddEntry(main), nullptr);
        ASSERT_TRUE(relations->AddSubUnit(main, sub));
        // The sub unit gets no squad, so any slot found for it has to come through the relation to
        // its main.
        mainTag = world.PutInSquad(main, 1, 0);
        ASSERT_NE(mainTag, nullptr);
        ASSERT_TRUE(ActivateUnitGroup(main, ActivationRequest{3, 3, 0}));
        vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
        for (int i = 0; i < 3; ++i) {
            forms[i] = world.MakeUnit(0x0820000e + 0x100 * i, static_cast<int32_t>(0xC8D0011Au));
            ASSERT_NE(forms[i], nullptr);
            container->PlaceInList1(forms[i]);
        }
        container->PlaceInList1(sub);
        // Only the first form is seated. The other two are in the container but in no squad, and
        // must be matched through the robot they share with it.
        formTag = world.PutInSquad(forms[0], 1, 1);
        vela::mt::MarkUnitListsDirty();
    }

    testsupport::World world;
    Coordinator* main = nullptr;
    Coordinator* sub = nullptr;
    Coordinator* forms[3] = {};
    TagDun* mainTag = nullptr;
    TagDun* formTag = nullptr;
};

TEST_F(CrewSlotsTest, SubUnitsAnswerThroughTheirMain) {
    EXPECT_EQ(GetTagCrewSlot(nullptr, sub), 0);
    EXPECT_EQ(GetTagCrewSlot(formTag, sub), -1);
    EXPECT_EQ(GetTagCrewSlot(mainTag, nullptr), -1);
    EXPECT_EQ(GetMainUnit(sub), main);
    EXPECT_EQ(GetMainUnit(main), main);
    EXPECT_EQ(GetMainUnit(nullptr), nullptr);
    // Without a list the relation step is skipped, and the sub unit has no squad of its own.
    EXPECT_EQ(FindTagCrewSlotWithRelation(nullptr, sub, nullptr), -1);
    EXPECT_EQ(FindTagCrewSlotWithRelation(nullptr, sub, &vela::mt::GetUnitListOnMap()), 0);
    EXPECT_EQ(FindLinkedUnitWithPilotObject(main, main->pilot), main);
    EXPECT_EQ(FindLinkedUnitWithPilotObject(main, sub->pilot), sub);
    EXPECT_EQ(FindLinkedUnitWithPilotObject(main, forms[0]->pilot), nullptr);
    EXPECT_EQ(FindLinkedUnitWithPilotObject(nullptr, main->pilot), nullptr);
}

TEST_F(CrewSlotsTest, OtherFormsAnswerThroughTheirOptions) {
    for (int i = 1; i < 3; ++i) {
        // Passing no list turns off the relation step alone, so the slot found here comes from the
        // form options.
        EXPECT_EQ(FindTagCrewSlotWithRelation(formTag, forms[i], nullptr), 0) << i;
        EXPECT_EQ(FindTagCrewSlotByShapeChange(formTag, forms[i]), 0) << i;
    }
    EXPECT_EQ(FindTagCrewSlotByShapeChange(formTag, forms[0]), 0);
    // This squad holds a robot that is not one of the three forms, so the options lead to no slot.
    EXPECT_EQ(FindTagCrewSlotWithRelation(mainTag, forms[1], nullptr), -1);
    EXPECT_EQ(FindTagCrewSlotByShapeChange(mainTag, forms[1]), -1);
    // A robot without options.
    EXPECT_EQ(FindTagCrewSlotByShapeChange(formTag, main), -1);
    EXPECT_EQ(FindTagCrewSlotWithRelation(formTag, world.MakeUnit(-1, contentkit::kDemoFirstPilotId), nullptr), -1);
}

TEST_F(CrewSlotsTest, PartyRebuildGivesTheOtherFormsAndTheCrewTheirSquad) {
    // Owners are cleared first so that those read afterwards can only come from the rebuild. None
    // of these three units sits in a squad slot itself.
    for (Coordinator* unit : {sub, forms[1], forms[2]}) unit->SetOwnerTag(nullptr);
    ASSERT_TRUE(RebuildPartyLists());
    EXPECT_EQ(forms[1]->owner, formTag);
    EXPECT_EQ(forms[2]->owner, formTag);
    EXPECT_EQ(sub->owner, mainTag);
    EXPECT_EQ(main->owner, mainTag);
}

}  // namespace

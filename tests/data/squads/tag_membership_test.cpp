// Squads boarding and leaving carriers, removals from play, the roster repairs and the end-of-map teardown; the
// enemy unit list they release enemies through.
#include "data/squads/tag_membership.h"

#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

class TagMembershipTest : public ::testing::Test {
protected:
    void SetUp() override { BuildPlayerTags(); }

    Coordinator* Unit(int32_t robotId = contentkit::kDemoFirstRobotId,
                      int32_t pilotId = contentkit::kDemoFirstPilotId) {
        Coordinator* unit = world.MakeUnit(robotId, pilotId);
        if (unit != nullptr) GameManager::Instance().GetDirector()->GetContainer()->GetLists()->Append(unit);
        return unit;
    }
    // A carrier on the map in carrier squad 0, its key 7, at (10, 4).
    TagDun* CarrierOnMap() {
        Coordinator* carrier = Unit(contentkit::kDemoCarrierRobotId);
        if (carrier == nullptr) return nullptr;
        carrier->robot->definition->carrierKey = 7;
        TagDun* tag = FindTagInAllTags(3, 0);
        tag->AddUnit(carrier);
        RegisterTagInPlay(tag);
        tag->State().x = 10;
        tag->State().y = 4;
        ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0});
        RebuildPartyLists();
        vela::mt::MarkUnitListsDirty();
        return tag;
    }

    testsupport::World world;
};

TEST(LayerTransitions, ActionIdsOfEachChange) {
    struct Case {
        int32_t from, to, id;
    };
    for (const Case& c : {Case{1, 2, 42}, Case{2, 1, 40}, Case{2, 2, -1}, Case{0, 3, 31}, Case{3, 0, 33},
                          Case{1, 0, 23}, Case{-1, 0, -1}, Case{3, 4, -1}}) {
        EXPECT_EQ(GetLayerTransition(c.from, c.to), c.id) << c.from << " -> " << c.to;
    }
}

TEST_F(TagMembershipTest, BoardingAndDisembarking) {
    TagDun* carrierTag = CarrierOnMap();
    ASSERT_NE(carrierTag, nullptr);
    Coordinator* cargo = Unit();
    ASSERT_NE(cargo, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(cargo, ActivationRequest{1, 1, 0}));
    TagDun* tag = FindTagInAllTags(1, 0);
    ASSERT_TRUE(tag->AddUnit(cargo));
    RegisterTagInPlay(tag);
    RebuildPartyLists();
    EXPECT_TRUE(IsTagCarrier(carrierTag));
    EXPECT_TRUE(CanBoardCarrierTag(tag, carrierTag));

    GetDataModelState().unitListRefresh = 0;
    ASSERT_TRUE(BoardCarrier(tag, carrierTag));
    EXPECT_EQ(tag->State().carrierLink, 7);
    EXPECT_EQ(tag->State().onMap, 0);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d);
    EXPECT_EQ(GetTagCarrierTag(tag), carrierTag);
    EXPECT_FALSE(CanBoardCarrierTag(tag, carrierTag)) << "aboard that carrier already";
    const TagMapState before = tag->State();
    EXPECT_FALSE(BoardCarrier(tag, carrierTag)) << "a squad aboard boards nothing";
    EXPECT_EQ(std::memcmp(&before, &tag->State(), sizeof before), 0);
    int16_t x = 0;
    int16_t y = 0;
    ASSERT_TRUE(GetTagMapPosition(tag, x, y));
    EXPECT_EQ(x, 10) << "an aboard squad stands where its carrier stands";

    // The carrier leaves the map: no disembarking, the link stays.
    carrierTag->Unit()->GetGroupRecord()->stateWord &= ~(1u << 3);
    vela::mt::MarkUnitListsDirty();
    EXPECT_FALSE(DisembarkTag(tag));
    EXPECT_EQ(tag->State().carrierLink, 7);

    carrierTag->Unit()->GetGroupRecord()->stateWord |= 1u << 3;
    vela::mt::MarkUnitListsDirty();
    ASSERT_TRUE(DisembarkTag(tag));
    EXPECT_EQ(tag->State().carrierLink, -1);
    EXPECT_EQ(tag->State().onMap, 1);
    EXPECT_EQ(tag->State().x, 10);
    EXPECT_EQ(tag->State().y, 4);
    EXPECT_NE(cargo->GetGroupRecord()->flagsWord & (1u << 21), 0u) << "launch bit";
}

TEST_F(TagMembershipTest, CarrierSquadsAreCompactedKeepingTheirOrderBits) {
    Coordinator* units[3] = {Unit(), Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId),
                             Unit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFixedPilotId)};
    const int numbers[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(units[i], nullptr);
        TagDun* tag = FindTagInAllTags(3, numbers[i]);
        ASSERT_TRUE(tag->AddUnit(units[i]));
        if (i != 1) tag->State().modeWord |= 1u << 12;
    }
    RebuildTagsAndUnits(16);
    for (int i = 0; i < 3; ++i) {
        TagDun* tag = FindTagInAllTags(3, i);
        EXPECT_EQ(tag->Unit(), units[i]) << i;
        EXPECT_EQ((tag->State().modeWord >> 12) & 1u, i != 1 ? 1u : 0u) << i;
    }
    EXPECT_EQ(FindTagInAllTags(3, 3)->Unit(), nullptr);
    EXPECT_EQ(FindTagInAllTags(3, 3)->State().modeWord & (1u << 12), 0u);

    // No gap before a used squad: nothing moves.
    FindTagInAllTags(3, 2)->State().modeWord |= 1u << 12;
    RebuildTagsAndUnits(16);
    EXPECT_EQ(FindTagInAllTags(3, 1)->Unit(), units[1]);
    EXPECT_EQ(FindTagInAllTags(3, 2)->Unit(), units[2]);
    EXPECT_NE(FindTagInAllTags(3, 2)->State().modeWord & (1u << 12), 0u);
}

TEST_F(TagMembershipTest, FreeRosterSquadsFillFrom45UpThen44Down) {
    Coordinator* unit = Unit();
    ASSERT_NE(unit, nullptr);
    TagDun* first = PlaceUnitInFreePlayerTag(unit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->State().kind, 1);
    EXPECT_EQ(first->State().number, 45);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    first->RemoveAt(0);
    // Squads 45..88 in play, 89 taken: the next free one is 44, then 43.
    for (int n = 45; n < 89; ++n) RegisterTagInPlay(FindTagInAllTags(1, n));
    Coordinator* other = Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_TRUE(FindTagInAllTags(1, 89)->AddUnit(other));
    EXPECT_EQ(PlaceUnitInFreePlayerTag(unit)->State().number, 44);
    EXPECT_EQ(PlaceUnitInFreePlayerTag(unit)->State().number, 43);
    EXPECT_EQ(PlaceUnitInFreePlayerTag(nullptr), nullptr);
}

TEST_F(TagMembershipTest, EnemyWithTheEventMarkIsReleasedAndItsRecordsZeroed) {
    Coordinator* enemy = vela::mt::AddEnemyUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 1);
    EXPECT_NE(enemy->GetGroupRecord()->flagByte & 1u, 0u) << "enemy-list bit";
    RobotData* robot = enemy->robot->data;
    PilotData* pilot = enemy->pilot->data;
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(pilot, nullptr);
    pilot->will = 120;
    TagDun* tag = FindOrCreateTag(5, 0);
    tag->State().side = 1;
    ASSERT_TRUE(tag->AddUnit(enemy));
    RegisterTagInPlay(tag);
    RebuildPartyLists();
    enemy->GetGroupRecord()->stateWord |= 1u << 25;

    RefreshTagsGroupFlags();
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 0);
    EXPECT_EQ(pilot->will, 0);
    const PilotData zeroPilot{};
    EXPECT_EQ(std::memcmp(pilot, &zeroPilot, sizeof zeroPilot), 0);
    EXPECT_EQ(IndexOfTag(InPlayTagList(), tag), -1);
    EXPECT_EQ(IndexOfTag(AllTagList(), tag), -1) << "an empty enemy squad is released";
}

TEST_F(TagMembershipTest, DissolveLeavesNothingInPlayAndNoStageOrEnemySquads) {
    Coordinator* player = Unit();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(player, ActivationRequest{2, 2, 0}));
    TagDun* playerTag = FindTagInAllTags(1, 5);
    ASSERT_TRUE(playerTag->AddUnit(player));
    RegisterTagInPlay(playerTag);
    Coordinator* enemy = vela::mt::AddEnemyUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(enemy, nullptr);
    TagDun* enemyTag = FindOrCreateTag(5, 1);
    enemyTag->State().side = 2;
    ASSERT_TRUE(enemyTag->AddUnit(enemy));
    RegisterTagInPlay(enemyTag);
    TagDun* stageTag = FindOrCreateTag(4, 0);
    RegisterTagInPlay(stageTag);
    RebuildPartyLists();

    DissolveMapTags();
    EXPECT_EQ(InPlayTagList().Count(), 0);
    for (TagDun* tag : TagsInList(AllTagList())) {
        EXPECT_NE(tag->State().kind, 4);
        EXPECT_NE(tag->State().kind, 5);
    }
    EXPECT_EQ(PlayerTagList().Count(), 115) << "the roster stays";
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 0);
    EXPECT_EQ(player->GetGroupRecord(), nullptr) << "player units give their group records back";
}

TEST_F(TagMembershipTest, EnemyListAddsOnlyIntoAnEmptyList) {
    EXPECT_EQ(vela::mt::AddEnemyUnit(-1, -1), nullptr);
    vela::mt::EnemyUnitList& list = *vela::mt::EnemyUnitList::Instance();
    CoordinatorListMng source;
    EXPECT_EQ(list.AddList(source), 1);
    Coordinator* withRecord = Unit();
    Coordinator* without = Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_TRUE(ActivateUnitGroup(withRecord, ActivationRequest{0, 0, 0}));
    source.Append(withRecord);
    source.Append(without);
    EXPECT_EQ(list.AddList(source), 2) << "no unit carries the enemy-list bit";
    withRecord->GetGroupRecord()->flagByte |= 1;
    EXPECT_EQ(list.AddList(source), 3) << "only the marked unit is taken";
    EXPECT_EQ(list.GetList().Count(), 1);
    EXPECT_EQ(list.AddList(source), 5) << "the list is not empty: nothing added";
    EXPECT_EQ(list.GetList().Count(), 1);
    EXPECT_TRUE(list.Remove(withRecord));
    EXPECT_EQ(withRecord->GetGroupRecord()->flagByte & 1u, 0u);
    EXPECT_FALSE(list.Remove(withRecord));
    EXPECT_EQ(GetFiveStepCode(5), 1025);
    EXPECT_EQ(GetFiveStepCode(4), 1024);
    EXPECT_TRUE(IsFiveStepValue(10));
    EXPECT_FALSE(IsFiveStepValue(15));
}

}  // namespace

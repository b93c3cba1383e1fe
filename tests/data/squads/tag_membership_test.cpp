// Squads boarding and leaving carriers, removals from play, the roster repairs and the end-of-map teardown; the
// enemy unit list they release enemies through.
#include "data/squads/tag_membership.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/game_manager.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "data/units/container_of_coordinator.h"
#include "data/units/unit_pools.h"
#include "data/onmap/map_grid.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squad_queries.h"
#include "data/providers/unit_map_effects.h"
#include "data/providers/placement_search.h"
#include "data/providers/tag_map_ops.h"
#include "data/unlock_tracking.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

// Gives each test the player roster, an open 20 by 20 grid and helpers that seat units in squads.
// The world member is constructed before SetUp runs, so the managers the helpers ask for exist by
// then.
class TagMembershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPlayerTags();
        ResetMapCellGrid(20, 20);
        // The script squad and the unlock context are not part of the fixture. The action tests
        // read both, so values from an earlier test have to go first.
        SetCurrentScriptTag(nullptr);
        ResetUnlockContext();
    }
    void TearDown() override { ResetMapCellGrid(0, 0); }

    // Also enters the unit in the container's list. The roster repair takes a unit out of its
    // squad when no list holds it, so a test that wants such a stray calls world.MakeUnit
    // directly.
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
        // Boarding stores this key in the cargo's carrierLink. It is 7 while the squad number is
        // 0, so a test can tell which of the two was stored.
        carrier->robot->definition->carrierKey = 7;
        TagDun* tag = FindTagInAllTags(3, 0);
        tag->AddUnit(carrier);
        RegisterTagInPlay(tag);
        tag->State().x = 10;
        tag->State().y = 4;
        ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0});
        RebuildPartyLists();
        // The list of units on the map has to be read again after the activation, or the new
        // carrier might not be found by lookups through it.
        vela::mt::MarkUnitListsDirty();
        return tag;
    }

    // A player squad of roster number n with a unit, in play at (x, y).
    TagDun* SquadInPlay(int32_t number, int16_t x, int16_t y) {
        // Every failure returns null rather than asserting, because googletest's fatal assertions
        // work only in functions returning void. The callers assert on the result.
        Coordinator* unit = Unit();
        if (unit == nullptr || !ActivateUnitGroup(unit, ActivationRequest{x, y, 0})) return nullptr;
        TagDun* tag = FindTagInAllTags(1, number);
        if (!tag->AddUnit(unit)) return nullptr;
        RegisterTagInPlay(tag);
        tag->State().x = x;
        tag->State().y = y;
        RebuildPartyLists();
        return tag;
    }
    // The cell's type byte and its terrain entry (the tests keep the entry equal to the type's row).
    static void SetTerrain(int32_t x, int32_t y, uint8_t type, uint8_t row) {
        // A failed assertion here leaves this helper and not the calling test, which carries on
        // with the cell unchanged.
        MapCell* cell = GetMapGrid().At(x, y);
        ASSERT_NE(cell, nullptr);
        cell->terrainType = type;
        cell->terrainRow = row;
    }

    testsupport::World world;
};

// Sea: type 9, row 5.
constexpr uint8_t kTerrainSea = 9;
constexpr uint8_t kTerrainSeaRow = 5;

TEST(LayerTransitions, ActionIdsOfEachChange) {
    struct Case {
        int32_t from, to, id;
    };
    // The direction matters: 1 to 2 is action 42, but 2 to 1 is 40. An unchanged layer and a layer
    // outside the known ones, such as -1 or 4, give -1.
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
    // Kind 1, number 0: the first squad of the player roster. The unit was activated at (1, 1),
    // away from the carrier, so a later position of (10, 4) must come from the carrier.
    TagDun* tag = FindTagInAllTags(1, 0);
    ASSERT_TRUE(tag->AddUnit(cargo));
    RegisterTagInPlay(tag);
    RebuildPartyLists();
    EXPECT_TRUE(IsTagCarrier(carrierTag));
    EXPECT_TRUE(CanBoardCarrierTag(tag, carrierTag));

    // Cleared so that the exact mask 0x0d can be put down to the boarding alone.
    GetDataModelState().unitListRefresh = 0;
    ASSERT_TRUE(BoardCarrier(tag, carrierTag));
    // The link holds the key from the carrier robot's definition, 7, not the carrier's squad
    // number 0.
    EXPECT_EQ(tag->State().carrierLink, 7);
    EXPECT_EQ(tag->State().onMap, 0);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0d);
    EXPECT_EQ(GetTagCarrierTag(tag), carrierTag);
    EXPECT_FALSE(CanBoardCarrierTag(tag, carrierTag)) << "aboard that carrier already";
    // The whole state is kept, so the refused boarding is shown to write nothing before it returns
    // false.
    const TagMapState before = tag->State();
    EXPECT_FALSE(BoardCarrier(tag, carrierTag)) << "a squad aboard boards nothing";
    EXPECT_EQ(std::memcmp(&before, &tag->State(), sizeof before), 0);
    int16_t x = 0;
    int16_t y = 0;
    ASSERT_TRUE(GetTagMapPosition(tag, x, y));
    EXPECT_EQ(x, 10) << "an aboard squad stands where its carrier stands";

    // The carrier leaves the map: no disembarking, the link stays.
    carrierTag->Unit()->GetGroupRecord()->stateWord &= ~(1u << 3);
    // The flag was changed directly in the group record, which tells the unit lists nothing.
    // Without this mark the carrier could still be found as a unit on the map.
    vela::mt::MarkUnitListsDirty();
    EXPECT_FALSE(DisembarkTag(tag));
    EXPECT_EQ(tag->State().carrierLink, 7);

    // Bit 3 of stateWord is put back and the lists are marked again. The same call that was
    // refused now succeeds, so the carrier's presence on the map is what decides.
    carrierTag->Unit()->GetGroupRecord()->stateWord |= 1u << 3;
    vela::mt::MarkUnitListsDirty();
    ASSERT_TRUE(DisembarkTag(tag));
    EXPECT_EQ(tag->State().carrierLink, -1);
    EXPECT_EQ(tag->State().onMap, 1);
    // The squad comes off at the carrier's cell, not at the (1, 1) where its unit was activated
    // before boarding.
    EXPECT_EQ(tag->State().x, 10);
    EXPECT_EQ(tag->State().y, 4);
    EXPECT_NE(cargo->GetGroupRecord()->flagsWord & (1u << 21), 0u) << "launch bit";
}

TEST_F(TagMembershipTest, CarrierSquadsAreCompactedKeepingTheirOrderBits) {
    Coordinator* units[3] = {Unit(), Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId),
                             Unit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFixedPilotId)};
    // Number 1 is left out to make a gap. Closing it has to move the units from 0, 2, 3 to 0, 1, 2
    // without changing their order.
    const int numbers[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(units[i], nullptr);
        TagDun* tag = FindTagInAllTags(3, numbers[i]);
        ASSERT_TRUE(tag->AddUnit(units[i]));
        // The middle unit goes without the bit. Before the repair the bit is on squads 0 and 3,
        // afterwards it must be on 0 and 2: it travels with the unit and does not stay with the
        // squad number.
        if (i != 1) tag->State().modeWord |= 1u << 12;
    }
    RebuildTagsAndUnits(16);
    for (int i = 0; i < 3; ++i) {
        TagDun* tag = FindTagInAllTags(3, i);
        EXPECT_EQ(tag->Unit(), units[i]) << i;
        EXPECT_EQ((tag->State().modeWord >> 12) & 1u, i != 1 ? 1u : 0u) << i;
    }
    // The squad vacated at the end must lose both its unit and its bit, or the next unit seated
    // there would inherit the bit.
    EXPECT_EQ(FindTagInAllTags(3, 3)->Unit(), nullptr);
    EXPECT_EQ(FindTagInAllTags(3, 3)->State().modeWord & (1u << 12), 0u);

    // No gap before a used squad: nothing moves.
    FindTagInAllTags(3, 2)->State().modeWord |= 1u << 12;
    // Squads 0 to 2 are filled and 3 is empty. An empty squad behind the last used one is not a
    // gap, so this second run has to leave units and bits where they are.
    RebuildTagsAndUnits(16);
    EXPECT_EQ(FindTagInAllTags(3, 1)->Unit(), units[1]);
    EXPECT_EQ(FindTagInAllTags(3, 2)->Unit(), units[2]);
    EXPECT_NE(FindTagInAllTags(3, 2)->State().modeWord & (1u << 12), 0u);
}

TEST_F(TagMembershipTest, FreeRosterSquadsFillFrom45UpThen44Down) {
    Coordinator* unit = Unit();
    ASSERT_NE(unit, nullptr);
    // The search for a free roster squad begins at 45, in the middle of the roster, so that is
    // where the first unit lands.
    TagDun* first = PlaceUnitInFreePlayerTag(unit);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->State().kind, 1);
    EXPECT_EQ(first->State().number, 45);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    // Empties squad 45 again. From here on it is passed over because it is in play, not because it
    // holds a unit.
    first->RemoveAt(0);
    // Squads 45..88 in play, 89 taken: the next free one is 44, then 43.
    for (int n = 45; n < 89; ++n) RegisterTagInPlay(FindTagInAllTags(1, n));
    // Squad 89 is blocked the other way, by holding a unit without being in play. Together with
    // the loop this shows that either condition makes a squad unavailable.
    Coordinator* other = Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_TRUE(FindTagInAllTags(1, 89)->AddUnit(other));
    // With 45 to 89 unavailable the search turns round and goes down from 44. The first call fills
    // 44, so the second one answers 43.
    EXPECT_EQ(PlaceUnitInFreePlayerTag(unit)->State().number, 44);
    EXPECT_EQ(PlaceUnitInFreePlayerTag(unit)->State().number, 43);
    EXPECT_EQ(PlaceUnitInFreePlayerTag(nullptr), nullptr);
}

TEST_F(TagMembershipTest, EnemyWithTheEventMarkIsReleasedAndItsRecordsZeroed) {
    Coordinator* enemy = vela::mt::AddEnemyUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 1);
    EXPECT_NE(enemy->GetGroupRecord()->flagByte & 1u, 0u) << "enemy-list bit";
    // The data pointers are taken while the enemy still exists. Releasing it gives the unit back,
    // so the records cannot be reached through it afterwards.
    RobotData* robot = enemy->robot->data;
    PilotData* pilot = enemy->pilot->data;
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(pilot, nullptr);
    // Any value but zero will do: it makes sure the zeroed record below is the work of the
    // release.
    pilot->will = 120;
    // Kind 5 squads are not part of the player roster. They are made on demand and taken out of
    // both squad lists once empty, as the last two checks show.
    TagDun* tag = FindOrCreateTag(5, 0);
    tag->State().side = 1;
    ASSERT_TRUE(tag->AddUnit(enemy));
    RegisterTagInPlay(tag);
    RebuildPartyLists();
    // Bit 25 is the event mark that RefreshTagsGroupFlags looks for. Nothing is released when it
    // is set; that happens in the call below.
    enemy->GetGroupRecord()->stateWord |= 1u << 25;

    RefreshTagsGroupFlags();
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 0);
    EXPECT_EQ(pilot->will, 0);
    const PilotData zeroPilot{};
    EXPECT_EQ(std::memcmp(pilot, &zeroPilot, sizeof zeroPilot), 0);
    EXPECT_EQ(IndexOfTag(InPlayTagList(), tag), -1);
    EXPECT_EQ(IndexOfTag(AllTagList(), tag), -1) << "an empty enemy squad is released";
}

TEST_F(TagMembershipTest, RepairAfterEntriesKeepsEnemySquadsAndDropsStrayUnits) {
    TagDun* playerTag = SquadInPlay(3, 2, 2);
    ASSERT_NE(playerTag, nullptr);
    Coordinator* player = playerTag->Unit();
    // AddEnemyUnit puts the unit in the enemy list and not in the container's list, so a repair
    // that asked the container alone would throw it out of its squad.
    Coordinator* enemy = vela::mt::AddEnemyUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(enemy, nullptr);
    TagDun* enemyTag = FindOrCreateTag(5, 0);
    enemyTag->State().side = 1;
    ASSERT_TRUE(enemyTag->AddUnit(enemy));
    RegisterTagInPlay(enemyTag);
    // A unit the director made but neither list holds.
    Coordinator* stray = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(stray, nullptr);
    // This squad is not registered in play, so the repair must look at roster squads too and not
    // just at those on the map.
    TagDun* strayTag = FindTagInAllTags(1, 7);
    ASSERT_TRUE(strayTag->AddUnit(stray));
    RebuildPartyLists();

    // The three units differ in where they are listed: the player in the container's list, the
    // enemy in the enemy list, the stray in neither. The repair must consult both lists before
    // emptying a slot.
    RebuildTagsAndUnits(47);
    EXPECT_EQ(enemyTag->Unit(), enemy) << "an enemy unit stays in its squad";
    EXPECT_NE(IndexOfTag(InPlayTagList(), enemyTag), -1);
    EXPECT_EQ(playerTag->Unit(), player);
    EXPECT_EQ(strayTag->Unit(), nullptr) << "a unit no list holds still leaves its squad";
}

TEST_F(TagMembershipTest, DissolveLeavesNothingInPlayAndNoStageOrEnemySquads) {
    Coordinator* player = Unit();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(ActivateUnitGroup(player, ActivationRequest{2, 2, 0}));
    // A player, an enemy and a stage squad are all put in play, so the teardown meets kinds 1, 5
    // and 4 in one run and has to treat them differently.
    TagDun* playerTag = FindTagInAllTags(1, 5);
    ASSERT_TRUE(playerTag->AddUnit(player));
    RegisterTagInPlay(playerTag);
    Coordinator* enemy = vela::mt::AddEnemyUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(enemy, nullptr);
    TagDun* enemyTag = FindOrCreateTag(5, 1);
    enemyTag->State().side = 2;
    ASSERT_TRUE(enemyTag->AddUnit(enemy));
    RegisterTagInPlay(enemyTag);
    // The stage squad has no unit, which covers the case where there is nobody to release and the
    // squad alone must go.
    TagDun* stageTag = FindOrCreateTag(4, 0);
    RegisterTagInPlay(stageTag);
    RebuildPartyLists();

    DissolveMapTags();
    EXPECT_EQ(InPlayTagList().Count(), 0);
    // Goes through the list of all squads, because a stage or enemy squad dropped from play alone
    // would still be found here.
    for (TagDun* tag : TagsInList(AllTagList())) {
        EXPECT_NE(tag->State().kind, 4);
        EXPECT_NE(tag->State().kind, 5);
    }
    EXPECT_EQ(PlayerTagList().Count(), 115) << "the roster stays";
    EXPECT_EQ(vela::mt::EnemyUnitList::Instance()->GetList().Count(), 0);
    // The unit itself survives the teardown and can be read here. What it loses is the group
    // record that ActivateUnitGroup gave it.
    EXPECT_EQ(player->GetGroupRecord(), nullptr) << "player units give their group records back";
}

TEST_F(TagMembershipTest, UnitMovedBetweenSquadsAnswersItsNewSquad) {
    TagDun* first = SquadInPlay(0, 2, 2);
    ASSERT_NE(first, nullptr);
    Coordinator* unit = first->Unit();
    ASSERT_EQ(GetUnitOwningTag(unit), first);
    TagDun* second = FindTagInAllTags(1, 1);
    // The unit leaves its old squad before it joins the new one. No RebuildPartyLists follows, so
    // AddUnit itself has to update the owner that GetUnitOwningTag answers with.
    ASSERT_TRUE(first->RemoveAt(0));
    ASSERT_TRUE(second->AddUnit(unit));
    EXPECT_EQ(GetUnitOwningTag(unit), second);
    EXPECT_EQ(unit->owner, second);
}

TEST_F(TagMembershipTest, EnemyListAddsOnlyIntoAnEmptyList) {
    // Ids of -1 name no robot and no pilot, so no unit is made and null comes back.
    EXPECT_EQ(vela::mt::AddEnemyUnit(-1, -1), nullptr);
    vela::mt::EnemyUnitList& list = *vela::mt::EnemyUnitList::Instance();
    CoordinatorListMng source;
    // AddList reports its outcome as a code: 1 for an empty source, 2 when no unit is marked, 3
    // when units were added, 5 when the target list already holds something.
    EXPECT_EQ(list.AddList(source), 1);
    Coordinator* withRecord = Unit();
    Coordinator* without = Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    // Activation gives this unit a group record, and the enemy-list bit lives there. The second
    // unit is not activated, so it has no place to carry the bit and covers the missing record.
    ASSERT_TRUE(ActivateUnitGroup(withRecord, ActivationRequest{0, 0, 0}));
    source.Append(withRecord);
    source.Append(without);
    EXPECT_EQ(list.AddList(source), 2) << "no unit carries the enemy-list bit";
    withRecord->GetGroupRecord()->flagByte |= 1;
    EXPECT_EQ(list.AddList(source), 3) << "only the marked unit is taken";
    EXPECT_EQ(list.GetList().Count(), 1);
    // The source still contains the marked unit, so the refusal comes from the target's contents.
    // The count stays 1, which rules out a double entry.
    EXPECT_EQ(list.AddList(source), 5) << "the list is not empty: nothing added";
    EXPECT_EQ(list.GetList().Count(), 1);
    EXPECT_TRUE(list.Remove(withRecord));
    // Removal clears the bit together with the list entry, so flag and membership keep saying the
    // same. The second Remove finds no entry and returns false.
    EXPECT_EQ(withRecord->GetGroupRecord()->flagByte & 1u, 0u);
    EXPECT_FALSE(list.Remove(withRecord));
    EXPECT_EQ(GetFiveStepCode(5), 1025);
    EXPECT_EQ(GetFiveStepCode(4), 1024);
    EXPECT_TRUE(IsFiveStepValue(10));
    // 15 is divisible by five and still refused, so this is more than a test for multiples of
    // five.
    EXPECT_FALSE(IsFiveStepValue(15));
}

TEST_F(TagMembershipTest, EnemyThatCannotBeListedIsNeitherFlaggedNorKept) {
    vela::mt::EnemyUnitList& list = *vela::mt::EnemyUnitList::Instance();
    Coordinator* unit = Unit();
    ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{0, 0, 0}));
    CoordinatorListMng filler;  // takes every free list node
    // The lists share one supply of nodes, and the same unit may be appended repeatedly, so one
    // unit is enough to use them all up. Append returns false when none is left.
    while (filler.Append(unit)) {
    }
    EXPECT_FALSE(list.Add(unit));
    // The bit may be set only once the unit is really in the list. Otherwise a unit would carry
    // the enemy mark while no list could release it.
    EXPECT_EQ(unit->GetGroupRecord()->flagByte & 1u, 0u);
    EXPECT_EQ(list.GetList().Count(), 0);

    // Nodes for the director's two lists only: the new enemy is made, cannot be listed and goes back.
    filler.Remove(unit);
    // The two removals free two nodes. Creating an enemy needs a third one for the enemy list, so
    // the call fails after the unit has been made, the point where everything must be undone.
    filler.Remove(unit);
    vela::mt::DirectorOfCoordinator& director = *GameManager::Instance().GetDirector();
    // Both counts are taken just before the failing call. Equal counts afterwards show that the
    // half-made enemy was taken off the director's list and returned to its pool.
    const int32_t units = director.GetCoordinatorList().Count();
    const int32_t inUse = CoordinatorsInUse.GetCount();
    EXPECT_EQ(vela::mt::AddEnemyUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId), nullptr);
    EXPECT_EQ(director.GetCoordinatorList().Count(), units);
    EXPECT_EQ(CoordinatorsInUse.GetCount(), inUse);
    EXPECT_EQ(list.GetList().Count(), 0);
}

TEST_F(TagMembershipTest, CellCheckOfAnAboardSquadReadsTheCarriersCell) {
    TagDun* carrierTag = CarrierOnMap();
    ASSERT_NE(carrierTag, nullptr);
    TagDun* tag = SquadInPlay(0, 1, 1);
    ASSERT_NE(tag, nullptr);
    // Puts sea under the carrier while the squad's own cell (1, 1) stays open ground, so the
    // answer reveals which of the two cells was read.
    SetTerrain(10, 4, kTerrainSea, kTerrainSeaRow);
    tag->State().layer = 1;
    // The two answers are recorded before boarding: -1 for both coordinates stands for the squad's
    // own cell, and (10, 4) is named outright. The last check after boarding compares against the
    // second.
    const int32_t onOwnCell = CheckUnitCellAction(tag, 1, -1, -1);
    const int32_t onSea = CheckUnitCellAction(tag, 1, 10, 4);
    ASSERT_NE(onOwnCell, onSea) << "the fixture needs cells that answer differently";
    ASSERT_TRUE(BoardCarrier(tag, carrierTag));
    EXPECT_EQ(CheckUnitCellAction(tag, 1, -1, -1), onSea) << "x = -1 is the carrier's cell";
    // The coordinates are filled in separately: x = 1 is taken as given, and the missing y becomes
    // the carrier's 4.
    EXPECT_EQ(CheckUnitCellAction(tag, 1, 1, -1), CheckUnitCellAction(tag, 1, 1, 4)) << "y = -1 alone";

    // Layer 255 asks the terrain mode with the squad placed on the cell, and leaves it where its carrier stands.
    tag->State().x = 1;
    tag->State().y = 1;
    // The squad's cell was set to a stale (1, 1) just before. The check places the squad on the
    // cell it examines, and afterwards the squad stands at the carrier's (10, 4), not at the stale
    // cell.
    CheckUnitCellAction(tag, 255, -1, -1);
    EXPECT_EQ(tag->State().x, 10);
    EXPECT_EQ(tag->State().y, 4);
    EXPECT_EQ(CheckUnitCellAction(nullptr, 1, -1, -1), -1);
}

TEST_F(TagMembershipTest, OwnCellAsksForALayerChange) {
    TagDun* tag = SquadInPlay(0, 3, 3);
    ASSERT_NE(tag, nullptr);
    tag->State().layer = 1;
    tag->State().pendingAction = 0;
    // The answer is the layer the cell calls for. On land it equals the current layer 1, so there
    // is nothing to request and pendingAction stays 0.
    ASSERT_EQ(CheckUnitCellAction(tag, 1, -1, -1), 1) << "a ground unit on land keeps layer 1";
    EXPECT_FALSE(TestTagCellAction(tag));
    EXPECT_EQ(tag->State().pendingAction, 0);
    SetTerrain(3, 3, kTerrainSea, kTerrainSeaRow);
    ASSERT_EQ(CheckUnitCellAction(tag, 1, -1, -1), 2);
    EXPECT_TRUE(TestTagCellAction(tag));
    // On sea the cell calls for layer 2. The step from 1 to 2 has action id 42, the same id
    // GetLayerTransition gives for that pair.
    EXPECT_EQ(tag->State().pendingAction, 42);
    EXPECT_EQ(tag->State().layer, 1) << "only the action is asked for";
    // Setting the position takes the layer of the new cell at once.
    SetTagMapPosition(tag, 3, 3);
    EXPECT_EQ(tag->State().layer, 2);
    // Layer 2 brings its own height offset. By the rule of -0.01 world units a step, 46 draws the
    // squad 0.46 below the ground plane.
    EXPECT_EQ(tag->State().layerHeight, 46);
    EXPECT_FALSE(TestTagCellAction(nullptr));
}

TEST_F(TagMembershipTest, MoveStateLayersAndTheUnderLayer) {
    TagDun* tag = SquadInPlay(0, 2, 2);
    ASSERT_NE(tag, nullptr);
    tag->State().layer = 3;
    // On ordinary ground layer 3 is returned as it is; the terrain is changed next to show the
    // other branch.
    EXPECT_EQ(GetTagMoveState(tag), 3);
    GetMapGrid().At(2, 2)->terrainType = 12;  // space (row 8), a class-2 terrain
    const int32_t onKind2 = GetTagMoveState(tag);
    // The expected value is worked out from the cell's move value, whose low two bits name a layer
    // kind: 2 there gives 0, anything else 1. The squad itself is still in layer 3.
    EXPECT_EQ(onKind2, (GetCellMoveValue(tag) & 3) != 2 ? 1 : 0);
    EXPECT_EQ(GetTagMoveState(nullptr), -1);

    // No squad is passed, so it has to be found through the unit. Layer and height offset go back
    // together, to 1 and 0; changing just one would leave the squad drawn at the wrong height.
    ForwardTagState3Action(nullptr, tag->Unit());
    EXPECT_EQ(tag->State().layer, 1) << "the unit's own squad comes up";
    EXPECT_EQ(tag->State().layerHeight, 0);
    SetTagLayer(tag, 2);
    ForwardTagState3Action(tag, nullptr);
    EXPECT_EQ(tag->State().layer, 2) << "only layer 3 changes";
}

TEST_F(TagMembershipTest, ActionBitsStepTheCounterAndNotify) {
    TagDun* tag = SquadInPlay(0, 2, 2);
    ASSERT_NE(tag, nullptr);
    struct Case {
        // The counter counts down from 3 and stops at 0 instead of wrapping round. With bit 10 of
        // modeWord set it is not touched, the call returns true and action 50 is requested.
        uint32_t counter;
        uint32_t modeWord;
        uint32_t counterAfter;
        bool result;
        uint8_t pending;
    };
    for (const Case& c : {Case{3, 0, 2, false, 0}, Case{2, 0, 1, false, 0}, Case{1, 0, 0, false, 0},
                          Case{0, 0, 0, false, 0}, Case{2, 1u << 10, 2, true, 50}}) {
        // Builds the word from the counter at bit 3, the mark bit 0x400 and bit 31. For a counter
        // of 3 the low part is 0x18, and the word must read exactly 0x10 afterwards.
        tag->State().stateFlags = c.counter << 3 | 0x400 | 1u << 31;
        tag->State().modeWord = c.modeWord;
        tag->State().pendingAction = 0;
        // Reset in every round, or the report of the round before could satisfy the checks on the
        // unlock context.
        ResetUnlockContext();
        EXPECT_EQ(UpdateTagActionBits(tag), c.result) << c.counter;
        EXPECT_EQ(tag->State().stateFlags, c.counterAfter << 3) << "mark bit and bit 31 cleared, " << c.counter;
        EXPECT_EQ(tag->State().pendingAction, c.pending);
        EXPECT_EQ(GetCurrentScriptTag(), tag);
        EXPECT_EQ(GetUnlockContext().tag, tag);  // the action reported with its result as the acted byte
        EXPECT_EQ(GetUnlockContext().marker, c.result ? 1 : 0);
    }
    // Spirit effect 11 keeps the last action.
    SetSpiritFlag(tag->Unit()->pilot, 11);
    tag->State().stateFlags = 1u << 3;
    tag->State().modeWord = 0;
    EXPECT_FALSE(UpdateTagActionBits(tag));
    EXPECT_EQ(tag->State().stateFlags, 1u << 3);

    EXPECT_FALSE(UpdateTagActionBits(nullptr));
    // Even the null call sets the script squad, replacing the one left by the calls before it.
    EXPECT_EQ(GetCurrentScriptTag(), nullptr);
    TagDun* empty = FindTagInAllTags(1, 7);
    EXPECT_FALSE(UpdateTagActionBits(empty)) << "no unit";
}

TEST_F(TagMembershipTest, CarrierCargoLeavesOntoFreeCellsAroundIt) {
    TagDun* carrierTag = CarrierOnMap();
    ASSERT_NE(carrierTag, nullptr);
    TagDun* first = SquadInPlay(0, 1, 1);
    TagDun* second = SquadInPlay(1, 2, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    second->State().layer = 1;  // on the ground, which every cell of the open grid offers its unit
    // The boarding order counts: cargo is set down in that order, so the first squad gets the
    // carrier's own cell and the second has to look for another.
    ASSERT_TRUE(BoardCarrier(first, carrierTag));
    ASSERT_TRUE(BoardCarrier(second, carrierTag));

    // Aboard squads follow the carrier.
    carrierTag->State().x = 12;
    FollowCarrierPositions(0);
    EXPECT_EQ(first->State().x, 12);
    EXPECT_EQ(second->State().x, 12);
    // Only the carrier goes back to 10. The cargo still holds the followed x = 12, so the 10
    // expected after unloading has to be read from the carrier when the cargo leaves.
    carrierTag->State().x = 10;

    EXPECT_TRUE(MoveCarrierCargo(carrierTag, 0));
    EXPECT_EQ(first->State().carrierLink, -1);
    EXPECT_EQ(second->State().carrierLink, -1);
    // The carrier's own cell is freed for the first: it stays there. The second must leave it: the map moves it to
    // the first cell of the ring around the carrier, (10, 5), which is reserved for later searches.
    EXPECT_EQ(first->State().x, 10);
    EXPECT_EQ(first->State().y, 4);
    // The map's record of the last move points at the second squad's state, which tells that the
    // second squad was moved and not the first.
    EXPECT_EQ(GetLastMovedMapState(), &second->State());
    EXPECT_TRUE(IsCellBlocked(10, 5));
    EXPECT_EQ(IndexOfTag(InPlayTagList(), carrierTag), -1) << "the carrier's squad leaves play";
}

TEST_F(TagMembershipTest, AboardSquadLeavesItsCarrierBeforeItIsDetached) {
    TagDun* carrierTag = CarrierOnMap();
    ASSERT_NE(carrierTag, nullptr);
    TagDun* tag = SquadInPlay(0, 1, 1);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(BoardCarrier(tag, carrierTag));
    // Cleared so that the null checked below says something about this call and not about moves
    // made earlier.
    ResetMapEffects();
    // Here the squad passed in is cargo, not a carrier. It must give up its link before it leaves
    // play, or it would stay tied to a carrier it no longer travels with.
    EXPECT_TRUE(MoveCarrierCargo(tag, 0));
    EXPECT_EQ(tag->State().carrierLink, -1);
    EXPECT_EQ(IndexOfTag(InPlayTagList(), tag), -1);
    EXPECT_EQ(GetLastMovedMapState(), nullptr) << "nothing moves";
    EXPECT_FALSE(MoveCarrierCargo(nullptr, 0));
}

TEST_F(TagMembershipTest, FormNormalisingSkipsUnitsInPlayAndSquadsWithSwitchByte1) {
    // Four robots each out of its current form: three triples' base forms in roster squads, a form pair's first form
    // in a carrier squad.
    vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    const int32_t outIds[4] = {0x0820000E, 0x0820030E, 0x0820060E, 0x03000002};
    const int32_t currentIds[4] = {0x0820010E, 0x0820040E, 0x0820070E, 0x03000102};
    Coordinator* out[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The robot enters the holder as a current form, and the recorded change then puts its
        // partner in its place. The holder no longer knowing its id is the state the normalising
        // has to repair.
        out[i] = Unit(outIds[i]);
        Coordinator* current = Unit(currentIds[i]);
        ASSERT_NE(current, nullptr);
        holder->Register(out[i]);
        ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(out[i], current));
        ASSERT_FALSE(holder->HasId(outIds[i]));
    }
    Coordinator* plain = out[0];
    Coordinator* inPlay = out[1];
    Coordinator* switched = out[2];
    ASSERT_TRUE(FindTagInAllTags(1, 0)->AddUnit(plain));
    ASSERT_TRUE(FindTagInAllTags(1, 1)->AddUnit(inPlay));
    // Activated but not registered as a squad in play, so it is the unit's own group record that
    // exempts it from the normalising.
    ASSERT_TRUE(ActivateUnitGroup(inPlay, ActivationRequest{1, 1, 0}));
    TagDun* withSwitch = FindTagInAllTags(1, 2);
    ASSERT_TRUE(withSwitch->AddUnit(switched));
    // The switch byte is written for the first two squads as well, so the third is the one squad
    // that differs by it.
    SetTagByte11(FindTagInAllTags(1, 0), 0);
    SetTagByte11(FindTagInAllTags(1, 1), 0);
    SetTagByte11(withSwitch, 1);
    // The last robot has neither the switch byte nor a group record set up. It is passed over
    // because it sits in a carrier squad, not in the roster.
    ASSERT_TRUE(FindTagInAllTags(3, 0)->AddUnit(out[3]));
    RebuildPartyLists();

    ExcludeTwoPilotsAndRebuild(1);
    EXPECT_TRUE(holder->HasId(outIds[0])) << "the roster unit's own form is current again";
    // Each remaining robot fails for one reason: the second is in play, the third has switch byte
    // 1 and the fourth is outside the roster. Their partners stay the current forms.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(holder->HasId(outIds[i])) << std::hex << outIds[i];
    EXPECT_EQ(FindTagInAllTags(1, 0)->Unit(), plain) << "a unit in its current form keeps its slot";
}

}  // namespace

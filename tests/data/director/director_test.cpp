/*
 * Checks how the director makes, splits, purges, saves and restores units, and how the game
 * manager that holds it is built and torn down. Units draw their robot, pilot and weapon table
 * parts from shared pools, so some tests compare pool counts before and after a call to see that
 * the parts came back. The order tests compare the names reported while the manager runs, and the
 * names in its step tables, with two expected lists. Further tests cover the group records that
 * units can share and the numbering of tags.
 */
#include "data/director/director_of_coordinator.h"
#include "data/saves/marshal_list_coord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/master/runtime_build.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_registry.h"
#include "data/resources/resource_tables.h"
#include "data/units/container_of_coordinator.h"
#include "data/units/unit_pools.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::UnitRequest;

constexpr int32_t kRobot = contentkit::kDemoRaiderRobotId;
constexpr int32_t kPilot = contentkit::kDemoRaiderPilotId;
// Two more pooled pilots, for other units than kPilot's.
constexpr int32_t kOtherPilots[2] = {contentkit::kDemoPresidentPilotId, contentkit::kDemoScavengerPilotId};

class DirectorTest : public ::testing::Test {
protected:
    // Fetches the manager anew on each call, and Instance() builds one if none exists. A reference
    // kept from before DestroyGameManager must not be used afterwards; call this again instead.
    vela::mt::DirectorOfCoordinator& Director() { return *GameManager::Instance().GetDirector(); }
    testsupport::World world;
};

TEST_F(DirectorTest, SpecsWithoutIdsOrDuplicatesGiveNoUnit) {
    // The request holds kind, robot id and pilot id, where -1 stands for no such part. With both
    // at -1 there is nothing to build a unit from.
    EXPECT_EQ(Director().CreateUnitFromSpec(UnitRequest{0, -1, -1}, false), nullptr);
    Coordinator* unit = Director().CreateUnitFromSpec(UnitRequest{0, kRobot, kPilot}, false);
    ASSERT_NE(unit, nullptr);
    // The pair already belongs to a unit, so the second request gives null and the list stays at
    // one.
    EXPECT_EQ(Director().CreateUnitFromSpec(UnitRequest{0, kRobot, kPilot}, false), nullptr);
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 1);
    EXPECT_EQ(Director().FindByRobotAndPilotId(kRobot, kPilot), unit);
}

TEST_F(DirectorTest, EmptiedUnitIsPurged) {
    Coordinator* unit = nullptr;
    ASSERT_TRUE(Director().AddUnitFromSpec(UnitRequest{0, kRobot, kPilot}, &unit, false));
    ASSERT_NE(unit, nullptr);
    // Each detach hands a part over to another unit and returns that unit. After both calls the
    // original has neither robot nor pilot, but it stays around until the next request purges it.
    Coordinator* pilotOnly = Director().DetachRobot(unit);
    ASSERT_NE(pilotOnly, nullptr);
    Coordinator* robotUnit = Director().DetachPilot(unit);
    ASSERT_NE(robotUnit, nullptr);
    EXPECT_EQ(unit->robot, nullptr);
    EXPECT_EQ(unit->pilot, nullptr);
    // A request that finds nothing to do still purges.
    EXPECT_FALSE(Director().ExecuteUnitRequest(UnitRequest{1, -1, -1}, nullptr));
    EXPECT_EQ(Director().GetContainer()->FindListOf(unit), nullptr);
    // The two units left are the ones the detach calls returned.
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 2);
}

TEST_F(DirectorTest, SomeKindsSkipTheHolderCheck) {
    // The holder names a unit the director does not have, so its check fails wherever it runs.
    RobotDefinition definition{};
    definition.robotId = 0x0820000e;
    RobotObject robot{&definition, nullptr, nullptr};
    Coordinator stray;
    stray.robot = &robot;
    ASSERT_EQ(vela::mt::ShapeChangeStateHolder::Instance()->Register(&stray), 3);
    // Kind 9 always succeeds and is checked; a kind-5 release of a given unit succeeds and is not.
    EXPECT_FALSE(Director().ExecuteUnitRequest(UnitRequest{9, -1, -1}, nullptr));
    Coordinator* unit = world.MakeUnit(kRobot, kPilot);
    ASSERT_NE(unit, nullptr);
    // The stray unit is still registered, so a true result shows that the holder check did not run
    // for this kind.
    EXPECT_TRUE(Director().ExecuteUnitRequest(UnitRequest{5, -1, -1}, unit));
}

TEST_F(DirectorTest, RestoredRunTakesTheSavedGroupRecord) {
    // Pool positions (from the first id's slot; the first robots and pilots are fixed, outside the pools).
    const vela::mt::SavedUnitRecord records[] = {{-1, 0, 0, kPilot, 4, 0xFFFF}, {kRobot, 3, 3, -1, 0, 5}};
    // The second argument is the number of the target list, not the record count, which is why
    // list 2 is read back next.
    ASSERT_TRUE(Director().RestoreUnitRun(records, 2));
    CoordinatorListMng* list = Director().GetContainer()->GetList(2);
    ASSERT_EQ(list->Count(), 2);
    // The last value of a saved record is the index of its group record. 0xFFFF leaves the first
    // unit without one, while 5 gives the second unit the record at that index.
    EXPECT_EQ(list->First()->GetGroupRecord(), nullptr);
    EXPECT_EQ(list->Last()->GetGroupRecord(), GetRobotGroupRecordAt(5));
    EXPECT_FALSE(Director().RestoreUnitRun(records, 4));
}

TEST_F(DirectorTest, UnitThatCannotBeMadeGivesItsPartsBack) {
    // Makes sure the manager exists before the pool of units is drained.
    Director();
    // Every free unit is taken and held, so from here on a request can still get a robot and a
    // pilot but no unit to put them in.
    std::vector<Coordinator*> taken;
    while (Coordinator* unit = AcquireCoordinator()) taken.push_back(unit);
    const int32_t robots = RobotObjectsInUse.GetCount();
    const int32_t pilots = PilotObjectsInUse.GetCount();
    const int32_t tables = WeaponTablesInUse.GetCount();
    EXPECT_EQ(Director().CreateUnitFromSpec(UnitRequest{0, kRobot, kPilot}, false), nullptr);
    const vela::mt::SavedUnitRecord records[] = {{kRobot, 3, 3, kPilot, 4, 0xFFFF}};
    EXPECT_FALSE(Director().RestoreUnitRun(records, 2));
    // Equal counts show that both failed calls returned whatever parts they had already taken; a
    // part kept back would be lost to its pool.
    EXPECT_EQ(RobotObjectsInUse.GetCount(), robots);
    EXPECT_EQ(PilotObjectsInUse.GetCount(), pilots);
    EXPECT_EQ(WeaponTablesInUse.GetCount(), tables);

    // The saved slots are free for the next restore.
    ReleaseUnitObjects(taken.back());
    ASSERT_TRUE(Director().RestoreUnitRun(records, 2));
    EXPECT_EQ(RobotObjectsInUse.GetCount(), robots + 1);
    EXPECT_EQ(PilotObjectsInUse.GetCount(), pilots + 1);
}

TEST_F(DirectorTest, SecondManagerAfterTeardownHoldsNoUnit) {
    ASSERT_NE(world.MakeUnit(kRobot, kPilot), nullptr);
    EXPECT_STREQ(rask::mt::DataOfRuntimeBuild::Instance()->LookupString(1), "JPN");
    DestroyGameManager();
    EXPECT_FALSE(GameManager::Exists());
    // The language is changed while no manager exists, so the one built by the next Director()
    // call starts with it and string 1 reads EN instead of JPN.
    GetSystemProgress().language = 1;
    EXPECT_EQ(Director().GetCoordinatorList().Count(), 0);
    EXPECT_STREQ(rask::mt::DataOfRuntimeBuild::Instance()->LookupString(1), "EN");
    GetSystemProgress().language = 0;
    // The first manager had a unit with these ids and would have refused the pair as a duplicate;
    // the new one accepts it.
    EXPECT_NE(Director().CreateUnitFromSpec(UnitRequest{0, kRobot, kPilot}, false), nullptr);
}

// The build's and the teardown's listed orders; the teardown leaves out two unnamed data-model singletons and an
// encyclopedia singleton.
const std::vector<std::string> kBuildOrder = {
    "Servicers",   "CacheIdInfo",           "ShapeChangeStateHolder", "PilotRelationInfo",
    "Servicers",   "UnitListOnMap",         "MarshalListCoord",       "CoordinatorFinderFactory",
    "EnemyUnitList", "IteratorPolicyFactory", "RegistManager",        "ServiceAtIntermission",
    "CopyListCoordElementFactory", "WrapDabrin", "FillConstantRobotIdList"};
// From WrapDabrin to CacheIdInfo this is the build order backwards, so what was built later goes
// first. Servicers is built twice but listed once here, and FillConstantRobotIdList has no
// counterpart. The director and the data it relies on come last.
const std::vector<std::string> kTeardownOrder = {
    "MusicWrap", "ExecutorEachVSync", "BroadCaster", "DataSetupByLuaCsFile", "FadeState", "ControlEncyclopedicExe",
    "PilotEncyclopedicExe", "ScenarioExecutor", "WrapFace", "CharacterNameRuntimeInfo", "IndicesListOfRuntimeMake",
    "DataFromFile", "InterfaceMusicLib", "ElementChange", "ResetRobotGroupRecords", "KeywordDataBuilder",
    "TagManagerDun", "SDemoWindowPositionInfo", "WrapDabrin", "CopyListCoordElementFactory", "ServiceAtIntermission",
    "RegistManager", "IteratorPolicyFactory", "EnemyUnitList", "CoordinatorFinderFactory", "MarshalListCoord",
    "UnitListOnMap", "Servicers", "PilotRelationInfo", "ShapeChangeStateHolder", "CacheIdInfo", "Director",
    "DataOfRuntimeBuild", "ResourceManager"};

// Lives at namespace scope because the observer lambda captures nothing and still needs somewhere
// to write.
std::vector<std::string> g_steps;

// What runs: the director first, the build's steps, the three master tables, then the teardown's steps.
TEST_F(DirectorTest, BuildAndTeardownRunInTheirOrders) {
    // The old manager goes first, so that Instance() really builds a new one. Its teardown happens
    // before the observer is set and is therefore not recorded.
    DestroyGameManager();
    g_steps.clear();
    SetGameManagerStepObserver([](const char* name) { g_steps.emplace_back(name); });
    GameManager::Instance();
    DestroyGameManager();
    // The observer is removed before the comparison, so later builds and teardowns do not add to
    // the list.
    SetGameManagerStepObserver(nullptr);
    std::vector<std::string> expected = {"Director"};
    expected.insert(expected.end(), kBuildOrder.begin(), kBuildOrder.end());
    // These three run after the listed build steps without being among them, as the director does
    // before them; the expected list is therefore longer than the two step tables together.
    expected.insert(expected.end(), {"BuildRobotTables", "BuildPilotTables", "BuildWeaponTables"});
    expected.insert(expected.end(), kTeardownOrder.begin(), kTeardownOrder.end());
    EXPECT_EQ(g_steps, expected);
}

TEST_F(DirectorTest, BuildAndTeardownFollowTheListedOrders) {
    auto names = [](std::span<const GameManagerStep> steps) {
        std::vector<std::string> out;
        for (const auto& step : steps) out.emplace_back(step.name);
        return out;
    };
    // Reads the step tables without running them, so a difference here points to the table and not
    // to the code that walks it.
    EXPECT_EQ(names(GetGameManagerBuildSteps()), kBuildOrder);
    EXPECT_EQ(names(GetGameManagerTeardownSteps()), kTeardownOrder);
}

TEST_F(DirectorTest, SavingAndRestoringTheUnitLists) {
    auto image = std::make_unique<std::array<uint8_t, vela::mt::kSaveImageSize>>();
    vela::mt::InitImage(*image);
    // Nothing placed: every list is empty.
    EXPECT_EQ(Director().SaveUnitLists(*image), 1);
    EXPECT_EQ(Director().RestoreSavedUnits(*image), 11);
    Coordinator* unit = world.MakeUnit(kRobot, kPilot);
    ASSERT_NE(unit, nullptr);
    Director().GetContainer()->PlaceInList1(unit);
    EXPECT_EQ(Director().SaveUnitLists(*image), 2);
}

TEST_F(DirectorTest, RefreshListPutsAllUnitsInSlotOrder) {
    Coordinator* units[3] = {world.MakeUnit(kRobot, kPilot), world.MakeUnit(kRobot, -1),
                             world.MakeUnit(-1, kPilot)};
    for (Coordinator* unit : units) ASSERT_NE(unit, nullptr);
    CoordinatorListMng& all = Director().GetCoordinatorList();
    // Reverse the list, then let the director restore the slot order.
    all.Clear();
    // Appends the units as 2, 1, 0.
    for (int i = 2; i >= 0; --i) all.Append(units[i]);
    // A walk begun before the re-sort keeps its place (the first position), now holding the first slot's unit.
    vela::mt::ListCoordIterator walk(&all);
    Director().RefreshList();
    ASSERT_EQ(all.Count(), 3);
    // Slot order is address order, so the first position must now hold the unit with the lowest
    // address. The iterator remembers a position and not a unit, which is why it follows the
    // re-sort.
    EXPECT_EQ(walk.Current(), *std::ranges::min_element(units, std::less<>{}));
    // A cursor of -1 stands before the first position, so the first Next() returns the first unit.
    all.SetCursor(-1);
    Coordinator* previous = nullptr;
    while (Coordinator* unit = all.Next()) {
        if (previous != nullptr) {
            EXPECT_LT(previous, unit);
        }
        previous = unit;
    }
}

TEST_F(DirectorTest, ManagerForwardsTheUnitsOnTheMap) {
    // Comparing addresses shows that the manager hands out the shared object itself and not a
    // copy.
    EXPECT_EQ(&GameManager::Instance().GetUnitListOnMap(), &vela::mt::GetUnitListOnMap());
}

TEST_F(DirectorTest, GroupRecordAttachCodes) {
    Coordinator* unit = world.MakeUnit(kRobot, kPilot);
    Coordinator* robotOnly = world.MakeUnit(kRobot, -1);
    EXPECT_EQ(vela::mt::AttachGroupRecord(robotOnly), kGroupAttachNoPilot);
    EXPECT_EQ(vela::mt::AttachGroupRecord(nullptr), kGroupAttachNoPilot);
    EXPECT_EQ(vela::mt::AttachGroupRecord(unit), kGroupAttachNew);
    EXPECT_EQ(vela::mt::AttachGroupRecord(unit), kGroupAttachAlreadyHeld);
    // The pool holds 212 records. The unit has one and this loop takes the other 211, so the next
    // attach finds the pool full. Valid indices accordingly run from 0 to 211.
    for (int i = 1; i < 212; ++i) ASSERT_NE(AllocRobotGroupRecord(), nullptr);
    Coordinator* late = world.MakeUnit(kRobot + 1, kOtherPilots[0]);
    EXPECT_EQ(vela::mt::AttachGroupRecord(late), kGroupAttachPoolFull);
    EXPECT_EQ(late->GetGroupRecord(), nullptr);

    EXPECT_EQ(GetRobotGroupRecordAt(-1), nullptr);
    EXPECT_NE(GetRobotGroupRecordAt(211), nullptr);
    EXPECT_EQ(GetRobotGroupRecordAt(212), nullptr);

    unit->GetGroupRecord()->stateWord = 0x1234;
    unit->GetGroupRecord()->flagByte = 3;
    // The reset works on records still in use: the unit keeps its pointer, the reference count
    // drops to 0 and the flag byte goes from 3 to 2, losing its low bit, while the state word
    // stays.
    ResetRobotGroupRecords();
    EXPECT_EQ(unit->GetGroupRecord()->referenceCount, 0);
    EXPECT_EQ(unit->GetGroupRecord()->flagByte, 2);
    EXPECT_EQ(unit->GetGroupRecord()->stateWord, 0x1234u);
}

TEST_F(DirectorTest, SharingWithAListAndActivation) {
    Coordinator* unit = world.MakeUnit(kRobot, kPilot);
    Coordinator* held = world.MakeUnit(kRobot + 1, kOtherPilots[0]);
    Coordinator* bare = world.MakeUnit(kRobot + 2, kOtherPilots[1]);
    // The upper bits of the request are dropped: 0x1000A gives cell x 10 and 0x102 gives facing 2.
    ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{0x1000A, 4, 0x102}));
    RobotGroupRecord* record = unit->GetGroupRecord();
    // The mask 9 covers bits 0 and 3; activation must leave bit 3 set and bit 0 clear.
    EXPECT_EQ(record->stateWord & 9u, 8u);
    EXPECT_EQ(record->active, 1);
    EXPECT_EQ(record->cellX, 10);
    EXPECT_EQ(record->cellY, 4);
    EXPECT_EQ(record->facing, 2);
    // One listed unit already has its own record and the other has none, so the sharing call meets
    // both cases.
    ASSERT_EQ(vela::mt::AttachGroupRecord(held), kGroupAttachNew);
    CoordinatorListMng list;
    list.Append(held);
    list.Append(bare);
    EXPECT_EQ(vela::mt::ShareGroupRecordWithList(unit, list), 4);
    EXPECT_EQ(bare->GetGroupRecord(), record);
    // The two references are unit and bare; held is not among them because it already had a
    // record. Releasing bare brings the count back to 1, and the record stays with unit.
    EXPECT_EQ(record->referenceCount, 2);
    bare->ReleaseGroupRecord();
    EXPECT_EQ(record->referenceCount, 1);
}

TEST_F(DirectorTest, EnemyNumbersInAWorld) {
    // Leaves a gap at 2. Asking with -1 gives the lowest free number, which is 2, and asking for
    // the taken number 1 gives 2 as well once that tag is released.
    for (int number : {0, 1, 3}) ASSERT_NE(rask::mt::AllocateTag(5, number, 0), nullptr);
    rask::mt::TagDun* created = rask::mt::CreateTag(5, -1);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->State().number, 2);
    rask::mt::ReleaseTag(created);
    EXPECT_EQ(rask::mt::CreateTag(5, 1)->State().number, 2);
}

}  // namespace

namespace {

TEST_F(DirectorTest, MarkingAPilotSeenGivesThePilotPartBack) {
    EXPECT_FALSE(Director().MarkPilotSeen(-1));
    // Marking a pilot may borrow a part from the pool but must not keep it. The free count
    // therefore has to stay the same after a first call, a repeated call and a call for a fixed
    // pilot, who has no place in the pool.
    const int32_t freeBefore = PilotObjectPool.freeCount;
    EXPECT_TRUE(Director().MarkPilotSeen(kPilot));
    EXPECT_EQ(PilotObjectPool.freeCount, freeBefore);
    EXPECT_TRUE(Director().MarkPilotSeen(kPilot));
    EXPECT_TRUE(Director().MarkPilotSeen(contentkit::kDemoFixedPilotId));
    EXPECT_EQ(PilotObjectPool.freeCount, freeBefore);
}

}  // namespace

// The unit pools over the demo master data: fixed parts stay out of the pools, released slots come back last,
// chosen slots and exhaustion answer null.
#include "contentkit/demo_master_data.h"
#include "data/master/master_lookups.h"
#include "data/pilot_names.h"
#include "data/resources/resource_tables.h"
#include "data/units/unit_pools.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using contentkit::kDemoFirstPilotId;
using contentkit::kDemoFirstRobotId;
using contentkit::kDemoFixedPilotId;
using contentkit::kDemoFixedRobotId;
using contentkit::kDemoRaiderPilotId;
using contentkit::kDemoRaiderRobotId;
using vela::mt::Coordinator;

// Runs each test on freshly built demo data. The data must be loaded before InitUnitPools, which
// leaves the slots of fixed parts out of the free lists; teardown goes the other way, freeing the
// pools before the data is reset.
class UnitPoolsTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMasterData();
        testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
        InitUnitPools();
    }
    void TearDown() override {
        FreeUnitPools();
        testsupport::ResetMasterData();
    }

    // The position in the pilot pool, which starts at the first pilot's slot.
    static int32_t PilotSlotIndex(const PilotObject* part) {
        // The subtraction counts slots, which requires both pointers to lie in the same contiguous
        // array of pilots.
        return static_cast<int32_t>(part - FindPilotSlot(kFirstPilotId));
    }
};

TEST_F(UnitPoolsTest, FixedPartsAreThePermanentSlotsAndNeverPooled) {
    PilotObject* fixedPilot = FindPilotSlot(kDemoFixedPilotId);
    RobotObject* fixedRobot = FindRobotSlot(kDemoFixedRobotId);
    WeaponTable* fixedTable = FindWeaponTable(kDemoFixedRobotId);
    ASSERT_NE(fixedPilot, nullptr);
    ASSERT_NE(fixedRobot, nullptr);
    ASSERT_NE(fixedTable, nullptr);
    EXPECT_EQ(PilotObjectPool.freeList.FindNode(fixedPilot), nullptr);
    EXPECT_EQ(RobotObjectPool.freeList.FindNode(fixedRobot), nullptr);
    EXPECT_EQ(WeaponTablePool.freeList.FindNode(fixedTable), nullptr);
    // The hero's pilot and robot are fixed as well; the raiders' are pooled.
    EXPECT_EQ(PilotObjectPool.freeList.FindNode(FindPilotSlot(kDemoFirstPilotId)), nullptr);
    EXPECT_EQ(RobotObjectPool.freeList.FindNode(FindRobotSlot(kDemoFirstRobotId)), nullptr);
    EXPECT_NE(PilotObjectPool.freeList.FindNode(FindPilotSlot(kDemoRaiderPilotId)), nullptr);
    EXPECT_NE(RobotObjectPool.freeList.FindNode(FindRobotSlot(kDemoRaiderRobotId)), nullptr);

    // Read before any acquisition, so the later comparison shows that fixed parts take nothing
    // from the pool.
    const int32_t freePilots = PilotObjectPool.freeCount;
    Coordinator* first = CreateUnit(AcquireRobotObject(kDemoFixedRobotId), AcquirePilotObject(kDemoFixedPilotId),
                                    AcquireWeaponTable(kDemoFixedRobotId));
    // Asking for the fixed pilot again yields the same object, so two units can share it. An
    // ordinary pooled pilot would be a new slot for each request.
    Coordinator* second = CreateUnit(nullptr, AcquirePilotObject(kDemoFixedPilotId), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->pilot, fixedPilot);
    EXPECT_EQ(second->pilot, fixedPilot);
    EXPECT_EQ(first->robot, fixedRobot);
    EXPECT_EQ(first->GetWeaponTable(), fixedTable);
    EXPECT_TRUE(PilotObjectsInUse.IsEmpty());
    EXPECT_TRUE(RobotObjectsInUse.IsEmpty());
    EXPECT_EQ(PilotObjectPool.freeCount, freePilots);

    // Release detaches the parts from the unit, but the fixed pilot keeps its definition and does
    // not enter the free list. It is still used by second, the one unit left in use.
    first->Release();
    EXPECT_EQ(first->robot, nullptr);
    EXPECT_EQ(fixedPilot->definition->pilotId, kDemoFixedPilotId);
    EXPECT_EQ(PilotObjectPool.freeList.FindNode(fixedPilot), nullptr);
    EXPECT_EQ(CoordinatorsInUse.GetCount(), 1);
}

TEST_F(UnitPoolsTest, PooledPartsTakeTheIdsDefinitionNameAndWeapons) {
    PilotObject* pilot = AcquirePilotObject(kDemoRaiderPilotId);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->definition, FindPilotDefinition(kDemoRaiderPilotId));
    EXPECT_EQ(pilot->data->nameRecord, FindPilotNameRecord(kDemoRaiderPilotId));
    EXPECT_EQ(PilotObjectsInUse.GetCount(), 1);

    RobotObject* robot = AcquireRobotObject(kDemoRaiderRobotId);
    WeaponTable* table = AcquireWeaponTable(kDemoRaiderRobotId);
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(robot->definition, FindRobotMasterRecord(kDemoRaiderRobotId));
    const WeaponSet* set = FindWeaponOneRecord(kDemoRaiderRobotId);
    ASSERT_NE(set, nullptr);
    // The table is indexed by the entry's slotNumber, not by its position in the set, and it
    // points at the records inside the set rather than at copies.
    for (int32_t i = 0; i < set->count; ++i) {
        EXPECT_EQ(table->weapons[set->entries[i].slotNumber], &set->entries[i].record);
    }
    Coordinator* unit = CreateUnit(robot, pilot, table);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Coordinator::GetRobotId(unit), kDemoRaiderRobotId);
    EXPECT_EQ(Coordinator::GetPilotId(unit), kDemoRaiderPilotId);
    EXPECT_EQ(unit->GetWeaponTable(), table);

    // This hands back the unit and its three parts together, so all four in-use lists must be
    // empty.
    ReleaseUnitObjects(unit);
    EXPECT_TRUE(PilotObjectsInUse.IsEmpty());
    EXPECT_TRUE(RobotObjectsInUse.IsEmpty());
    EXPECT_TRUE(WeaponTablesInUse.IsEmpty());
    EXPECT_TRUE(CoordinatorsInUse.IsEmpty());
    // Null is accepted and does nothing that the test would notice.
    ReleaseUnitObjects(nullptr);
}

TEST_F(UnitPoolsTest, ReleasedSlotsComeBackLastAndChosenSlotsMustBeFree) {
    PilotObject* a = AcquirePilotObject(kDemoRaiderPilotId);
    PilotObject* b = AcquirePilotObject(kDemoRaiderPilotId);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(PilotSlotIndex(a), 4);  // slots 0 to 3 are the four fixed pilots' (two of them the protagonists)
    EXPECT_EQ(PilotSlotIndex(b), 5);
    Coordinator* unit = CreateUnit(nullptr, a, nullptr);
    // Slot 4 goes to the end of the free list, so the next request gets slot 6 and not the slot
    // just released.
    ReleaseUnitObjects(unit);
    PilotObject* c = AcquirePilotObject(kDemoRaiderPilotId);
    EXPECT_EQ(PilotSlotIndex(c), 6);

    // Slot 5 is still held by b. The other refusals cover fixed slots and the two bounds, with
    // kPilotSlotCount being one past the last slot.
    EXPECT_EQ(AcquirePilotObjectAt(kDemoRaiderPilotId, 5), nullptr);  // busy
    EXPECT_EQ(AcquirePilotObjectAt(kDemoRaiderPilotId, 1), nullptr);  // a fixed pilot's slot is no pool slot
    EXPECT_EQ(AcquirePilotObjectAt(kDemoRaiderPilotId, 0), nullptr);
    EXPECT_EQ(AcquirePilotObjectAt(kDemoRaiderPilotId, -1), nullptr);
    EXPECT_EQ(AcquirePilotObjectAt(kDemoRaiderPilotId, kPilotSlotCount), nullptr);
    // Slot 4 is free again, and a chosen slot can be taken from anywhere in the free list, not
    // just from its front.
    PilotObject* chosen = AcquirePilotObjectAt(kDemoRaiderPilotId, 4);
    EXPECT_EQ(chosen, a);
    // The robot pool starts at the first robot's slot too; slots 0 to 2 are the fixed Vanguard's, Bulwark's and
    // carrier's.
    RobotObject* const slot3 = FindRobotSlot(kDemoFirstRobotId) + 3;
    EXPECT_EQ(AcquireRobotObjectAt(kDemoRaiderRobotId, 2), nullptr);
    // Slot 3 is the first pooled robot slot. The second request for it fails because the first one
    // took it out of the free list.
    EXPECT_EQ(AcquireRobotObjectAt(kDemoRaiderRobotId, 3), slot3);
    EXPECT_EQ(AcquireRobotObjectAt(kDemoRaiderRobotId, 3), nullptr);
    // A fixed robot's table comes from its permanent place whatever slot is asked.
    EXPECT_EQ(AcquireWeaponTableAt(kDemoFixedRobotId, 5), FindWeaponTable(kDemoFixedRobotId));
}

TEST_F(UnitPoolsTest, CreateUnitNeedsPartsAndAFreeCoordinator) {
    PilotObject* pilot = AcquirePilotObject(kDemoRaiderPilotId);
    RobotObject* robot = AcquireRobotObject(kDemoRaiderRobotId);
    // A robot without a pilot and a weapon table is refused, and no Coordinator is used up,
    // whereas a pilot alone is enough below.
    EXPECT_EQ(CreateUnit(robot, nullptr, nullptr), nullptr);
    EXPECT_TRUE(CoordinatorsInUse.IsEmpty());
    Coordinator* pilotOnly = CreateUnit(nullptr, pilot, nullptr);
    ASSERT_NE(pilotOnly, nullptr);
    EXPECT_TRUE(pilotOnly->HasPilotOnly());

    // pilotOnly already occupies one Coordinator, so it has to be counted for the total to equal
    // kCoordinatorCount.
    std::vector<Coordinator*> units{pilotOnly};
    while (Coordinator* unit = AcquireCoordinator()) units.push_back(unit);
    EXPECT_EQ(units.size(), static_cast<size_t>(kCoordinatorCount));
    const int32_t freePilots = PilotObjectPool.freeCount;
    PilotObject* taken = AcquirePilotObject(kDemoRaiderPilotId);
    // With no Coordinator left the call fails and does not release the parts: taken stays in use
    // and remains the caller's to give back.
    EXPECT_EQ(CreateUnit(robot, taken, nullptr), nullptr);
    EXPECT_EQ(PilotObjectPool.freeCount, freePilots - 1);  // only the caller's own acquisition
    EXPECT_NE(PilotObjectsInUse.FindNode(taken), nullptr);

    // A released Coordinator is handed out again.
    units.back()->Release();
    // The pool was exhausted, so the one just released is the sole candidate.
    EXPECT_EQ(AcquireCoordinator(), units.back());
}

TEST_F(UnitPoolsTest, CoordinatorFieldOperations) {
    // These ints supply two distinct addresses and nothing more. The owner operations below may
    // store and compare them, but reading through them as squads would be invalid.
    std::array<int, 2> squads{};
    auto* squadA = reinterpret_cast<rask::mt::TagDun*>(&squads[0]);
    auto* squadB = reinterpret_cast<rask::mt::TagDun*>(&squads[1]);
    struct Step {
        rask::mt::TagDun* tag;
        bool stored;
        rask::mt::TagDun* owner;
    };
    // An owner cannot be swapped directly: with squadA set, squadB is refused, while squadA again
    // is accepted. Null clears the owner, after which squadB can be stored.
    const Step steps[] = {{squadA, true, squadA}, {squadB, false, squadA}, {squadA, true, squadA},
                          {nullptr, true, nullptr}, {squadB, true, squadB}};
    Coordinator unit;
    for (const Step& step : steps) {
        EXPECT_EQ(unit.SetOwnerTag(step.tag), step.stored);
        EXPECT_EQ(unit.owner, step.owner);
    }
    // The unit has no parts yet, so its owner is dropped; with a pilot set further down, the same
    // call refuses.
    EXPECT_TRUE(unit.ClearOwnerIfEmpty());
    EXPECT_EQ(unit.owner, nullptr);

    PilotObject* pilot = AcquirePilotObject(kDemoFirstPilotId);
    RobotObject* robot = AcquireRobotObject(kDemoFirstRobotId);
    EXPECT_TRUE(unit.SetPilotIfFree(pilot));
    // The unit already has a pilot, so this is refused even though it is the same one.
    EXPECT_FALSE(unit.SetPilotIfEmpty(pilot));
    unit.SetOwnerTag(squadA);
    EXPECT_FALSE(unit.ClearOwnerIfEmpty());
    // The unit has no robot, which -1 matches and a real robot id does not.
    EXPECT_TRUE(unit.MatchesRobotAndPilotId(-1, kDemoFirstPilotId));
    EXPECT_FALSE(unit.MatchesRobotAndPilotId(kDemoFirstRobotId, kDemoFirstPilotId));
    EXPECT_TRUE(unit.MatchesParts(nullptr, pilot, nullptr));
    EXPECT_TRUE(unit.SetRobotIfFree(robot));
    robot->weapons = nullptr;
    EXPECT_TRUE(unit.MatchesParts(robot, pilot, nullptr));
    WeaponTable table{};
    robot->weapons = &table;
    // A null table is no wildcard: it matched while the robot had no weapons and stops matching
    // once there are some.
    EXPECT_FALSE(unit.MatchesParts(robot, pilot, nullptr));
    EXPECT_TRUE(unit.MatchesParts(robot, pilot, &table));

    RobotGroupRecord record{};
    record.referenceCount = 2;
    // The field starts above the low four bits: 0x30 >> 4 is 3.
    record.stateWord = 0x30;
    uint32_t field = 0;
    EXPECT_FALSE(unit.GetGroupStateField(field));
    unit.SetGroupRecord(&record);
    EXPECT_TRUE(unit.GetGroupStateField(field));
    EXPECT_EQ(field, 3u);
    Coordinator other;
    EXPECT_TRUE(unit.MoveGroupRecordTo(other));
    EXPECT_EQ(other.group, &record);
    EXPECT_EQ(unit.group, nullptr);
    unit.SetGroupRecord(&record);
    // other still holds the record from the first move, and a unit that has one does not take
    // another.
    EXPECT_FALSE(unit.MoveGroupRecordTo(other));
    unit.SwapPilots(other);
    EXPECT_EQ(other.pilot, pilot);
    EXPECT_EQ(unit.pilot, nullptr);
    other.ReleaseGroupRecord();
    // The count went from 2 to 1 through this single release, so the setting and moving before it
    // have not changed it overall.
    EXPECT_EQ(record.referenceCount, 1);
    EXPECT_EQ(other.group, nullptr);
    vela::mt::ClearUnitRobot(&unit);
    vela::mt::ClearUnitPilot(nullptr);
    EXPECT_EQ(unit.robot, nullptr);
}

// An id-index pair whose row lies outside its table counts as no pair.
TEST_F(UnitPoolsTest, IndexPairsOutsideTheirTablesAreNoPairs) {
    // Replaces the demo data loaded by SetUp with two pilots and two robots, so the valid rows are
    // 0 and 1.
    testsupport::ResetMasterData();
    contentkit::MasterDataSet set;
    set.AddPilot(kDemoFirstPilotId, 0, "first");
    set.AddPilot(kDemoFixedPilotId, 0, "second");
    set.AddRobot(kDemoFirstRobotId, 0, "first");
    set.AddRobot(kDemoFixedRobotId, 0, "second");
    // 2 is just past the last row, -1 lies below the first, and 1000 is far outside, so both
    // bounds are covered.
    set.pilotIdIndex[1].position = 2;
    set.pilotNameIndex[1].position = -1;
    set.robotIdIndex[1].position = 1000;
    testsupport::LoadMasterDataInMemory(set);
    // A broken pilot pair gives the same answer as the unknown id -1, while a broken robot pair
    // gives null.
    EXPECT_EQ(FindPilotDefinition(kDemoFixedPilotId), FindPilotDefinition(-1));
    EXPECT_EQ(FindPilotNameRecord(kDemoFixedPilotId), FindPilotNameRecord(-1));
    EXPECT_EQ(FindRobotMasterRecord(kDemoFixedRobotId), nullptr);
    ASSERT_NE(FindRobotMasterRecord(kDemoFirstRobotId), nullptr);
    // The pools have to be set up again, because SetUp built them from the data that was just
    // replaced.
    InitUnitPools();
    PilotObject* pilot = AcquirePilotObject(kDemoFixedPilotId);
    ASSERT_NE(pilot, nullptr);
    // The fallback is the first pilot's definition. A robot has no such fallback: its slot is
    // still handed out, but with a null definition that callers have to expect.
    EXPECT_EQ(pilot->definition->pilotId, kDemoFirstPilotId);
    EXPECT_EQ(AcquireRobotObject(kDemoFixedRobotId)->definition, nullptr);
}

}  // namespace

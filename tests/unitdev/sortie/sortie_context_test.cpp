// The sortie context over the demo world: which start positions a stage's table keeps and where they end, which
// squads are candidates, the assignment taken off and put back around an intermission screen, the crew's Will and
// SP adjustments, and the assignment stored for a quick save and restored when a continued game resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "save/images/event_save_records.h"
#include "save/images/save_images.h"
#include "script/entry/appear_queue.h"
#include "script/entry/flag_conditions.h"
#include "script/entry/placement_records.h"
#include "support/world_fixture.h"
#include "unitdev/sortie/sortie_context.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kPilotA = contentkit::kDemoFirstPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;
// Bits of a squad's stateFlags as the candidate test reads them: bit 28 leaves the squad out, and
// so does bit 2 unless bit 29 is set along with it.
constexpr uint32_t kSpecialBit = 1u << 28;
constexpr uint32_t kDeployedBit = 1u << 2;
constexpr uint32_t kStandbyBit = 1u << 29;
constexpr int32_t kFlag = 40;

// Builds a fresh grid, player tags and flag value for each test. The contexts find all of these
// through free functions rather than parameters, so anything left set would reach the next test.
class SortieContextTest : public testing::Test {
protected:
    void SetUp() override {
        // The grid leaves free cells around the positions used below, so that a position whose
        // cell is already taken has a neighbour to move to.
        ResetMapCellGrid(20, 20);
        rask::mt::BuildPlayerTags();
        SetGameFlagValue(kFlag, 0);
    }
    void TearDown() override {
        SetGameFlagValue(kFlag, 0);
        FreeAppearQueue();
        ResetMapCellGrid(0, 0);
    }

    // A roster unit (with its group record) of the pilot in roster squad N_<slot + 1>, not on the map.
    TagDun* RosterSquad(int32_t slot, int32_t pilotId) {
        // Each call registers a unit of its own, so two squads may share a pilot id. The slot
        // counts from 0: slot 0 is N_01, and slot 105 is already M_01.
        Coordinator* unit = world_.RegisterRosterUnit(kRobot, pilotId, 0);
        TagDun* tag = rask::mt::GetTagBySlotIndex(slot);
        // The null checks come first because SetSlotUnit does the actual work inside the
        // condition. Any failed step gives nullptr, which the callers assert on before they use
        // the squad.
        if (unit == nullptr || tag == nullptr || !tag->SetSlotUnit(unit)) return nullptr;
        return tag;
    }
    // Takes the cell first, although SortiePosition stores flag and value before x and y. The
    // default flag -1 makes a position unconditional.
    static SortiePosition Position(int16_t x, int16_t y, int16_t flag = -1, int16_t value = -1, int32_t mode = 0) {
        return SortiePosition{flag, value, x, y, mode};
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the roster
    // units are still there during the clean-up.
    testsupport::World world_;
};

TEST_F(SortieContextTest, PositionsPassByTheirFlagAndTwoOnOneCellEndOnTwoCells) {
    // The flag has to be set before the context is built, because the constructor already decides
    // which positions are kept.
    SetGameFlagValue(kFlag, 1);
    SortieSetup setup;
    setup.positions[0] = Position(2, 2);                // flag -1: always
    setup.positions[1] = Position(4, 4, 1159, 0);       // above the last game flag: always
    setup.positions[2] = Position(6, 6, kFlag, 1);      // the flag is 1: kept
    setup.positions[3] = Position(8, 8, kFlag, 0);      // the flag is not 0: dropped
    setup.positions[4] = Position(2, 2, -1, -1, 0x1FF);  // the same cell as the first
    setup.positionCount = 5;
    SortieContext context(setup, kRobotSortieFlow);
    // The dropped position leaves no gap: position 4 of the table becomes slot 3. The assertion is
    // fatal because the lines below index up to that slot.
    ASSERT_EQ(context.slots.count, 4);
    EXPECT_EQ(context.slots.slots[0].x, 2);
    EXPECT_EQ(context.slots.slots[0].y, 2);
    EXPECT_EQ(context.slots.slots[1].x, 4);
    EXPECT_EQ(context.slots.slots[2].x, 6);
    const UnitSlot& moved = context.slots.slots[3];
    EXPECT_FALSE(moved.x == 2 && moved.y == 2) << "the first position's cell is reserved";
    // The distance is counted in steps along the axes, so (1,2), (3,2), (2,1) and (2,3) all pass;
    // the test does not fix which of them is taken.
    EXPECT_EQ(std::abs(moved.x - 2) + std::abs(moved.y - 2), 1) << "the nearest free cell";
    EXPECT_EQ(moved.extra, 0x1FF);
    EXPECT_EQ(moved.storedSlot, -1);
    EXPECT_EQ(moved.squad, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    // The average is an integer division over the kept slots, using the moved cell. If the last
    // one ended at (3,2), x is 15 / 4 = 3 and y is 14 / 4 = 3.
    context.AveragePosition(x, y);
    EXPECT_EQ(x, (2 + 4 + 6 + moved.x) / 4);
    EXPECT_EQ(y, (2 + 4 + 6 + moved.y) / 4);
}

TEST_F(SortieContextTest, TheScriptsCountIsClampedToTheTableAndToThirtyTwoSlots) {
    SortieSetup setup;
    // Rows of 19 give every position a cell of its own, so none is moved and slot 31 keeps x = 31
    // % 19 = 12.
    for (int i = 0; i < kSortiePositionCount; ++i) setup.positions[i] = Position(i % 19, i / 19);
    setup.positionCount = 5000;
    SortieContext many(setup, kRobotSortieFlow);
    EXPECT_EQ(many.slots.count, kUnitSlotCapacity);
    EXPECT_EQ(many.slots.slots[31].x, 31 % 19);
    // A negative count is treated as an empty table, not as a large unsigned number.
    setup.positionCount = -3;
    SortieContext none(setup, kRobotSortieFlow);
    EXPECT_EQ(none.slots.count, 0);
    // The 7s show that AveragePosition writes its results even without slots, where a plain
    // average would divide by zero.
    int32_t x = 7;
    int32_t y = 7;
    none.AveragePosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SortieContextTest, CandidatesLeaveOutMarkedAndDeployedSquadsAndGoOnStandby) {
    TagDun* plain = RosterSquad(0, kPilotA);
    TagDun* special = RosterSquad(1, kPilotB);
    TagDun* deployed = RosterSquad(2, kPilotA);
    TagDun* standby = RosterSquad(3, kPilotB);
    ASSERT_TRUE(plain && special && deployed && standby);
    special->State().stateFlags |= kSpecialBit;
    deployed->State().stateFlags |= kDeployedBit;
    // Both bits together: standby outweighs deployed, so this squad stays a candidate while the
    // one with only the deployed bit does not.
    standby->State().stateFlags |= kDeployedBit | kStandbyBit;
    SortieSetup setup;
    SortieContext context(setup, kRobotSortieFlow);
    std::vector<TagDun*> candidates;
    // Returning false lets the walk go on to the next squad, so the vector receives every
    // candidate in list order.
    context.candidates.ForEachInPlace([&](TagDun* tag) {
        candidates.push_back(tag);
        return false;
    });
    // The order is that of the roster slots, 0 and then 3. The setup has no positions, so
    // candidates do not depend on there being a slot to fill.
    EXPECT_EQ(candidates, (std::vector<TagDun*>{plain, standby}));
    EXPECT_EQ(context.leaders.Count(), 2);
    // Only the plain squad can show this, as the other candidate was given its standby bit by
    // hand.
    EXPECT_NE(plain->State().stateFlags & kStandbyBit, 0u) << "a new candidate goes on standby";
    TagDun* carrier = RosterSquad(105, kPilotB);  // M_01, the first carrier squad
    ASSERT_NE(carrier, nullptr);
    // The plain squad is still on the roster here, so a count of 1 means that the kind of squad
    // was filtered and not merely that the robots were used up.
    SortieContext carriers(setup, kMotherSortieFlow);
    EXPECT_EQ(carriers.candidateKind, kCarrierSquadKind);
    ASSERT_EQ(carriers.candidates.Count(), 1) << "the mother flow lists carriers only";
    EXPECT_EQ(carriers.candidates.First(), carrier);
}

TEST_F(SortieContextTest, TakeOffAndPutBackRestoreTheAssignmentLessSquadsNoLongerCandidates) {
    TagDun* a = RosterSquad(0, kPilotA);
    TagDun* b = RosterSquad(1, kPilotB);
    ASSERT_TRUE(a && b);
    SortieSetup setup;
    setup.positions[0] = Position(3, 3);
    setup.positions[1] = Position(5, 5);
    setup.positions[2] = Position(7, 7);
    setup.positionCount = 3;
    SortieContext context(setup, kRobotSortieFlow);
    // The squads are assigned crosswise, roster slot 1 to sortie slot 0 and roster slot 0 to
    // sortie slot 2, so that the two kinds of index cannot be mistaken for each other below.
    context.slots.Assign(0, b);
    context.slots.Assign(2, a);
    EXPECT_EQ(b->State().x, 3);
    EXPECT_EQ(b->State().onMap, 1);

    context.TakeOffSquads();
    EXPECT_EQ(context.takenOff, 1);
    EXPECT_EQ(CountFilledUnitSlots(context.slots), 0);
    // storedSlot holds the roster index of the squad that stood here, not a pointer and not the
    // sortie slot: 1 is b, 0 is a, and -1 marks a slot that was empty.
    EXPECT_EQ(context.slots.slots[0].storedSlot, 1);
    EXPECT_EQ(context.slots.slots[1].storedSlot, -1);
    EXPECT_EQ(context.slots.slots[2].storedSlot, 0);
    EXPECT_EQ(a->State().stateFlags & kStandbyBit, 0u) << "released candidates leave their standby";

    context.PutBackIfTakenOff();
    EXPECT_EQ(context.takenOff, 0);
    EXPECT_EQ(context.slots.GetAt(0), b);
    EXPECT_EQ(context.slots.GetAt(1), nullptr);
    EXPECT_EQ(context.slots.GetAt(2), a);
    EXPECT_EQ(a->State().x, 7);

    // Refit while on the map: taken off and put back; b has stopped being a candidate meanwhile.
    b->State().stateFlags |= kSpecialBit;
    // Candidacy is judged anew during the refit: b was a candidate when the context was built, and
    // its slot is still left empty now.
    context.Refit();
    EXPECT_EQ(context.takenOff, 0);
    EXPECT_EQ(context.slots.GetAt(0), nullptr) << "no longer a candidate: the slot stays empty";
    EXPECT_EQ(context.slots.GetAt(2), a);
}

TEST_F(SortieContextTest, CandidateLeadersTakeTheWillAndSpAdjustments) {
    TagDun* squad = RosterSquad(0, kPilotA);
    ASSERT_NE(squad, nullptr);
    PilotData* pilot = PilotRecordOf(squad->Unit());
    ASSERT_NE(pilot, nullptr);
    // Each context prepares the leader anew: the one before released it.
    auto build = [&](int32_t willOp, int32_t willValue, int32_t spOp, int32_t spValue) {
        SortieSetup setup;
        setup.willOp = willOp;
        setup.willValue = willValue;
        setup.spOp = spOp;
        setup.spValue = spValue;
        SortieContext context(setup, kRobotSortieFlow);
        EXPECT_EQ(context.leaders.Count(), 1);
        // The values are copied while the context still holds the leader, because the release that
        // follows ends its preparation.
        const int16_t will = pilot->will;
        const int16_t sp = pilot->sp;
        context.ReleaseCandidates();
        // Clears the Will lock that mode 4 sets. Left in place, it would keep the case with 120 in
        // force for the cases after it.
        pilot->lockFlags &= ~(1u << 5);
        return std::pair<int16_t, int16_t>{will, sp};
    };
    // Operation 0 changes nothing, so this gives the starting values that the cases are measured
    // from.
    const auto [startWill, startSp] = build(0, 0, 0, 0);
    struct Case {
        int32_t op;
        int32_t value;
        int32_t will;
    };
    // For the Will, 1 adds, 2 subtracts and 4 sets the value, while 5 and 9 leave it as it was.
    // Subtracting 500 stops at the floor of 50.
    const Case cases[] = {
        {1, 15, startWill + 15}, {2, 15, startWill - 15}, {4, 120, 120}, {5, 30, startWill}, {9, 30, startWill},
        {2, 500, 50},  // never below 50
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.op, c.value, 0, 0).first, c.will) << "Will mode " << c.op;
    // The SP modes differ from the Will modes: 3 fills to the maximum whatever the value is, 2
    // subtracts but stops at 0, and 4 has no effect.
    EXPECT_EQ(build(0, 0, 3, 0).second, pilot->maxSp) << "SP mode 3 fills";
    EXPECT_EQ(build(0, 0, 2, 5).second, std::max(0, startSp - 5));
    EXPECT_EQ(build(0, 0, 4, 5).second, startSp) << "SP mode 4 does nothing";

    // Mode 4 locks the Will: a later adjustment of the same context leaves it.
    SortieSetup setup;
    setup.willOp = 4;
    setup.willValue = 130;
    // Built directly and not through the helper, which would clear the lock bit before it could be
    // checked.
    SortieContext locked(setup, kRobotSortieFlow);
    EXPECT_EQ(pilot->will, 130);
    EXPECT_NE(pilot->lockFlags & (1u << 5), 0u);
}

TEST_F(SortieContextTest, ARestoredAssignmentTakesItsSlotsAndTakesExtraSquadsOffTheMap) {
    TagDun* a = RosterSquad(0, kPilotA);
    TagDun* b = RosterSquad(1, kPilotB);
    ASSERT_TRUE(a && b);
    SortieSetup setup;
    setup.positions[0] = Position(3, 3);
    setup.positionCount = 1;
    SortieContext context(setup, kRobotSortieFlow);
    context.slots.Assign(0, a);
    SortieStateTable stored;
    context.StoreAssignment(stored);
    ASSERT_EQ(stored.count, 1);
    EXPECT_EQ(stored.entries[0].x, 3);
    EXPECT_EQ(stored.entries[0].slotIndex, 0);

    // A save whose table holds more entries than the stage now allows; the second names squad b.
    stored.count = 2;
    // The last field is the roster index, so this entry puts b (1) at cell (9,8) with extra 2, in
    // the slot that a holds now. The next entry names a (0).
    stored.entries[0] = SortieStateEntry{9, 8, 2, 0, 1};
    stored.entries[1] = SortieStateEntry{4, 4, 0, 0, 0};
    // Both squads are marked as on the map, so that a 0 afterwards can only come from the restore.
    b->State().onMap = 1;
    a->State().onMap = 1;
    context.RestoreAssignment(stored);
    EXPECT_EQ(context.slots.GetAt(0), b);
    EXPECT_EQ(context.slots.slots[0].x, 9);
    EXPECT_EQ(context.slots.slots[0].extra, 2);
    EXPECT_EQ(b->State().x, 9);
    EXPECT_EQ(a->State().onMap, 0) << "the entry past the context's count takes its squad off the map";

    // A count from a damaged save reads no further than the table.
    stored.count = 100000;
    // Every entry the table really has names no squad, so a restore that stays inside the table
    // can only empty the slot.
    for (SortieStateEntry& entry : stored.entries) entry = SortieStateEntry{1, 1, 0, 0, -1};
    context.RestoreAssignment(stored);
    EXPECT_EQ(context.slots.GetAt(0), nullptr) << "-1: the slot is emptied";
    EXPECT_EQ(context.takenOff, 0);
}

// A quick save made during the preparation keeps the assignment in the map save: built into the system image, the
// live table lost, and the image's map state section copied back as a load copies it.
TEST_F(SortieContextTest, TheStoredAssignmentTravelsInTheMapSave) {
    TagDun* b = RosterSquad(1, kPilotB);
    ASSERT_NE(b, nullptr);
    SortieSetup setup;
    // x and y differ and the extra value is not 0, so swapped or lost fields would show after the
    // round trip.
    setup.positions[1] = Position(6, 2, -1, -1, 5);
    setup.positions[0] = Position(3, 3);
    setup.positionCount = 2;
    SortieContext context(setup, kRobotSortieFlow);
    context.slots.Assign(1, b);
    // Stores into the live table, which is the one the system image is built from.
    context.StoreAssignment(GetSortieStateTable());

    std::vector<uint8_t> image(kSystemImageSize);
    BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);
    // Blanks the live table, so whatever is read from it later must have come out of the image.
    GetSortieStateTable() = SortieStateTable{};
    const ImageSection section = kSystemSections[kSystemMapState];
    // Filling the map state record also brings back the sortie table, which is how the checks
    // below can read it through GetSortieStateTable.
    CopyMapStateRecord(std::span<const uint8_t, kMapStateRecordSize>(image.data() + section.offset, kMapStateRecordSize),
                       GetMapStateRecord());

    const SortieStateTable& loaded = GetSortieStateTable();
    ASSERT_EQ(loaded.count, 2);
    EXPECT_EQ(loaded.entries[0].slotIndex, -1);
    EXPECT_EQ(loaded.entries[1].x, 6);
    EXPECT_EQ(loaded.entries[1].y, 2);
    EXPECT_EQ(loaded.entries[1].extra, 5);
    EXPECT_EQ(loaded.entries[1].slotIndex, 1) << "squad N_02";
    // Empties the slots first, so that b in slot 1 proves the restore and not the earlier
    // assignment.
    context.slots.ClearAll();
    context.RestoreAssignment(loaded);
    EXPECT_EQ(context.slots.GetAt(0), nullptr);
    EXPECT_EQ(context.slots.GetAt(1), b);
    // The table outlives the test, so it is blanked again for the tests that follow.
    GetSortieStateTable() = SortieStateTable{};
}

}  // namespace

// The unit-entry executor over a recording model: the order of its passes, the game-flag conditions and the
// after-entry flags, the entry sets' repeat rule, the version-up marks and the relation pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "script/entry/flag_conditions.h"
#include "script/entry/unit_entry_executor.h"
#include "script/entry/unit_entry_model.h"
#include "map/providers/event_stage_record.h"
#include "support/recording_entry_model.h"

namespace {

using testsupport::RecordingEntryModel;
using vela::mt::Coordinator;

// The pilot defaults to -1 for records that name none. Fields not set here keep the record's own
// defaults, so a test writes just the ones it is about; the first value, for one, stays 0.
UnitEntryRecord Entry(int32_t kind, int32_t robotId, int32_t pilotId = -1) {
    UnitEntryRecord record;
    record.kind = kind;
    record.robotId = robotId;
    record.pilotId = pilotId;
    record.operationCode = EntryOperationCode(kind);
    return record;
}

// Game flags, the event stage record and the installed model are global state, so the fixture
// resets them on both sides of each test. Otherwise a flag or mark left by one test could decide
// whether a record of the next one runs.
class UnitEntryExecutorTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameProgress(0);
        ResetEventStageRecord();
        SetUnitEntryModel(&model_);
    }
    void TearDown() override {
        // The global model pointer has to be dropped here, because model_ is destroyed with the
        // fixture right after TearDown.
        SetUnitEntryModel(nullptr);
        ResetEventStageRecord();
        ResetGameProgress(0);
    }
    RecordingEntryModel model_;
};

// The expected log shows separate passes over the same records. The mark pass walks backwards, so
// 11 and 21 are marked before 10 and 20 are unmarked; the perform pass then walks forwards.
// Relations wait until both records are performed, and the closing steps from "layers" on come
// last.
TEST_F(UnitEntryExecutorTest, PassesRunInOrderMarksFromTheLastRecordAndTheFinishAfterTheRelations) {
    UnitEntryRecord records[] = {Entry(kEntryNew, 10, 20), Entry(kEntryVersionUp, 11, 21)};
    records[0].values[0] = 1;  // the pilot's mark is cleared too
    records[1].secondRobotId = 12;
    records[1].secondPilotId = 22;
    // Robot 11 is the version-up's first robot, while the relation expected below is for robot 12,
    // the second robot of the same record.
    model_.linkedIdRobots = {11};

    EXPECT_FALSE(ExecuteUnitEntries(records, 2, -1, 1));
    EXPECT_EQ(model_.calls, (std::vector<std::string>{
                                "roster", "roster", "roster",
                                "mark robot 11", "mark pilot 21", "unmark robot 10", "unmark pilot 20",
                                "perform 10", "dirty",
                                "perform 11", "level 22", "robot change 11", "pilot change 21", "dirty",
                                "relation 12", "layers", "values 10", "motions", "rebuild 47", "dirty"}));
    // The robot and the relation are packed into one number: 12 * 10 + 5 = 125.
    EXPECT_EQ(model_.relations, (std::vector<int32_t>{125})) << "kind 4 + 1 for pair set 1";
    EXPECT_FALSE(AreEntriesRunning());
}

// One failing condition is enough to skip a record. The first slot holds although it names flag
// 2000, the second fails while flag 30 is clear, so nothing is performed and flag 31 stays 0.
// Setting flag 30 lets the same record through.
TEST_F(UnitEntryExecutorTest, ARecordWhoseConditionsFailIsSkippedWithoutItsAfterEntryFlag) {
    UnitEntryRecord record = Entry(kEntryNew, 10, 20);
    record.conditionFlags[0] = 2000;  // not a game flag: holds
    record.conditionValues[0] = 1;
    record.conditionFlags[1] = 30;  // cleared, expected set
    record.conditionValues[1] = 1;
    record.afterFlag = 31;
    record.afterValue = 1;
    ExecuteUnitEntries(&record, 1, -1, 1);
    EXPECT_TRUE(model_.performed.empty());
    EXPECT_EQ(GameFlagGet(31), 0);

    GameFlagSet(30);
    ExecuteUnitEntries(&record, 1, -1, 1);
    ASSERT_EQ(model_.performed.size(), 1u);
    EXPECT_EQ(GameFlagGet(31), 1) << "written before the entry is performed";
}

// The first run of set 5 sets bit 5 of the mask. The second run finds that bit and performs the
// entry with its first three values and its parts zeroed. The zeroing does not reach the caller's
// record: the later runs as set 40 still deliver value 1.
TEST_F(UnitEntryExecutorTest, AnEntrySetRunTwiceRejoinsWithoutValuesAndSetsOutsideTheMaskNeverRepeat) {
    UnitEntryRecord record = Entry(kEntryRejoin, 10, 20);
    record.values[0] = 1;
    record.values[1] = 2;
    record.values[2] = 3;
    record.values[3] = 4;
    record.parts[0] = 5;
    record.parts[3] = 6;

    ExecuteUnitEntries(&record, 1, 5, 1);
    ExecuteUnitEntries(&record, 1, 5, 1);
    ASSERT_EQ(model_.performed.size(), 2u);
    EXPECT_EQ(model_.performed[0].values[0], 1);
    EXPECT_EQ(model_.performed[0].parts[3], 6);
    const UnitEntryRecord& repeat = model_.performed[1];
    EXPECT_EQ(repeat.values[0], 0);
    EXPECT_EQ(repeat.values[1], 0);
    EXPECT_EQ(repeat.values[2], 0);
    EXPECT_EQ(repeat.values[3], 4) << "entry value 4 stays";
    EXPECT_EQ(repeat.parts[0], 0);
    EXPECT_EQ(repeat.parts[3], 0);
    EXPECT_EQ(GetEntrySetMask(), 1u << 5);

    // The mask has no bit for set 40, so neither run leaves a trace in it. Index 3 below is the
    // second of these two runs, the one that would have lost its values had the set been
    // remembered.
    ExecuteUnitEntries(&record, 1, 40, 1);
    ExecuteUnitEntries(&record, 1, 40, 1);
    EXPECT_EQ(model_.performed[3].values[0], 1) << "set 40 is never a repeat";
    EXPECT_EQ(GetEntrySetMask(), 1u << 5);
}

// Because marks are made from the last record back, the version-up marks robot 10 and pilot 20
// first, and the new entry then takes the robot's mark away. In the opposite order the mark would
// survive.
TEST_F(UnitEntryExecutorTest, ANewEntryBeforeAVersionUpOfItsRobotLeavesTheMarkClearedAndTheVersionUpRuns) {
    UnitEntryRecord records[] = {Entry(kEntryNew, 10, 20), Entry(kEntryVersionUp, 10, 20)};
    records[1].secondRobotId = 12;
    ExecuteUnitEntries(records, 2, -1, 0);
    EXPECT_EQ(model_.robotMarks.count(10), 0u);
    EXPECT_EQ(model_.pilotMarks.count(20), 1u) << "the new entry's first value is 0: the pilot keeps its mark";
    EXPECT_EQ(model_.performed.size(), 2u);

    // Alone, the version-up marks its robot; with the robot in the second list it still runs.
    model_.performed.clear();
    ExecuteUnitEntries(&records[1], 1, -1, 0);
    EXPECT_EQ(model_.robotMarks.count(10), 1u);
    EXPECT_EQ(model_.performed.size(), 1u);
}

TEST_F(UnitEntryExecutorTest, OnlyTheFirst32VersionUpRobotsReachTheRelationPass) {
    std::vector<UnitEntryRecord> records;
    // First robots are 100 to 139 and second robots 1000 to 1039, so an id read back tells which
    // of the two was stored.
    for (int32_t i = 0; i < 40; ++i) {
        UnitEntryRecord record = Entry(kEntryVersionUp, 100 + i, -1);
        record.secondRobotId = 1000 + i;
        model_.linkedIdRobots.insert(100 + i);
        records.push_back(record);
    }
    ExecuteUnitEntries(records.data(), static_cast<int>(records.size()), -1, 0);
    // The limit of 32 applies to the id list and the relations, not to the entries: the last eight
    // robots are still performed. Index 31 holds 1000 + 31 = 1031, and its relation is recorded as
    // 1031 * 10 + 5 = 10315.
    EXPECT_EQ(model_.performed.size(), 40u);
    ASSERT_EQ(GetVersionUpIdCount(), 32);
    EXPECT_EQ(GetVersionUpId(31), 1031);
    ASSERT_EQ(model_.relations.size(), 32u);
    EXPECT_EQ(model_.relations.back(), 10315);
}

// The ids 77 and 88 come from the recording model, which supplies them where a record asks for its
// partner's id. Just the two new entries count as performed; the exchange is logged as a call of
// its own.
TEST_F(UnitEntryExecutorTest, PartnerIdsScriptOperationsAndOneEntryAlone) {
    UnitEntryRecord fromPartner = Entry(kEntryNew, kEntryIdFromPartner, 20);
    UnitEntryRecord pilotFromPartner = Entry(kEntryNew, 10, kEntryIdFromPartner);
    UnitEntryRecord noValues = Entry(kEntryAddParameta, -1, 20);  // nothing to add: not performed
    UnitEntryRecord exchange = Entry(kEntryExchange, 15);
    const UnitEntryRecord records[] = {fromPartner, pilotFromPartner, noValues, exchange};
    ExecuteUnitEntries(records, 4, -1, 0);
    ASSERT_EQ(model_.performed.size(), 2u);
    EXPECT_EQ(model_.performed[0].robotId, 77);
    EXPECT_EQ(model_.performed[1].pilotId, 88);
    EXPECT_EQ(std::count(model_.calls.begin(), model_.calls.end(), "parameta 20"), 0);
    EXPECT_EQ(std::count(model_.calls.begin(), model_.calls.end(), "exchange 15"), 1);

    model_.performed.clear();
    // The second robot 11 is followed by 1 and 2, the second pilot 21 by 3 and 4, and 5 comes
    // last. The value 3 landing in values[2] shows that the numbers after the pilot continue the
    // same array.
    ExecuteSingleUnitEntry(kEntryGetParts, 10, 20, 0x40, 11, 1, 2, 21, 3, 4, 5);
    ASSERT_EQ(model_.performed.size(), 1u);
    const UnitEntryRecord& single = model_.performed[0];
    EXPECT_EQ(single.operationCode, 9);
    // The executor adds bit 0x01 to the 0x40 passed in.
    EXPECT_EQ(single.options, 0x41);
    EXPECT_EQ(single.secondRobotId, 11);
    EXPECT_EQ(single.secondPilotId, 21);
    EXPECT_EQ(single.values[2], 3);
    EXPECT_EQ(single.lastValue, 5);
    // A condition flag of -1 is no game flag and so holds, which leaves the single entry
    // unconditional.
    EXPECT_EQ(single.conditionFlags[7], -1);
    EXPECT_EQ(GetEntrySetMask(), 0u);
}

TEST(FlagConditions, NumbersOutsideTheGameFlagsHoldAndAreNeverWritten) {
    ResetGameProgress(0);
    GameFlagSet(10);
    struct Row {
        int32_t flag, value;
        bool holds;
    };
    // Flag 10 is set and 11 is clear. Flag 1158 is the last game flag: expecting 1 fails there
    // because it is really read, while 1159 holds with the same expected value.
    for (const Row& row : {Row{-1, 1, true}, Row{1159, 1, true}, Row{2000, 0, true}, Row{10, 1, true},
                           Row{10, 0, false}, Row{11, 0, true}, Row{11, 1, false}, Row{1158, 1, false}}) {
        EXPECT_EQ(IsFlagConditionMet(row.flag, row.value), row.holds) << row.flag << " = " << row.value;
    }
    const int32_t flags[] = {10, 11, 12};
    const int32_t values[] = {1, 1, 0};
    // A count of 1 looks at flag 10 alone. With 3, flag 11 is clear but expected set, and that
    // fails the whole list although 10 and 12 match.
    EXPECT_TRUE(AreFlagConditionsMet(flags, values, 1));
    EXPECT_FALSE(AreFlagConditionsMet(flags, values, 3));

    SetGameFlagValue(1159, 1);
    EXPECT_EQ(GameFlagGet(1159), 0);
    SetGameFlagValue(1158, 1);
    EXPECT_EQ(GameFlagGet(1158), 1);
    SetGameFlagValue(1158, 0);
    EXPECT_EQ(GameFlagGet(1158), 0);
    ResetGameProgress(0);
}

}  // namespace

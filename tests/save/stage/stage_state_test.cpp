/*
 * Exercises the stage record that lets a scenario be repeated or a lost one be undone: its list of
 * unit replacements, its layout when fresh, and its snapshot of pilots, robots and progress
 * pieces. The change-list tests need only a record; the snapshot tests fill the unit slots with
 * values derived from the slot number, so a misplaced entry shows. Each of those takes the
 * snapshot, alters the live data and restores, either the whole snapshot or just the units after a
 * game over, where recorded replacements are undone before the entries are written back.
 */
#include "save/stage/stage_state.h"

#include "app/progress/game_progress.h"
#include "save/stage/fake_unit_slots.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using savetest::FakePilotId;
using savetest::FakeRobotId;

// {index, kind, first id, current id} of every entry in use.
using ChangeRow = std::array<int32_t, 4>;
// The position comes first in each row, so a comparison also proves which entry was used, not just
// what it holds.
std::vector<ChangeRow> UsedChanges(const StageState& record) {
    std::vector<ChangeRow> rows;
    for (int i = 0; i < kStageChangeCount; ++i) {
        const StageChangeEntry& e = record.changes[i];
        if (e.kind != kStageChangeFree) rows.push_back({i, e.kind, e.firstId, e.currentId});
    }
    return rows;
}

// Each case replays its steps on a new record. In the first, 100 to 101 takes entry 0; the next
// change starts from 101, the entry's current id, so no entry is added and only the current id
// moves on, giving {0, 1, 100, 102}. A return to the first id leaves nothing to undo, so the entry
// is freed.
TEST(StageChangeListTest, ChainsDuplicatesAndAFullList) {
    constexpr int32_t P = 100;
    constexpr int32_t Q = 101;
    constexpr int32_t R = 102;
    struct Step {
        int32_t kind;
        int32_t first;
        int32_t now;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<ChangeRow> expected;
    };
    const Case cases[] = {
        {"a replacement of a replacement moves the chain on", {{1, P, Q}, {1, Q, R}}, {{0, 1, P, R}}},
        {"back to the first id frees the entry", {{1, P, Q}, {1, Q, R}, {1, R, P}}, {}},
        {"the same change twice", {{1, P, Q}, {1, P, Q}}, {{0, 1, P, Q}}},
        {"pilot and robot chains are apart", {{1, P, Q}, {2, P, Q}, {2, Q, R}}, {{0, 1, P, Q}, {1, 2, P, R}}},
        {"a freed entry is the first free one again", {{1, P, Q}, {2, 7, 8}, {1, Q, P}, {1, 20, 21}},
         {{0, 1, 20, 21}, {1, 2, 7, 8}}},
    };
    for (const Case& c : cases) {
        const auto record = std::make_unique<StageState>();
        for (const Step& s : c.steps) {
            if (s.kind == kStageChangePilot) RecordPilotChange(*record, s.first, s.now);
            if (s.kind == kStageChangeRobot) RecordRobotChange(*record, s.first, s.now);
        }
        EXPECT_EQ(UsedChanges(*record), c.expected) << c.what;
    }

    const auto full = std::make_unique<StageState>();
    // One change more than the list holds: the last, 1032 to 2032, finds no free entry and is
    // dropped.
    for (int32_t i = 0; i < 33; ++i) RecordPilotChange(*full, 1000 + i, 2000 + i);
    const std::vector<ChangeRow> rows = UsedChanges(*full);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows.back(), (ChangeRow{31, 1, 1031, 2031}));
    // A change of a unit already in the full list still moves its chain.
    RecordPilotChange(*full, 2005, 3005);
    // 2005 is the current id of entry 5, so the change is matched there and needs no free entry.
    EXPECT_EQ(UsedChanges(*full)[5], (ChangeRow{5, 1, 1005, 3005}));
}

TEST(StageStateTest, AFreshRecordIsEmpty) {
    const auto record = std::make_unique<StageState>();
    const auto* bytes = reinterpret_cast<const uint8_t*>(record.get());
    // Pilot entries are 160 bytes: 160 * 447 is the start of the last one, and 160 * 448 = 71,680
    // is where the 32-byte robot entries begin. An id of -1 marks an unused entry, so a fresh
    // record cannot be taken for one that names a unit.
    for (const int at : {0, 160 * 447}) EXPECT_EQ(std::memcmp(bytes + at, "\xFF\xFF\xFF\xFF", 4), 0) << at;
    EXPECT_EQ(std::memcmp(bytes + 71'680 + 32 * 319, "\xFF\xFF\xFF\xFF", 4), 0) << "last robot entry";
    EXPECT_EQ(UsedChanges(*record).size(), 0u);
    // The progress entries {-1, 0, 0, 0} and the zero tail.
    EXPECT_EQ(std::memcmp(bytes + 147'416 + 24 * 63, "\xFF\xFF\xFF\xFF\0\0\0\0", 8), 0);
    EXPECT_EQ(bytes[163'839], 0);
}

class ProgressSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        // Even pilot slots are combat pilots (base stat 1 not 0): 494 of them, more than the 448 entries.
        for (int i = 0; i < kPilotSlotCount; ++i) {
            slots.PilotDef(i).baseStats[0] = i % 2 == 0 ? 1 : 0;
            PilotData& p = slots.Pilot(i);
            // Values derive from the slot number, so a restored record shows which slot it came
            // from. Byte fields wrap at 256: slot 894 stores 126.
            p.killCount = static_cast<uint16_t>(i);
            for (int k = 0; k < 6; ++k) p.statTraining[k] = static_cast<int16_t>(i + k);
            p.terrainTraining[3] = static_cast<uint8_t>(i);
            p.skillProgram[0].group = static_cast<uint8_t>(i);
            p.skillProgram[29].byte3 = static_cast<uint8_t>(i + 1);  // byte 277: the u64 at +270
            p.experience = 4321;                                     // not in an entry
        }
        // Two of every three robot slots are fixed: 565 of them, more than the 320 entries.
        for (int i = 0; i < kRobotSlotCount; ++i) {
            if (i % 3 != 2) slots.RobotDef(i).flags = kRobotFixed;
            slots.Robot(i).parts[3].kind = static_cast<uint8_t>(i);
            slots.Robot(i).hp = 500;
        }
    }
    void TearDown() override { GetGameProgress() = GameProgress{}; }

    static uint8_t* Progress() { return reinterpret_cast<uint8_t*>(&GetGameProgress()); }

    savetest::FakeUnitSlots slots;
    std::unique_ptr<StageState> record = std::make_unique<StageState>();
};

TEST_F(ProgressSnapshotTest, EntriesStopWhenUsedAndGoBackByTheirIds) {
    TakeProgressSnapshot(*record);
    EXPECT_EQ(record->pilots[0].pilotId, FakePilotId(0));
    // Combat pilots sit in the even slots, so entry 447 comes from slot 2 * 447 = 894.
    EXPECT_EQ(record->pilots[447].pilotId, FakePilotId(894)) << "the 448th combat pilot";
    EXPECT_EQ(record->pilots[447].killCount, 894);
    EXPECT_EQ(record->pilots[447].statTraining[5], 899);
    EXPECT_EQ(record->pilots[447].terrainTraining[3], static_cast<uint8_t>(894));
    EXPECT_EQ(record->pilots[447].programTail[7], static_cast<uint8_t>(895));
    EXPECT_EQ(record->robots[1].robotId, FakeRobotId(1));
    EXPECT_EQ(record->robots[2].robotId, FakeRobotId(3)) << "slot 2 is not fixed";
    // Fixed slots run 0, 1, 3, 4, 6 and so on, so entry 319 comes from slot 319 / 2 * 3 + 1 = 478.
    EXPECT_EQ(record->robots[319].robotId, FakeRobotId(478)) << "the 320th fixed robot";
    EXPECT_EQ(record->robots[319].parts[12], static_cast<uint8_t>(478)) << "part slot 3's kind";
    // Nothing ran past the entries into the next table.
    const uint8_t zeros[12] = {};
    // A 449th pilot entry would land at byte 71,680, on the first robot entry, where it would show
    // in these zero bytes.
    EXPECT_EQ(std::memcmp(record->robots[0].zero, zeros, sizeof zeros), 0) << "the pilot entries end at 448";
    EXPECT_TRUE(UsedChanges(*record).empty()) << "the robot entries end at 320";

    // Play on, then retry.
    for (int i = 0; i < kPilotSlotCount; ++i) {
        slots.Pilot(i).killCount = 9999;
        slots.Pilot(i).statTraining[0] = -1;
        slots.Pilot(i).experience = 1;
    }
    for (int i = 0; i < kRobotSlotCount; ++i) slots.Robot(i).parts[3].kind = 0xEE;
    // Entry 1 belongs to slot 2, the second combat pilot, so that slot must keep its played-on
    // values.
    record->pilots[1].pilotId = 0x7FFF0000;  // a pilot that no slot holds: skipped
    RestoreProgressSnapshot(*record);
    EXPECT_EQ(slots.Pilot(0).killCount, 0);
    EXPECT_EQ(slots.Pilot(894).killCount, 894);
    EXPECT_EQ(slots.Pilot(894).statTraining[0], 894);
    EXPECT_EQ(slots.Pilot(894).experience, 1) << "not a field of the entry";
    EXPECT_EQ(slots.Pilot(2).killCount, 9999) << "its entry named no pilot";
    EXPECT_EQ(slots.Pilot(896).killCount, 9999) << "beyond the entries";
    EXPECT_EQ(slots.Robot(478).parts[3].kind, static_cast<uint8_t>(478));
    EXPECT_EQ(slots.Robot(480).parts[3].kind, 0xEE) << "the 321st fixed robot has no entry";
    EXPECT_EQ(slots.Robot(2).parts[3].kind, 0xEE) << "not fixed";
}

TEST_F(ProgressSnapshotTest, TheProgressPiecesGoBackAndTheFlagWordsAreClearedFirst) {
    GetGameProgress().money = 300;
    GetGameProgress().chips = 24;
    GetGameProgress().carryChips = 28;
    GetGameProgress().gameFlags[0] = 0x0101;
    Progress()[220] = 9;
    Progress()[6410] = 0x41;
    Progress()[6417] = 0x42;
    Progress()[676] = 0x43;
    Progress()[3747] = 0x44;
    Progress()[3748] = 0x45;
    Progress()[5283] = 0x46;
    TakeProgressSnapshot(*record);

    GameProgress& g = GetGameProgress();
    g.money = 301;
    g.chips = 0;
    g.carryChips = 0;
    g.gameFlags[0] = 0x0202;
    g.gameFlags[80] = 0x8000;  // a flag set after the repeat point
    // Bytes 6410 and 6417 are the ends of one restored run, and 676, 3747, 3748 and 5283 mark the
    // edges of others; the neighbours 219, 221, 6418 and 5284 must keep the 0x77 written after the
    // snapshot.
    for (const int at : {220, 6410, 6417, 676, 3747, 3748, 5283, 219, 221, 6418, 5284}) Progress()[at] = 0x77;
    RestoreProgressSnapshot(*record);
    EXPECT_EQ(g.money, 301) << "not a piece of the repeat point";
    EXPECT_EQ(g.chips, 24);
    EXPECT_EQ(g.carryChips, 28);
    EXPECT_EQ(g.gameFlags[0], 0x0101);
    // No flag was set in word 80 when the snapshot was taken, so the later 0x8000 must go and not
    // be merged with the stored words.
    EXPECT_EQ(g.gameFlags[80], 0);
    const struct {
        int at;
        uint8_t value;
    } bytes[] = {{220, 9},     {6410, 0x41}, {6417, 0x42}, {676, 0x43}, {3747, 0x44}, {3748, 0x45},
                 {5283, 0x46}, {219, 0x77},  {221, 0x77},  {6418, 0x77}, {5284, 0x77}};
    for (const auto& b : bytes) EXPECT_EQ(Progress()[b.at], b.value) << b.at;
}

TEST_F(ProgressSnapshotTest, AGameOverUndoesTheChangesAndRestoresTheEntriesOnly) {
    // Pilot P (slot 0) was replaced by Q (slot 2); robots A by B (slots 0, 1) and C by D (slots 3, 4).
    PilotData& p = slots.Pilot(0);
    PilotData& q = slots.Pilot(2);
    // The definition's 2 differs from the 9 put into the rank below, so the check can tell a
    // re-evaluation from a value left alone.
    slots.PilotDef(0).baseTerrain[0] = 2;
    TakeProgressSnapshot(*record);
    RecordPilotChange(*record, FakePilotId(0), FakePilotId(2));
    RecordRobotChange(*record, FakeRobotId(0), FakeRobotId(1));
    RecordRobotChange(*record, FakeRobotId(3), FakeRobotId(4));

    // Bit 0 of the status is what changes hands: 0x10 and 0x11 swap, as do 0x20 and 0x21 for the
    // robots, while the upper bits stay.
    p.status = 0x10;
    q.status = 0x11;
    q.experience = 1234;
    q.level = 12;
    q.killCount = 77;
    q.killCount2 = 5;
    q.battleRewardCount = 6;
    std::memset(q.reserved36 + 8, 0x5B, 8);  // the fields at +44 and +48
    p.pilotAbility = 3;
    p.killRank = 2;
    p.terrainRanks[0] = 9;
    // The first robot keeps its high nibbles and takes the replacement's low ones: 0xA0 with 0x35
    // gives 0xA5. The fourth byte does so only when its own low nibble is 0, so 0xD0 with 0x68
    // becomes 0xD8, while 0xD2 stays 0xD2.
    const uint8_t aUpgrades[4] = {0xA0, 0xB0, 0xC0, 0xD0};
    const uint8_t bUpgrades[4] = {0x35, 0x46, 0x57, 0x68};
    const uint8_t cUpgrades[4] = {0xA1, 0xB1, 0xC1, 0xD2};
    std::memcpy(slots.Robot(0).upgrades, aUpgrades, 4);
    std::memcpy(slots.Robot(1).upgrades, bUpgrades, 4);
    std::memcpy(slots.Robot(3).upgrades, cUpgrades, 4);
    std::memcpy(slots.Robot(4).upgrades, bUpgrades, 4);
    slots.Robot(1).weaponUpgradeLevel = 9;
    slots.Robot(1).status = 0x21;
    slots.Robot(0).status = 0x20;
    GetGameProgress().money = 55;

    RestoreUnitsAfterGameOver(*record);
    EXPECT_EQ(p.status, 0x11) << "the first pilot is active again";
    EXPECT_EQ(q.status, 0x10);
    EXPECT_EQ(p.experience, 1234) << "from the replacement";
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.killCount2, 5);
    EXPECT_EQ(p.battleRewardCount, 6);
    EXPECT_EQ(p.reserved36[8], 0x5B);
    EXPECT_EQ(p.reserved36[15], 0x5B);
    // Undoing the change comes first and takes values from the replacement, whose count is 77; the
    // entry written afterwards puts back 0, slot 0's count at the snapshot. In the other order the
    // entry's value would not be the last word.
    EXPECT_EQ(p.killCount, 0) << "the repeat point's entry wins over the change";
    EXPECT_EQ(q.killCount, 2) << "the replacement's own entry";
    EXPECT_EQ(p.pilotAbility, 0);
    EXPECT_EQ(p.killRank, 0);
    EXPECT_EQ(p.terrainRanks[0], 2) << "re-evaluated from its definition";

    const RobotData& a = slots.Robot(0);
    EXPECT_EQ(a.status, 0x21);
    EXPECT_EQ(slots.Robot(1).status, 0x20);
    EXPECT_EQ(a.weaponUpgradeLevel, 9);
    const uint8_t aAfter[4] = {0xA5, 0xB6, 0xC7, 0xD8};  // +132's nibble taken only because A's was 0
    const uint8_t cAfter[4] = {0xA5, 0xB6, 0xC7, 0xD2};
    EXPECT_EQ(std::memcmp(a.upgrades, aAfter, 4), 0);
    EXPECT_EQ(std::memcmp(slots.Robot(3).upgrades, cAfter, 4), 0);
    EXPECT_EQ(GetGameProgress().money, 55) << "the progress record is not touched";
}

}  // namespace

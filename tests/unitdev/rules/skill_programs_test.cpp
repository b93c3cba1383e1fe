// Skill programs: the follow-up tree, the stock (gifts, battle winnings and their delivery, developing, the resets),
// a pilot's room with its refusals and caps, teaching, and the value, return and removal of a pilot's programs.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "rules/tables/skill_tables.h"
#include "data/unlock_tracking.h"
#include "app/progress/skill_programs.h"

namespace {

// Skill programs are tested on one shared record, the global game progress, where each kind has a
// stock, a total, a pending count and a developed flag. A stock of -1 means the kind is not
// available, while 0 means available with none owned. Programs enter the stock by gift, delivery,
// development or return from a pilot, and teaching moves them from the stock into the pilot's
// training fields or skill slots. The learn check comes before teaching and yields the room, or a
// negative refusal that teaching passes on as its status. Each test starts from a new game's
// state, and the teardown blanks the progress again.
SkillProgramState& Entry(int32_t kind) { return GetGameProgress().skillPrograms[kind]; }

std::set<int32_t> AvailableKinds() {
    std::set<int32_t> kinds;
    for (int32_t kind = 0; kind < kSkillProgramKinds; ++kind) {
        if (IsSkillProgramAvailable(kind)) kinds.insert(kind);
    }
    return kinds;
}

// The skill id of a group's level (1 the first).
int32_t SkillId(int32_t group, int32_t level) {
    // This relies on the levels of a group lying in consecutive table rows: level 2 is the row
    // after the group's first. The level is not checked against the group's size.
    return SkillLevelTable[static_cast<size_t>(FindFirstSkillRowOfGroup(group) + level - 1)].id;
}

class SkillProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        // The blank progress alone is not a new game: this call makes the starting kinds
        // available, so it has to follow the assignment above it.
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
    }
    void TearDown() override {
        GetGameProgress() = GameProgress{};
        ResetUnlockContext();
    }
};

// A pilot of its own (definition and runtime record, no master data) on a unit without robot.
class SkillProgramPilotTest : public SkillProgramTest {
protected:
    void SetUp() override {
        SkillProgramTest::SetUp();
        definition_.pilotId = static_cast<int32_t>(0x80300001u);  // character 0x8030: no bar, skill cap 2
        data_.level = 1;
        // The pilot object points at the fixture's own records. A test can therefore assign a
        // fresh PilotData to data_ and the same pilot sees it, though that also drops the level
        // set above.
        pilot_ = PilotObject{&definition_, &data_};
        unit_.pilot = &pilot_;
    }
    // The character goes into the upper 16 bits and the low half is 1: 0xa860 gives 0xa8600001.
    // The value is built unsigned because such ids have the top bit set.
    void SetCharacter(uint32_t character) { definition_.pilotId = static_cast<int32_t>(character << 16 | 1u); }

    PilotDefinition definition_{};
    PilotData data_{};
    PilotObject pilot_{};
    vela::mt::Coordinator unit_{};
};

TEST_F(SkillProgramTest, ProgramsEnteringTheStockOpenTheFollowUpTreeFromKind18) {
    EXPECT_EQ(AvailableKinds(), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18}));
    // A count of 0 lifts the stock from -1 to 0 without a program entering, and kind 10, which
    // kind 24 opens, stays closed. The -1 put back afterwards lets the first step open kind 24
    // again.
    AddSkillProgramStock(24, 0, true);  // made available, but no program entered: no follow-up
    EXPECT_EQ(Entry(24).stock, 0);
    EXPECT_FALSE(IsSkillProgramAvailable(10));
    Entry(24).stock = -1;

    struct Step {
        int32_t kind;
        std::set<int32_t> opened;
    };
    // The order matters: every kind listed is either open at the start or opened by an earlier
    // step. The 11 starting kinds and the 21 opened here cover 0 to 31, and an empty set means the
    // kind opens nothing.
    const Step steps[] = {
        {18, {24, 25, 29}}, {24, {10, 13}}, {25, {14}}, {29, {30}}, {10, {12}}, {13, {21, 22}},
        {14, {15, 16}},     {30, {27}},     {12, {19, 20}}, {21, {23}}, {22, {}}, {15, {17}},
        {16, {}},           {27, {28}},     {19, {11}}, {20, {}}, {23, {26}}, {28, {31}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kind);
        // Comparing the available kinds before and after the step catches both a missing follow-up
        // and one that opens too early.
        const std::set<int32_t> before = AvailableKinds();
        AddSkillProgramStock(step.kind, 1, false);
        std::set<int32_t> opened;
        for (int32_t kind : AvailableKinds()) {
            if (!before.contains(kind)) opened.insert(kind);
        }
        EXPECT_EQ(opened, step.opened);
        EXPECT_EQ(Entry(step.kind).total, 0) << "not counted toward the total";
    }
    for (int32_t kind = 32; kind <= 37; ++kind) EXPECT_FALSE(IsSkillProgramKindOpen(kind)) << kind;
}

TEST_F(SkillProgramTest, AGiftOpensAnUnlistedKindAndTheStockStopsAt9999) {
    EXPECT_FALSE(IsSkillProgramKindOpen(32));
    AddSkillProgramStock(32, 2, true);
    EXPECT_TRUE(IsSkillProgramAvailable(32));
    EXPECT_TRUE(IsSkillProgramKindOpen(32));
    EXPECT_EQ(Entry(32).stock, 2);
    EXPECT_EQ(Entry(32).total, 2);
    // 2 + 20000 is held at 9999, and the total is capped along with the stock because the third
    // argument asks for counting.
    AddSkillProgramStock(32, 20000, true);
    EXPECT_EQ(Entry(32).stock, 9999);
    EXPECT_EQ(Entry(32).total, 9999);
    AddSkillProgramStock(38, 1, true);
    EXPECT_EQ(Entry(38).stock, -1) << "kind 38 never enters the stock";

    ConsumeSkillProgramStock(32, 3);
    EXPECT_EQ(Entry(32).stock, 9996);
    ConsumeSkillProgramStock(32, -1);
    // The stock ends at 0 and not at -1, so using everything up does not make the kind
    // unavailable.
    EXPECT_EQ(Entry(32).stock, 0) << "a negative count takes the whole stock";
    ConsumeSkillProgramStock(33, 1);
    EXPECT_EQ(Entry(33).stock, -1) << "an unavailable kind is left alone";
}

TEST_F(SkillProgramTest, WonProgramsWaitAsPendingUntilTheDeliveryBetweenMaps) {
    AddSkillProgramPending(5, 120);
    AddSkillProgramPending(5, 10);
    // 120 + 10 is 130, which would wrap to -126 in a signed byte.
    EXPECT_EQ(GetSkillProgramPending(5), 127) << "held at 127 rather than wrapping negative and lost";
    AddSkillProgramPending(6, 3);
    AddSkillProgramPending(6, -5);
    // 3 - 5 would be -2; the pending count stops at 0.
    EXPECT_EQ(GetSkillProgramPending(6), 0);
    AddSkillProgramPending(7, 200);
    EXPECT_EQ(GetSkillProgramPending(7), 127) << "a count past a byte's range adds, not subtracts";
    AddSkillProgramPending(38, 2);
    AddSkillProgramPending(39, 2);
    EXPECT_EQ(GetSkillProgramPending(39), 0);
    AddSkillProgramPending(33, 1);  // an unavailable kind won in battle
    Entry(50).pending = 4;          // an entry no kind uses

    DeliverPendingSkillPrograms();
    // Kind 5 started at 0, so its stock equals the 127 delivered, and the total rises by the same
    // amount. Kind 33 goes from -1 to 1 below: the delivery makes it available and the -1 is not
    // added in.
    EXPECT_EQ(Entry(5).stock, 127);
    EXPECT_EQ(Entry(5).total, 127);
    EXPECT_EQ(Entry(33).stock, 1);
    EXPECT_EQ(Entry(38).stock, -1);
    // The pending count is cleared even for kind 38 and entry 50, whose stock stays at -1, so
    // nothing undeliverable waits for the next delivery.
    for (int32_t kind : {5, 33, 38, 50}) EXPECT_EQ(Entry(kind).pending, 0) << kind;
    EXPECT_EQ(Entry(50).stock, -1);
}

TEST_F(SkillProgramTest, DevelopingBuysWhatTacPAndTheLimitOf99Allow) {
    GetGameProgress().chips = 300;
    // At 100 TacP each, 300 pays for 3. The return value is the number bought only when it falls
    // short of the request: 0 means all were bought and -1 means refused.
    EXPECT_EQ(DevelopSkillProgram(0, 5), 3) << "TacP for 3 of 5";
    EXPECT_EQ(GetChips(), 0);
    EXPECT_EQ(Entry(0).stock, 3);
    EXPECT_EQ(Entry(0).total, 3);
    EXPECT_TRUE(IsSkillProgramDeveloped(0));
    EXPECT_EQ(GetUnlockContext().valueA, 1) << "the tracking counted one developed kind";

    GetGameProgress().chips = 1000;
    EXPECT_EQ(DevelopSkillProgram(1, 3), 0) << "all bought";
    EXPECT_EQ(GetChips(), 700);
    EXPECT_EQ(GetUnlockContext().valueA, 2);
    ResetUnlockContext();
    SkillProgramPair pair{};
    // The first value is the room up to 99, here 99 - 3 = 96, and the second is the number the 700
    // TacP can pay for. The result is the smaller of the two.
    EXPECT_EQ(GetDevelopableCount(1, pair), 7);
    EXPECT_EQ(pair.first, 96);
    EXPECT_EQ(pair.second, 7);

    Entry(2).stock = 99;
    EXPECT_EQ(DevelopSkillProgram(2, 1), -1);
    EXPECT_EQ(GetChips(), 700) << "nothing taken";
    EXPECT_FALSE(IsSkillProgramDeveloped(2));
    EXPECT_EQ(DevelopSkillProgram(32, 1), -1) << "not available";
    EXPECT_EQ(DevelopSkillProgram(3, 0), -1);
    EXPECT_EQ(DevelopSkillProgram(38, 1), -1);
    EXPECT_EQ(GetDevelopableCount(38, pair), 0);
    // The pair still held 96 from the earlier query, so this shows that an invalid kind overwrites
    // it.
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(GetUnlockContext().valueA, 0) << "a refused development runs no trigger";
}

TEST_F(SkillProgramTest, TheLapResetKeepsAvailabilityAndTheDevelopedFlags) {
    GetGameProgress().chips = 1000;
    DevelopSkillProgram(4, 2);
    AddSkillProgramPending(4, 3);
    ResetSkillProgramStockForNewLap();
    EXPECT_EQ(Entry(4).stock, 0);
    EXPECT_EQ(Entry(4).total, 0);
    // The three pending programs are dropped, not delivered, at the lap reset.
    EXPECT_EQ(Entry(4).pending, 0);
    EXPECT_TRUE(IsSkillProgramDeveloped(4));
    // A kind that was not available stays at -1; setting every stock to 0 would open it.
    EXPECT_EQ(Entry(32).stock, -1);

    ResetSkillProgramState();
    EXPECT_TRUE(AvailableKinds().empty());
    EXPECT_FALSE(IsSkillProgramDeveloped(4));
}

TEST_F(SkillProgramTest, KindQueriesAndTheKnownIds) {
    EXPECT_EQ(GetSkillProgramGroup(9), 2);
    EXPECT_EQ(GetSkillProgramGroup(10), 1);
    EXPECT_EQ(GetSkillProgramGroup(38), 0);
    EXPECT_EQ(GetSkillProgramCost(32, 2), 4000);
    EXPECT_EQ(GetSkillProgramStepTotal(3, 4), 20);
    EXPECT_TRUE(IsSkillProgramKindInvalid(38));
    EXPECT_FALSE(IsSkillProgramKindInvalid(37));
    // The range runs past both blocks of known ids, so the edges 0, 29, 49 and 60 are tested as
    // unknown.
    for (int32_t id = -1; id <= 61; ++id) {
        const bool known = (id >= 1 && id <= 28) || (id >= 50 && id <= 59);
        EXPECT_EQ(IsUnknownSkillProgramId(id), !known) << id;
    }
    // Every skill kind raises a skill that has levels to give.
    for (int32_t kind = 10; kind < kSkillProgramKinds; ++kind) {
        SkillProgramInfo row;
        ASSERT_EQ(LoadSkillProgramInfo(row, kind, nullptr), 0);
        EXPECT_GT(CountSkillLevels(row.keySetId), 0) << kind;
    }
    SkillProgramInfo info;
    info.cost = 7;
    // A failed load marks the record as holding no kind, so a caller that reuses one does not keep
    // the kind loaded before.
    EXPECT_EQ(LoadSkillProgramInfo(info, 39, nullptr), -1);
    EXPECT_EQ(info.kind, kSkillProgramNoKind);
    EXPECT_EQ(LoadSkillProgramInfoFor(12, info, nullptr), 0);
    EXPECT_EQ(info.keySetId, 3);
    EXPECT_EQ(info.cost, 300);
    // The record points at the live progress entry, so later stock changes are visible through it.
    EXPECT_EQ(info.state, &Entry(12));
    ClearSkillProgramInfo(info);
    EXPECT_EQ(info.kind, kSkillProgramNoKind);
    // Clearing resets the kind but leaves the cost, so a cleared record must be recognised by its
    // kind.
    EXPECT_EQ(info.cost, 300);
    EXPECT_EQ(info.RefreshRoom(nullptr), -2);
}

TEST_F(SkillProgramPilotTest, TheRoomOfStatAndTerrainKinds) {
    struct Case {
        int32_t kind;
        int16_t stat;     // the kind's stat
        uint8_t terrain;  // or its terrain rank
        int32_t room;
    };
    // A program raises a stat by 5 up to 400, and a last partial step still counts: 396 leaves 4,
    // so 1 program, and 391 leaves 9, so 2. From 0 the room is 400 / 5 = 80. For terrain, rank 0
    // and rank 5 both leave no room.
    const Case cases[] = {
        {0, 396, 0, 1}, {0, 400, 0, 0}, {0, 395, 0, 1}, {0, 391, 0, 2}, {0, 0, 0, 80},
        {2, 376, 0, 5},  // kind 2 raises stat 5, kept third in the record
        {6, 0, 5, 0},   {6, 0, 0, 0}, {9, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stat " << c.stat << " rank " << int{c.terrain});
        data_ = PilotData{};
        if (c.kind == 0) data_.stats[0] = c.stat;
        if (c.kind == 2) data_.stats[2] = c.stat;
        // Kinds 6 to 9 map to terrain ranks 0 to 3 in order.
        if (c.kind >= 6) data_.terrainRanks[c.kind - 6] = c.terrain;
        SkillProgramPair pair{};
        EXPECT_EQ(CheckSkillProgramLearn(&pilot_, c.kind, pair), c.room);
        EXPECT_EQ(pair.first, c.room);
        EXPECT_EQ(pair.second, kSkillProgramCodeParameter);
    }
}

TEST_F(SkillProgramPilotTest, RefusalsOfTheRoom) {
    SkillProgramPair pair{};
    EXPECT_EQ(CheckSkillProgramLearn(&pilot_, 38, pair), -1);
    EXPECT_EQ(pair.second, kSkillProgramCodeRefused);
    EXPECT_EQ(CheckSkillProgramLearn(nullptr, 0, pair), -2);
    EXPECT_EQ(pair.second, kSkillProgramCodeNoPilot);
    EXPECT_TRUE(IsPilotBarredFromSkillProgram(nullptr, 0)) << "an absent pilot reads as character 0x8010";

    struct Bar {
        uint32_t character;
        int32_t kind;
        bool barred;
    };
    const Bar bars[] = {{0xc220, 19, true}, {0xc220, 20, false}, {0xbe40, 20, true}, {0xc3d0, 24, true},
                        {0x8010, 0, true},  {0x8010, 37, true},  {0x8030, 19, false}};
    for (const Bar& b : bars) {
        SetCharacter(b.character);
        EXPECT_EQ(IsPilotBarredFromSkillProgram(&pilot_, b.kind), b.barred) << std::hex << b.character;
        if (b.barred) {
            EXPECT_EQ(CheckSkillProgramLearn(&pilot_, b.kind, pair), -4);
            // No outcome tested here yields 9, so a status still at 9 would mean that the call
            // never set it.
            int32_t status = 9;
            EXPECT_EQ(TeachSkillProgram(&unit_, b.kind, 1, status), 0);
            EXPECT_EQ(status, -4);
        }
    }
}

TEST_F(SkillProgramPilotTest, TeachingAStatKindRaisesItsBonusAndTakesFromTheStock) {
    Entry(0).stock = 4;
    data_.stats[0] = 376;  // room 5
    int32_t status = 9;
    EXPECT_EQ(TeachSkillProgram(&unit_, 0, 2, status), 2);
    EXPECT_EQ(status, kTeachAll);
    // Two programs of 5 points each. The training field holds points, not a number of programs.
    EXPECT_EQ(data_.statTraining[0], 10);
    EXPECT_EQ(Entry(0).stock, 2);

    Entry(6).stock = 5;
    definition_.baseTerrain[0] = 2;  // the recomputation keeps no more steps than the base rank
    data_.terrainRanks[0] = 2;
    // Three are asked for and two are taught. Only those two leave the stock, so it falls from 5
    // to 3.
    EXPECT_EQ(TeachSkillProgram(&unit_, 6, 3, status), 2);
    EXPECT_EQ(status, kTeachFewer);
    EXPECT_EQ(data_.terrainTraining[0], 2);
    EXPECT_EQ(Entry(6).stock, 3);

    status = 9;
    EXPECT_EQ(TeachSkillProgram(nullptr, 0, 1, status), 0);
    EXPECT_EQ(status, 9) << "no unit: status untouched";
}

TEST_F(SkillProgramPilotTest, TeachingASkillFillsAFreeSlotAndRefusesWhenNoneIsLeft) {
    Entry(10).stock = 3;  // kind 10: skill 1
    // Slot 0 is taken by a skill of another group, so the search has to move on to slot 1.
    data_.effectiveSkills[0].id = static_cast<uint8_t>(SkillId(2, 1));
    SkillProgramPair pair{};
    EXPECT_EQ(CheckSkillProgramLearn(&pilot_, 10, pair), CountSkillLevels(1));
    // For a skill kind the second value is the slot to fill; for the stat and terrain kinds it is
    // a fixed code.
    EXPECT_EQ(pair.second, 1) << "the first free slot";
    int32_t status = 9;
    EXPECT_EQ(TeachSkillProgram(&unit_, 10, 1, status), 1);
    EXPECT_EQ(status, kTeachAll);
    EXPECT_EQ(data_.skillProgram[1].group, 1);
    EXPECT_EQ(data_.skillProgram[1].boughtLevels, 1);
    EXPECT_EQ(Entry(10).stock, 2);

    // Every slot holds another skill: nothing to teach.
    data_ = PilotData{};
    for (SkillEntry& entry : data_.effectiveSkills) entry.id = static_cast<uint8_t>(SkillId(2, 1));
    const PilotData before = data_;
    EXPECT_EQ(CheckSkillProgramLearn(&pilot_, 10, pair), 0);
    EXPECT_EQ(pair.second, kSkillProgramCodeNoSlot);
    EXPECT_EQ(TeachSkillProgram(&unit_, 10, 1, status), 0);
    EXPECT_EQ(status, kTeachNothingLeft);
    // The whole record is compared, so a refused lesson may not leave even a partly filled slot
    // behind.
    EXPECT_EQ(std::memcmp(&before, &data_, sizeof data_), 0);
    EXPECT_EQ(Entry(10).stock, 2);
}

TEST_F(SkillProgramPilotTest, TheCapLimitsKind24AndARoomBelowZeroIsNothingLeft) {
    const int32_t skill = 15;  // kind 24's skill
    // The cases below need a third level, both for the row that SkillId looks up and for the room
    // of 3 under cap 3.
    ASSERT_GE(CountSkillLevels(skill), 3);
    // The stock is shared by all the cases and not refilled. Three of them teach one program each,
    // so 5 is enough.
    Entry(24).stock = 5;
    struct Case {
        uint32_t character;
        int32_t level;  // the skill's current level, 0 without it
        int32_t room;
        int32_t status;
    };
    // The room is the cap minus the current level, held at 0: cap 2 at level 3 would give -1,
    // which a caller could take for a refusal code.
    const Case cases[] = {
        {0xa860, 1, 0, kTeachNothingLeft},  // cap 1 at level 1
        {0x8030, 3, 0, kTeachNothingLeft},  // cap 2 below the level: not a negative status
        {0xbc50, 1, 1, kTeachAll},          // cap 2 at level 1
        {0xc220, 0, 3, kTeachAll},          // cap 3, skill missing
        {0xa860, 0, 1, kTeachAll},          // cap 1, skill missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.character << " level " << c.level);
        data_ = PilotData{};
        SetCharacter(c.character);
        if (c.level > 0) data_.effectiveSkills[0] = {static_cast<uint8_t>(SkillId(skill, c.level)), 0,
                                                     static_cast<uint8_t>(c.level), 0};
        SkillProgramPair pair{};
        EXPECT_EQ(CheckSkillProgramLearn(&pilot_, 24, pair), c.room);
        int32_t status = 9;
        TeachSkillProgram(&unit_, 24, 1, status);
        EXPECT_EQ(status, c.status);
    }
    // Without a cap row the room is what the skill's levels leave.
    definition_.pilotId = -1;
    data_ = PilotData{};
    SkillProgramPair pair{};
    EXPECT_EQ(CheckSkillProgramLearn(&pilot_, 24, pair), 0) << "pilot id -1 is capped at 0";
}

TEST_F(SkillProgramPilotTest, AResetPilotRefundsOrReturnsItsProgramsAndLosesThem) {
    data_.statTraining[0] = 10;    // kind 0, level 2, 100 each
    data_.terrainTraining[0] = 1;  // kind 6, level 1, 250
    data_.effectiveSkills[0] = {static_cast<uint8_t>(SkillId(1, 2)), 0, 2, 0};
    data_.skillProgram[0] = {1, 3, 2, 0};  // kind 10 (skill 1), 2 levels, 250 each
    // Stat training of 10 points at 5 each is 2 programs, worth 200. The terrain step adds 250 and
    // the two bought skill levels add 500, making 950.
    EXPECT_EQ(GetPilotSkillProgramValue(&pilot_, kSkillProgramRangeAll), 200 + 250 + 500);
    EXPECT_EQ(GetPilotSkillProgramValue(&pilot_, kSkillProgramRangeParameters), 450);
    EXPECT_EQ(GetPilotSkillProgramValue(&pilot_, kSkillProgramRangeSkills), 500);
    // The last argument takes a single kind as well as a range constant, both here and when
    // clearing.
    EXPECT_EQ(GetPilotSkillProgramValue(&pilot_, 6), 250);
    SkillProgramPair pair{};
    EXPECT_EQ(GetPilotSkillProgramLevel(&pilot_, 10, pair), 2);
    EXPECT_EQ(pair.second, 0);

    Entry(10).stock = -1;
    Entry(0).total = 7;
    // The return reads the pilot's training to know what to give back, so it must run before the
    // clearing; the other way round there would be nothing left to return.
    ReturnPilotSkillProgramsToStock(&pilot_, kSkillProgramRangeAll);
    EXPECT_EQ(Entry(0).stock, 2);
    EXPECT_EQ(Entry(6).stock, 1);
    // The stock was set to -1, so 2 shows that the kind was made available first; plain addition
    // would give 1.
    EXPECT_EQ(Entry(10).stock, 2);
    EXPECT_TRUE(IsSkillProgramAvailable(12)) << "the follow-up of kind 10 ran";
    EXPECT_EQ(Entry(0).total, 7) << "returns do not count";
    EXPECT_EQ(data_.statTraining[0], 10) << "the pilot keeps them until cleared";

    ClearPilotSkillPrograms(&pilot_, 6);
    EXPECT_EQ(data_.terrainTraining[0], 0);
    EXPECT_EQ(data_.statTraining[0], 10);
    // The skill range empties the slot but leaves the stat training in place, which goes only with
    // the full range below.
    ClearPilotSkillPrograms(&pilot_, kSkillProgramRangeSkills);
    EXPECT_EQ(data_.skillProgram[0].group, 0);
    EXPECT_EQ(data_.skillProgram[0].boughtLevels, 0);
    EXPECT_EQ(data_.skillProgram[0].byte1, 0) << "the two low flag bits cleared";
    EXPECT_EQ(data_.statTraining[0], 10);
    ClearPilotSkillPrograms(&pilot_, kSkillProgramRangeAll);
    EXPECT_EQ(data_.statTraining[0], 0);
    EXPECT_EQ(GetPilotSkillProgramValue(&pilot_, kSkillProgramRangeAll), 0);
}

}  // namespace

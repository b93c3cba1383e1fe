// The stage's persuasion table: read from the stage's Lua global with pilot keys, its conditions, the persuade
// command's ready flag and the squads offered to the map's command menu.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/script_rules/name_lookups.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view_record.h"
#include "script/flow/event_flags.h"
#include "rules/providers/persuasion.h"
#include "support/world_fixture.h"
#include "../mapview/script_runner.h"

namespace {

using vela::mt::Coordinator;

// Takes the persuasion table from a Lua global to its effects: a script string assigns
// PERSUADE_TBL, ReadPersuadeTable turns it into entries, and the tests check which entries apply,
// which ready flag ApplyPersuade sets and which squads CollectPersuadeTargets offers. The entry
// table, the event view record and the game progress outlive a single test, so the fixture copies
// the two records beforehand, puts them back afterwards and empties the table. The condition rows
// work on plain entries without any Lua, and the last test hands its entries over through
// SetPersuadeEntries.
constexpr int32_t kPilotA = contentkit::kDemoFirstPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;
constexpr int32_t kPilotC = contentkit::kDemoSecondPairPilotId;

class PersuasionTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetEventViewRecord();
        progress_ = GetGameProgress();
        state_ = luaL_newstate();
    }
    void TearDown() override {
        lua_close(state_);
        // The entries are kept outside the fixture; without this a later test would start with
        // this one's table.
        SetPersuadeEntries({});
        GetEventViewRecord() = saved_;
        GetGameProgress() = progress_;
    }
    // Gives the pilot's text id as a quoted Lua string, ready to be pasted into a table
    // constructor.
    static std::string Key(int32_t pilotId) { return std::string("'") + GetPilotText24ById(pilotId) + "'"; }
    // The text may be any Lua expression: "nil" removes the global altogether. The stack check
    // holds the reader to popping whatever it pushed.
    int32_t Read(const std::string& table) {
        EXPECT_EQ(luaL_dostring(state_, ("PERSUADE_TBL = " + table).c_str()), LUA_OK);
        const int32_t count = ReadPersuadeTable(state_);
        EXPECT_EQ(lua_gettop(state_), 0);
        return count;
    }
    // The menu offers squads, not single units, so each unit gets a squad of its own under a
    // different number.
    Coordinator* Unit(int32_t pilotId, int32_t number) {
        Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, pilotId);
        EXPECT_NE(world_.PutInSquad(unit, 5, number), nullptr);
        return unit;
    }

    testsupport::World world_;
    EventViewRecord saved_{};
    GameProgress progress_{};
    lua_State* state_ = nullptr;
};

TEST_F(PersuasionTest, ReadsItsEntriesInTheirOrderWithPilotKeys) {
    // event, game flag, expected state, persuader, target, second event, required event
    ASSERT_EQ(Read("{'100', 2, 12, 40, 1, " + Key(kPilotA) + ", " + Key(kPilotB) + ", 13, 14,"
                   "                13, -1, 0, " + Key(kPilotA) + ", 'pid_NoSuchPilot', -1, -1}"),
              2);
    const auto entries = GetPersuadeEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].event, 12);
    EXPECT_EQ(entries[0].gameFlag, 40);
    EXPECT_EQ(entries[0].expectedState, 1);
    EXPECT_EQ(entries[0].persuaderPilotId, kPilotA);
    EXPECT_EQ(entries[0].targetPilotId, kPilotB);
    EXPECT_EQ(entries[0].secondEvent, 13);
    EXPECT_EQ(entries[0].requiredEvent, 14);
    // 'pid_NoSuchPilot' names no pilot. The entry is kept with -1 as its target and not dropped,
    // which is why the count above is still 2.
    EXPECT_EQ(entries[1].targetPilotId, -1);

    // A version below 100, no table or a count of 0: an empty table (the old one forgotten).
    EXPECT_EQ(Read("{'99', 1, 12, -1, 0, " + Key(kPilotA) + ", " + Key(kPilotB) + ", -1, -1}"), 0);
    // Fills the table again first, so that the empty result after nil shows an old entry being
    // forgotten and not a table that was empty anyway.
    ASSERT_EQ(Read("{'100', 1, 12, -1, 0, " + Key(kPilotA) + ", " + Key(kPilotB) + ", -1, -1}"), 1);
    EXPECT_EQ(Read("nil"), 0);
    EXPECT_TRUE(GetPersuadeEntries().empty());
    // At most 16 entries.
    std::string many = "{'100', 20";
    // Seven values for each of the 20 entries, as many as the count promises, so the capacity ends
    // the read and not a lack of data.
    for (int i = 0; i < 20; ++i) many += ", " + std::to_string(i) + ", -1, 0, 'a', 'b', -1, -1";
    EXPECT_EQ(Read(many + "}"), kPersuadeEntryCapacity);
}

TEST_F(PersuasionTest, MapStartReadsTheTableAndStartsTheFirstTurn) {
    // One entry goes in through the fixture's own Lua state, so the two entries found later must
    // come from the runner's script.
    ASSERT_EQ(Read("{'100', 1, 12, -1, 0, " + Key(kPilotA) + ", " + Key(kPilotB) + ", -1, -1}"), 1);
    mapviewtest::ScriptRunner runner{[] {}};
    ASSERT_TRUE(runner.Open());
    GetGameProgress().stageTurn = 7;
    GetGameProgress().totalTurn = 20;
    GetEventStageRecord().stageFlags = 0;
    runner.Run("PERSUADE_TBL = {'100', 2, 12, -1, 0, 'a', 'b', -1, -1, 13, -1, 0, 'a', 'b', -1, -1}"
               " SC_PROCESS_MAP_START()");
    EXPECT_EQ(GetPersuadeEntries().size(), 2u);
    // The stage turn becomes 1 whatever it was before, 7 here, while the total turn goes up by
    // one, from 20 to 21.
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_EQ(GetGameProgress().totalTurn, 21);
    EXPECT_EQ(GetEventStageRecord().stageFlags, (1u << 21) | (1u << 28));
    // The fixture does not save the stage record, so the test resets it itself.
    ResetEventStageRecord();
}

TEST_F(PersuasionTest, EntryConditions) {
    GameFlagSet(40);
    const struct {
        PersuadeEntry entry;
        int32_t startedEvent;  // started before the test (-1 none)
        bool usable;
    } rows[] = {
        {{.event = 12}, -1, true},
        {{.event = 12}, 12, false},                          // already started
        {{.event = 12, .secondEvent = 13}, 13, false},       // the second event started
        {{.event = 12, .requiredEvent = 14}, -1, false},     // the required event not started
        {{.event = 12, .requiredEvent = 14}, 14, true},
        {{.event = 12, .gameFlag = 40, .expectedState = 1}, -1, true},
        {{.event = 12, .gameFlag = 40, .expectedState = 0}, -1, false},
        {{.event = 256}, -1, false},                         // event numbers outside 0..255 never apply
        {{.event = -1}, -1, false},
        {{.event = 12, .secondEvent = 300}, -1, false},
        {{.event = 12, .requiredEvent = 1000}, -1, false},
    };
    for (const auto& row : rows) {
        // Each row starts from the record saved in SetUp. Otherwise event 12, started by the
        // second row, would still count as started in the fifth, which expects its entry to be
        // usable.
        const EventViewRecord clean = saved_;
        GetEventViewRecord() = clean;
        if (row.startedEvent != -1) MarkEventStarted(row.startedEvent);
        EXPECT_EQ(IsPersuadeEntryUsable(row.entry), row.usable)
            << row.entry.event << " " << row.entry.secondEvent << " " << row.entry.requiredEvent << " "
            << row.entry.gameFlag << " " << row.startedEvent;
    }
}

TEST_F(PersuasionTest, PersuadeSetsTheFirstUsableEntrysReadyFlagAndTheMenuOffersItsTargets) {
    Coordinator* a = Unit(kPilotA, 1);
    Coordinator* b = Unit(kPilotB, 2);
    Coordinator* c = Unit(kPilotC, 3);
    // Two entries share the pair A and B, so their order decides which applies first. The third
    // has B as its persuader and must not show up in A's list.
    const PersuadeEntry entries[] = {
        {.event = 20, .persuaderPilotId = kPilotA, .targetPilotId = kPilotB},
        {.event = 21, .persuaderPilotId = kPilotA, .targetPilotId = kPilotB},
        {.event = 22, .persuaderPilotId = kPilotB, .targetPilotId = kPilotC},
        {.event = 300, .persuaderPilotId = kPilotA, .targetPilotId = kPilotC},
    };
    SetPersuadeEntries(entries);

    TagListMng offered;
    EXPECT_EQ(CollectPersuadeTargets(a, offered), 1);  // B; C only through the entry of event 300
    ASSERT_NE(offered.First(), nullptr);
    EXPECT_EQ(offered.First()->Unit(), b);
    // The one entry from A to C has an event number out of range, and no entry runs from B to A:
    // persuader and target cannot be swapped.
    EXPECT_FALSE(ApplyPersuade(a, c));
    EXPECT_FALSE(ApplyPersuade(b, a));

    EXPECT_TRUE(ApplyPersuade(a, b));
    EXPECT_TRUE(IsEventReady(20));
    EXPECT_FALSE(IsEventReady(21));
    MarkEventStarted(20);  // the event ran: the next entry of the pair applies
    EXPECT_TRUE(ApplyPersuade(a, b));
    EXPECT_TRUE(IsEventReady(21));
    MarkEventStarted(21);
    EXPECT_FALSE(ApplyPersuade(a, b));
    TagListMng none;
    // With 20 and 21 started and 300 out of range, A has no usable entry left, so B is no longer
    // offered.
    EXPECT_EQ(CollectPersuadeTargets(a, none), 0);
}

}  // namespace

// The unit entry and deployment commands run from a script over the demo world: the table readers, roster entries,
// player and enemy squads placed with their offsets, searches, appearance and crew operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <lua.hpp>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/group_record.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "script/entry/appear_queue.h"
#include "script/entry/entry_tables.h"
#include "script/entry/squad_placement.h"
#include "script/unit_command_services.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view_record.h"
#include "data/lua/event_skip.h"
#include "script/mapview/script_runner.h"
#include "support/world_fixture.h"
#include "unitdev/sortie/sortie_flow.h"
#include "rules/parts/part_equip.h"
#include "unitdev/rules/tac_customise.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The script runner takes a callback for the end of a frame; these tests have no work to do there,
// so it gets an empty one.
void NoEntryFrameEnd() {}

// One robot serves both pilots, so tests with two squads tell their units apart by pilot or by
// slot, not by robot.
constexpr int32_t kRobot = contentkit::kDemoRaiderRobotId;
constexpr int32_t kPilotA = contentkit::kDemoRaiderPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;

// Eight conditions that always hold.
const std::string kNoConditions = "-1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1";

// Fixture holding the demo world and a script runner. Tests build Lua table text with the helpers,
// run a command on it, then read the global records, tags and unit data the command changed.
class EntryCommandsTest : public testing::Test {
protected:
    // The skip flag, stage record, appearance queue, cell grid and player tags are shared by the
    // whole process. Tests compare masks such as deploymentBits and entrySetMask for exact values,
    // so a bit left by an earlier test would fail them. The runner is opened last, over state that
    // is already reset.
    void SetUp() override {
        ClearEventSkip();
        ResetEventStageRecord();
        FreeAppearQueue();
        // Cells run from 0 to 19 on both axes; the coordinates used in the tests stay inside that
        // range, with room for the free-cell search around them.
        ResetMapCellGrid(20, 20);
        rask::mt::BuildPlayerTags();
        ASSERT_TRUE(runner_.Open());
    }
    // A test may end with a squad still waiting to appear or with the skip flag set, so the queue
    // and the flag are dropped here as well as in SetUp.
    void TearDown() override {
        FreeAppearQueue();
        ClearEventSkip();
        ResetEventStageRecord();
        ResetMapCellGrid(0, 0);
    }

    // A listed unit of the pilot in roster squad N_<slot + 1>, not on the map.
    TagDun* RosterSquad(int32_t slot, int32_t pilotId) {
        // Gives nullptr if the unit, the tag or the slot assignment fails, which callers check
        // with ASSERT_NE before using the tag. The unit joins the main list only after it has its
        // slot. Slot 0 is the squad that scripts call N_01.
        Coordinator* unit = world_.MakeUnit(kRobot, pilotId);
        TagDun* tag = rask::mt::GetTagBySlotIndex(slot);
        if (unit == nullptr || tag == nullptr || !tag->SetSlotUnit(unit)) return nullptr;
        GetMainUnitList().Append(unit);
        return tag;
    }
    // A player placement table of one record per (slot name, x, y), with a Will operation and keep status.
    static std::string PlayerTable(const std::string& version, const std::vector<std::string>& records) {
        // The header is the version, the record count and the value 7, which ends up as placeValue
        // of the placed squads. The count comes from the vector, so it cannot disagree with the
        // records. The eight condition pairs go in front of each record.
        std::string table = "{\"" + version + "\", " + std::to_string(records.size()) + ", 7";
        for (const std::string& record : records) table += ", " + kNoConditions + ", " + record;
        return table + "}";
    }
    // Slot name, x, y, then layer mode, map mode, Will op and value, SP op and value, no bonus, keep status.
    static std::string Player(const char* slot, int x, int y, const std::string& rest = "0, -1, 5, 0, 4, 0, 0, 0") {
        // The default tail uses Will operation 5 and SP operation 4 with value 0, no refusal of
        // the sortie bonus and keep status 0. Tests that check Will or kept damage pass their own
        // tail.
        return "\"" + std::string(slot) + "\", " + std::to_string(x) + ", " + std::to_string(y) + ", " + rest;
    }
    // Builds squads numbered 0 to count - 1 on side 1, each with one unit whose pilot has level 5.
    // They all name the same cell, so with more than one it is up to the placement search to
    // spread them. The header's 3 becomes their placeValue.
    std::string EnemyTable(int x, int y, int count = 1) {
        const std::string robot = GetRobotRecordPtr24ById(kRobot);
        const std::string pilot = GetPilotText24ById(kPilotB);
        std::string table = "{\"100\", " + std::to_string(count) + ", 3";
        for (int i = 0; i < count; ++i) {
            table += ", " + std::to_string(i) + ", 1, 0, " + std::to_string(x) + ", " + std::to_string(y) +
                     ", 0, -1, 0, \"" + robot + "\", \"\", 0, 1, \"" + pilot + "\", 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
        }
        return table + "}";
    }
    // Enemy squads are recognised by tag kind 5 in the in-play list. The result keeps the list's
    // order, which matters to the test that takes the last element as the newest squad.
    static std::vector<TagDun*> EnemySquads() {
        std::vector<TagDun*> tags;
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->State().kind == 5) tags.push_back(tag);
        }
        return tags;
    }
    // The records a table gives the entry reader (the table is argument 1).
    std::vector<UnitEntryRecord> ReadEntries(const std::string& table) {
        // The reader expects its table as argument 1, so the stack is emptied first and the
        // chunk's returned table lands at index 1. The stack is emptied again afterwards, so the
        // next read starts the same way.
        lua_State* state = runner_.host.MainState();
        lua_settop(state, 0);
        EXPECT_EQ(luaL_dostring(state, ("return " + table).c_str()), LUA_OK);
        // Room for eight records is the most a test can read through this helper; a longer table
        // needs a larger buffer.
        std::vector<UnitEntryRecord> records(8);
        const int32_t read = ReadUnitEntryTable(state, records, nullptr);
        lua_settop(state, 0);
        // A refused table gives zero or less. The clamp matters because a negative count cast to
        // size_t would ask for an enormous vector.
        records.resize(read > 0 ? static_cast<size_t>(read) : 0);
        return records;
    }

    // Declared before the runner, so it is destroyed after it: the Lua side closes while the
    // world's units still exist.
    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoEntryFrameEnd};
};

TEST_F(EntryCommandsTest, KeywordTablesGiveKindsAndSquadSlots) {
    struct Row {
        const char* text;
        int32_t value;
    };
    // Matching is exact and case-sensitive, so the lower-case keyword gives -1 just as an empty
    // one does. EQUIP and EQUIP_HOLD share kind 4.
    for (const Row& row : {Row{"NEW_ENTRY", 0}, Row{"EQUIP", 4}, Row{"EQUIP_HOLD", 4}, Row{"TAKE_OFF_ROBOT", 13},
                           Row{"SORTIE_NOT_NOTICE", 19}, Row{"new_entry", -1}, Row{"", -1}}) {
        EXPECT_EQ(EntryKindOfKeyword(row.text), row.value) << row.text;
    }
    // The four name groups fill one continuous slot range: N_01 to N_90 take 0 to 89, E_A to E_O
    // 90 to 104, M_01 to M_10 105 to 114 and G_01 to G_20 115 to 134. G_20, for example, is 115 +
    // 20 - 1 = 134. Numbers need both digits, so N_1 is refused, as is the first name past a
    // group's end.
    for (const Row& row : {Row{"N_01", 0}, Row{"N_90", 89}, Row{"N_91", -1}, Row{"E_A", 90}, Row{"E_O", 104},
                           Row{"E_P", -1}, Row{"M_01", 105}, Row{"M_10", 114}, Row{"G_01", 115}, Row{"G_20", 134},
                           Row{"N_1", -1}}) {
        EXPECT_EQ(SquadSlotOfName(row.text), row.value) << row.text;
    }
    // Operation codes are a separate numbering from entry kinds: TAKE_OFF_ROBOT is kind 13 but
    // operation 12, and kind 21 gives 58. A kind without an operation, such as 5, gives -1.
    EXPECT_EQ(EntryOperationCode(kEntryTakeOffRobot), 12);
    EXPECT_EQ(EntryOperationCode(5), -1);
    EXPECT_EQ(EntryOperationCode(21), 58);
}

TEST_F(EntryCommandsTest, EntryTablesReadTheirKindsValuesAndRefuseAnUnknownKeyword) {
    const std::string robot = "\"" + std::string(GetRobotRecordPtr24ById(kRobot)) + "\"";
    const std::string pilot = "\"" + std::string(GetPilotText24ById(kPilotA)) + "\"";
    // After the conditions come the after-entry flag 40 and a 1, the robot and pilot names, four
    // values (1 to 4), two numbers that turn into the keep and ride mode option bits, and four
    // part values (5, -6, 7, 8).
    const std::string newEntry = "\"NEW_ENTRY\", " + kNoConditions + ", 40, 1, " + robot + ", " + pilot +
                                 ", 1, 2, 3, 4, 1, 2, 5, -6, 7, 8";
    const std::string equip = kNoConditions + ", -1, 0, " + robot + ", 1";
    const std::string teamEdit = "\"TEAM_EDIT\", " + kNoConditions + ", -1, 0, \"N_03\", " + robot + ", " + pilot;

    const std::vector<UnitEntryRecord> read =
        ReadEntries("{\"100\", 6, 3, 1, " + newEntry + ", \"EQUIP\", " + equip + ", \"EQUIP_HOLD\", " + equip + ", " +
                    teamEdit + "}");
    ASSERT_EQ(read.size(), 3u) << "the count says 3";
    const UnitEntryRecord& entry = read[0];
    EXPECT_EQ(entry.kind, kEntryNew);
    EXPECT_EQ(entry.notify, 1);
    EXPECT_EQ(entry.afterFlag, 40);
    EXPECT_EQ(entry.robotId, kRobot);
    EXPECT_EQ(entry.pilotId, kPilotA);
    EXPECT_EQ(entry.values[3], 4);
    EXPECT_EQ(entry.options, kEntryOptionDefault | kEntryOptionKeep | kEntryOptionRideMode2);
    EXPECT_EQ(entry.parts[0], 5);
    EXPECT_EQ(entry.parts[1], 0) << "a negative part value reads 0";
    EXPECT_EQ(entry.parts[3], 8);
    // memcmp compares whole records, so fields that EQUIP does not fill must also hold the same
    // bytes in both. A field that recorded which of the two keywords was used would break this.
    EXPECT_EQ(std::memcmp(&read[1], &read[2], sizeof(UnitEntryRecord)), 0) << "EQUIP_HOLD reads as EQUIP";
    EXPECT_EQ(read[1].options, kEntryOptionDefault | kEntryOptionEquip);

    const std::vector<UnitEntryRecord> team = ReadEntries("{\"100\", 6, 1, 0, " + teamEdit + "}");
    ASSERT_EQ(team.size(), 1u);
    // N_03 is the third slot, so its index is 2. The TEAM_EDIT text stops after the pilot name and
    // gives no team value or squad name, so the reader supplies 0 and a dash.
    EXPECT_EQ(team[0].slotIndex, 2);
    EXPECT_EQ(team[0].teamValue, 0);
    EXPECT_STREQ(team[0].squadName, "-");

    // The first record is valid, so an empty result proves that the whole table is refused. A
    // reader that stopped at the bad keyword and returned what it had would give one record.
    EXPECT_TRUE(ReadEntries("{\"100\", 6, 2, 0, " + newEntry + ", \"NEW_ENTRYS\", " + equip + "}").empty())
        << "one unknown keyword: not even the records before it";
    EXPECT_TRUE(ReadEntries("{\"99\", 6, 1, 0, " + newEntry + "}").empty());
    EXPECT_TRUE(ReadEntries("{100, 6, 1, 0, " + newEntry + "}").empty()) << "a version that is not text counts 0";
}

TEST_F(EntryCommandsTest, PlayerEntryAddsAUnitAndPutsItIntoASquadSlot) {
    const std::string robot = "\"" + std::string(GetRobotRecordPtr24ById(kRobot)) + "\"";
    const std::string pilot = "\"" + std::string(GetPilotText24ById(kPilotA)) + "\"";
    // The order of the two entries matters: the test puts no such unit in the roster beforehand,
    // so TEAM_EDIT can fill N_02 only with the unit NEW_ENTRY has just added. The 3 after the
    // version is the entry set number, which marks bit 3 of entrySetMask.
    runner_.Run("notify = SC_PLAYER_ENTRY({\"100\", 3, 2, 1, \"NEW_ENTRY\", " + kNoConditions + ", 50, 1, " + robot +
                ", " + pilot + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"TEAM_EDIT\", " + kNoConditions + ", -1, 0, \"N_02\", " +
                robot + ", " + pilot + "})");
    EXPECT_EQ(runner_.Global("notify"), 1);
    EXPECT_EQ(GameFlagGet(50), 1) << "the after-entry flag";
    EXPECT_EQ(GetEventStageRecord().entrySetMask, 1u << 3);
    TagDun* tag = rask::mt::GetTagBySlotIndex(1);
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->Unit(), nullptr);
    EXPECT_EQ(Coordinator::GetPilotId(tag->Unit()), kPilotA);
    EXPECT_STREQ(tag->GetDisplayName(), "-");
    // SetUp's own resets do not cover game flags, and the conditional entry test uses flag 50 too,
    // so it is cleared here.
    GameFlagClear(50);
}

TEST_F(EntryCommandsTest, ConditionalPlayerEntryRunsEachEntrySetOnce) {
    const std::string robot = "\"" + std::string(GetRobotRecordPtr24ById(kRobot)) + "\"";
    const std::string pilot = "\"" + std::string(GetPilotText24ById(kPilotA)) + "\"";
    const std::string table = "{\"100\", 3, 1, 1, \"NEW_ENTRY\", " + kNoConditions + ", 50, 1, " + robot + ", " +
                              pilot + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}";
    runner_.Run("placed = SC_CONDITIONAL_PLAYER_ENTRY(" + table + ")");
    EXPECT_EQ(runner_.Global("placed"), 0) << "ran; no layer change on the map";
    EXPECT_EQ(GameFlagGet(50), 1) << "the entry ran";
    EXPECT_EQ(GetEventStageRecord().entrySetMask, 1u << 3);

    // Clearing the flag lets the second run show itself: if the entries ran again, flag 50 would
    // come back as 1.
    GameFlagClear(50);
    // The script turns the nil result into 1 or 0, because the check reads globals as numbers and
    // a nil one could not be told from a global that was never set.
    runner_.Run("again = SC_CONDITIONAL_PLAYER_ENTRY(" + table + ") again_is_nil = again == nil and 1 or 0");
    EXPECT_EQ(runner_.Global("again_is_nil"), 1) << "set 3 has run: nothing is returned";
    EXPECT_EQ(GameFlagGet(50), 0) << "and nothing runs";

    // Set 4 has not run yet, so here it is the entry count of 0 that stops the command. The set
    // must stay unmarked, which is why the mask still holds bit 3 alone.
    runner_.Run("empty = SC_CONDITIONAL_PLAYER_ENTRY({\"100\", 4, 0, 1}) empty_is_nil = empty == nil and 1 or 0");
    EXPECT_EQ(runner_.Global("empty_is_nil"), 1) << "no entries";
    EXPECT_EQ(GetEventStageRecord().entrySetMask, 1u << 3) << "set 4 not marked";
}

TEST_F(EntryCommandsTest, ARejoiningPilotStartsAnewWithItsWillUnlocked) {
    TagDun* tag = RosterSquad(0, kPilotB);
    ASSERT_NE(tag, nullptr);
    PilotData* pilot = PilotRecordOf(tag->Unit());
    // Will 130 and the lock in bit 5 are what a pilot could bring back from an earlier stage. The
    // record pointer is taken before the command and read after it, so the rejoin has to reset
    // this same record.
    pilot->will = 130;
    pilot->lockFlags |= 1u << 5;
    const std::string robot = "\"" + std::string(GetRobotRecordPtr24ById(kRobot)) + "\"";
    const std::string name = "\"" + std::string(GetPilotText24ById(kPilotB)) + "\"";
    runner_.Run("SC_PLAYER_ENTRY({\"100\", 1, 4, 0, \"REJOIN\", " + kNoConditions + ", -1, 0, " + robot + ", " + name +
                ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})");
    EXPECT_EQ(pilot->will, 100);
    EXPECT_EQ(pilot->lockFlags & (1u << 5), 0u);
}

TEST_F(EntryCommandsTest, AddedLevelsAndKillsResetThePilotsBattleState) {
    TagDun* tag = RosterSquad(0, kPilotB);
    ASSERT_NE(tag, nullptr);
    PilotData* pilot = PilotRecordOf(tag->Unit());
    pilot->experience = 200;
    pilot->level = 1;
    pilot->killCount = 4;
    pilot->killCount2 = 6;
    pilot->will = 130;
    pilot->activeSpiritFlags = 0x12;
    const std::string name = "\"" + std::string(GetPilotText24ById(kPilotB)) + "\"";
    // Two levels (low 8 bits of 0x102) and three kills.
    runner_.Run("SC_PLAYER_ENTRY({\"100\", 1, 4, 0, \"ADD_PARAMETA\", " + kNoConditions + ", -1, 0, " + name + ", 258, 3})");
    // Levels are added as experience, 500 for each: 200 + 2 * 500 = 1200. The level is then worked
    // out again by integer division, 1200 / 500 = 2, plus 1. Reading the whole 258 as the level
    // count would overshoot by far.
    EXPECT_EQ(pilot->experience, 1200);
    EXPECT_EQ(pilot->level, 3) << "1200 / 500 + 1";
    // The three kills are added to the first counter, 4 + 3 = 7, while the second counter is
    // cleared along with Will and the active spirits.
    EXPECT_EQ(pilot->killCount, 7);
    EXPECT_EQ(pilot->killCount2, 0);
    EXPECT_EQ(pilot->will, 100);
    EXPECT_EQ(pilot->activeSpiritFlags, 0u);
}

TEST_F(EntryCommandsTest, EmptyTablesEnterAndPlaceNothing) {
    // The script reaches its last statement only if none of the three commands raises a Lua error
    // or waits for an appearance that will not come.
    runner_.Run("SC_PLAYER_ENTRY({}) SC_PLAYER_SCRAMBLE({}) SC_ENEMY_SCRAMBLE({}) done = 1");
    EXPECT_EQ(runner_.Global("done"), 1) << "the script goes on";
    EXPECT_TRUE(EnemySquads().empty());
    EXPECT_EQ(GetEventStageRecord().deploymentBits, 0);
}

TEST_F(EntryCommandsTest, PlayerSquadsArePlacedAtOffsetsWithOrWithoutTheSearch) {
    TagDun* a = RosterSquad(0, kPilotA);
    TagDun* b = RosterSquad(1, kPilotB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::string two = PlayerTable("100", {Player("N_01", 5, 5), Player("N_02", 5, 5)});

    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("99", {Player("N_01", 5, 5)}) + ", 0)");
    EXPECT_EQ(a->State().onMap, 0) << "version 99 places nothing";
    EXPECT_EQ(GetEventStageRecord().deploymentBits, 0);

    // The options are the appear mode, a packed offset and the search switch. The offset holds x
    // in its upper 16 bits and y in its lower 16: 65536 is 0x10000, so (1, 0) moves (5, 5) to (6,
    // 5), and -1 has both halves at -1, giving (4, 4). With the switch at 0 both squads share a
    // cell. Left out, the search is on and the second squad goes to (5, 6).
    struct Case {
        const char* options;
        int16_t ax, ay, bx, by;
    };
    for (const Case& c : {Case{"0, 65536, 0", 6, 5, 6, 5}, Case{"0, -1, 0", 4, 4, 4, 4}, Case{"0, 0, 0", 5, 5, 5, 5},
                          Case{"0", 5, 5, 5, 6}}) {
        // Both squads leave play before each case, or their old cells would count as taken and the
        // search case would give other results. Zeroed positions keep a placement that did nothing
        // from passing on old values.
        rask::mt::RemoveTagFromPlay(a);
        rask::mt::RemoveTagFromPlay(b);
        a->State().x = a->State().y = b->State().x = b->State().y = 0;
        runner_.Run("SC_PLAYER_SCRAMBLE(" + two + ", " + c.options + ")");
        EXPECT_EQ(a->State().x, c.ax) << c.options;
        EXPECT_EQ(a->State().y, c.ay) << c.options;
        EXPECT_EQ(b->State().x, c.bx) << c.options;
        EXPECT_EQ(b->State().y, c.by) << c.options;
        EXPECT_EQ(a->State().onMap, 1) << "appear 0 puts the squad on the map at once";
        EXPECT_EQ(a->State().placeValue, 7u);
        const RobotGroupRecord& group = *a->Unit()->GetGroupRecord();
        // A player placement writes neutral event values into the group record. From the second
        // case on this is a real check, since the end of the previous pass sets eventPlaced to 1.
        EXPECT_EQ(group.eventValue, -1);
        EXPECT_EQ(group.eventPlaced, 0);
        EXPECT_EQ(group.linkedRobotId, -1);
        a->Unit()->GetGroupRecord()->eventPlaced = 1;  // what an earlier enemy placement would have left
    }
    // Each kind of deployment has its own bit: player placement sets 1, enemy placement 2 and the
    // sortie command 4. The refused version 99 table above left the value at 0.
    EXPECT_EQ(GetEventStageRecord().deploymentBits, 1);
}

// The demo triple's first form placed from roster squad N_01 while its other forms stand in the main list without a
// group record: they take one at the squad's cell and side, as the form that is on the map.
TEST_F(EntryCommandsTest, APlacedUnitsOtherFormsTakeAGroupRecordAtItsCell) {
    std::vector<Coordinator*> forms;
    for (const contentkit::DemoRosterUnit& member : std::span(contentkit::kDemoRoster).first(3)) {
        forms.push_back(world_.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
        ASSERT_NE(forms.back(), nullptr);
    }
    // The three forms give up their group records, so any record found after the placement was
    // made by it. Only the first form sits in the squad; the other two are reached through the
    // main list.
    forms[0]->ReleaseGroupRecord();
    forms[1]->ReleaseGroupRecord();
    forms[2]->ReleaseGroupRecord();
    TagDun* tag = rask::mt::GetTagBySlotIndex(0);
    ASSERT_TRUE(tag != nullptr && tag->SetSlotUnit(forms[0]));
    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("100", {Player("N_01", 5, 5)}) + ", 0)");
    ASSERT_NE(forms[0]->GetGroupRecord(), nullptr);
    for (int i = 1; i < 3; ++i) {
        const RobotGroupRecord* record = forms[static_cast<size_t>(i)]->GetGroupRecord();
        ASSERT_NE(record, nullptr) << "form " << i;
        EXPECT_EQ(record->cellX, 5) << "form " << i;
        EXPECT_EQ(record->cellY, 5) << "form " << i;
        EXPECT_EQ(record->side, 0) << "form " << i;
    }
}

TEST_F(EntryCommandsTest, KeepStatusLeavesTheCrewAndWillOperationFourLocksIt) {
    TagDun* a = RosterSquad(0, kPilotA);
    TagDun* b = RosterSquad(1, kPilotB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    PilotData* kept = PilotRecordOf(a->Unit());
    PilotData* locked = PilotRecordOf(b->Unit());
    kept->will = 110;
    locked->will = 100;
    // Will operation 4 sets Will to the given value and locks it in lockFlags bit 5. Both records
    // ask for it, but N_01 has keep status 1, so its pilot stays at 110 instead of going to 130.
    runner_.Run("SC_PLAYER_SCRAMBLE(" +
                PlayerTable("100", {Player("N_01", 2, 2, "0, -1, 4, 130, 4, 0, 0, 1"),
                                    Player("N_02", 3, 3, "0, -1, 4, 120, 4, 0, 0, 0")}) +
                ", 0)");
    EXPECT_EQ(kept->will, 110) << "keep status 1 skips the Will operation";
    EXPECT_EQ(locked->will, 120);
    EXPECT_NE(locked->lockFlags & (1u << 5), 0u);
    AddPilotWill(b->Unit()->pilot, 10);
    EXPECT_EQ(locked->will, 120) << "a locked Will stays";
    // Placed again without keeping its status, the pilot starts the stage anew: lock gone, Will 100 plus 10.
    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("100", {Player("N_02", 3, 3, "0, -1, 1, 10, 4, 0, 0, 0")}) + ", 0, 0, 0)");
    // Operation 1 adds its value, so the stage start's 100 becomes 110. Had the lock survived, the
    // addition would have been ignored, as the one just above was.
    EXPECT_EQ(locked->will, 110);
    EXPECT_EQ(locked->lockFlags & (1u << 5), 0u);
}

// With the game's sortie bonus installed and TAC option 12 obtained, each placed player squad's pilot gets the
// sortie mark and +10 Will, unless its record says no sortie bonus.
TEST_F(EntryCommandsTest, PlacedPlayerSquadsTakeTheSortieBonusUnlessTheirRecordRefusesIt) {
    TagDun* bonus = RosterSquad(0, kPilotA);
    TagDun* none = RosterSquad(1, kPilotB);
    ASSERT_NE(bonus, nullptr);
    ASSERT_NE(none, nullptr);
    // The TAC state is global, so it is copied and put back after the run. InitTacState clears
    // what was obtained before, which leaves option 12 as the one option in effect.
    const TacState saved = GetTacState();
    InitTacState(GetTacState());
    GetTacState().obtained[12] = 1;
    SetSortieBonus(&ApplyTacSortieBonus);
    runner_.Run("SC_PLAYER_SCRAMBLE(" +
                PlayerTable("100", {Player("N_01", 2, 2, "0, -1, 5, 0, 4, 0, 0, 0"),
                                    Player("N_02", 3, 3, "0, -1, 5, 0, 4, 0, 1, 0")}) +
                ", 0)");
    // The bonus function and the TAC state are put back before any result is checked, so a failing
    // check cannot carry them into later tests.
    SetSortieBonus(nullptr);
    GetTacState() = saved;
    const PilotData* marked = PilotRecordOf(bonus->Unit());
    const PilotData* unmarked = PilotRecordOf(none->Unit());
    EXPECT_EQ(marked->will, 110) << "the stage start's 100, then +10";
    // The sortie mark is bit 0x80 of subOrder. The second squad differs in the no-bonus value, the
    // seventh of its tail, so it keeps the plain stage start of 100.
    EXPECT_NE(marked->subOrder & 0x80, 0) << "the sortie mark";
    EXPECT_EQ(unmarked->will, 100);
    EXPECT_EQ(unmarked->subOrder & 0x80, 0);
}

// A squad placed on the map starts with its tension spent and its charged latch gone; with TAC option 11 obtained it
// starts with 1 tension.
TEST_F(EntryCommandsTest, APlacedSquadStartsWithItsTensionResetAndTheTacStartBonus) {
    TagDun* plain = RosterSquad(0, kPilotA);
    TagDun* bonus = RosterSquad(1, kPilotB);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bonus, nullptr);
    for (TagDun* tag : {plain, bonus}) {
        tag->State().tensionGauge = 3;
        tag->State().tensionValues[0] = 1;  // charged in an earlier stage
    }
    const TacState saved = GetTacState();
    InitTacState(GetTacState());
    // The squads are placed in two separate runs because the option is read at placement. N_01
    // goes down before option 11 is obtained and ends with 0 tension, N_02 after it and ends with
    // 1. In both cases the old gauge of 3 is dropped rather than added to.
    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("100", {Player("N_01", 2, 2)}) + ", 0)");
    GetTacState().obtained[11] = 1;
    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("100", {Player("N_02", 3, 3)}) + ", 0)");
    GetTacState() = saved;
    EXPECT_EQ(plain->State().tensionGauge, 0);
    EXPECT_EQ(plain->State().tensionValues[0], 0);
    EXPECT_EQ(bonus->State().tensionGauge, 1) << "the TAC start bonus";
    EXPECT_EQ(bonus->State().tensionValues[0], 0);
}

TEST_F(EntryCommandsTest, ASquadThatDoesNotKeepItsStatusStartsRestoredEvenWhenAlreadyRefreshed) {
    TagDun* fresh = RosterSquad(0, kPilotA);
    TagDun* kept = RosterSquad(1, kPilotB);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(kept, nullptr);
    for (TagDun* tag : {fresh, kept}) {
        RobotData* robot = RobotRecordOf(tag->Unit());
        PilotData* pilot = PilotRecordOf(tag->Unit());
        // The marks say that robot and pilot have already been refreshed. If the placement
        // respected them it would skip the restoring, and the first squad would keep 1 HP and Will
        // 130.
        robot->refreshMark = 1;  // refreshed earlier in this pass
        pilot->refreshMark = 1;
        robot->hp = 1;
        robot->parts[0].used = 2;
        pilot->will = 130;
    }
    runner_.Run("SC_PLAYER_SCRAMBLE(" +
                PlayerTable("100", {Player("N_01", 2, 2, "0, -1, 0, 0, 0, 0, 0, 0"),
                                    Player("N_02", 4, 4, "0, -1, 0, 0, 0, 0, 0, 1")}) +
                ", 0)");
    const RobotData* restored = RobotRecordOf(fresh->Unit());
    EXPECT_EQ(restored->hp, restored->maxHp);
    // Without this, a robot whose maxHp was itself 1 would pass the comparison above while nothing
    // had been restored.
    EXPECT_GT(restored->hp, 1);
    EXPECT_EQ(restored->parts[0].used, 0) << "part-use counters cleared";
    EXPECT_EQ(PilotRecordOf(fresh->Unit())->will, 100);
    EXPECT_EQ(RobotRecordOf(kept->Unit())->hp, 1) << "keep status 1 keeps the damage";
    EXPECT_EQ(PilotRecordOf(kept->Unit())->will, 130);
}

TEST_F(EntryCommandsTest, AnAcePilotGetsWillAndRaisesItsSquadsBattleCounterWhenPlaced) {
    TagDun* ace = RosterSquad(0, kPilotA);
    TagDun* plain = RosterSquad(1, kPilotB);
    ASSERT_NE(ace, nullptr);
    ASSERT_NE(plain, nullptr);
    // Kill rank 2 brings 5 Will and one step of the tension counter. Both squads keep their
    // status, so the stage start does not touch Will and the change from 100 to 105 is the ace
    // bonus alone.
    PilotRecordOf(ace->Unit())->killRank = 2;
    PilotRecordOf(ace->Unit())->will = 100;
    PilotRecordOf(plain->Unit())->will = 100;
    runner_.Run("SC_PLAYER_SCRAMBLE(" +
                PlayerTable("100", {Player("N_01", 2, 2, "0, -1, 5, 0, 4, 0, 0, 1"),
                                    Player("N_02", 3, 3, "0, -1, 5, 0, 4, 0, 0, 1")}) + ", 0)");
    EXPECT_EQ(PilotRecordOf(ace->Unit())->will, 105);
    EXPECT_EQ(ace->State().tensionGauge, 1);
    EXPECT_EQ(PilotRecordOf(plain->Unit())->will, 100);
    EXPECT_EQ(plain->State().tensionGauge, 0);
}

TEST_F(EntryCommandsTest, TheTopAceGetsMoreWillAndABonusScenarioWithTheTensionRuleRaisesTheCounter) {
    // The top ace is taken from the player's fixed units.
    Coordinator* aceUnit = world_.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    TagDun* ace = rask::mt::GetTagBySlotIndex(0);
    ASSERT_NE(aceUnit, nullptr);
    ASSERT_TRUE(ace->SetSlotUnit(aceUnit));
    GetMainUnitList().Append(aceUnit);
    TagDun* ranked = RosterSquad(1, kPilotB);
    ASSERT_NE(ranked, nullptr);
    for (TagDun* tag : {ace, ranked}) {
        // Rank 1 also earns 5 Will but, unlike rank 2, does not raise the tension counter by
        // itself: the cases without the stage bonus expect 0. That keeps the counter free to show
        // the scenario rule.
        PilotRecordOf(tag->Unit())->killRank = 1;
        PilotRecordOf(tag->Unit())->will = 100;
    }
    // Both pilots are ranked, so the kill counts decide the top ace: 30 beats 20. The ace gets 100
    // + 5 + 5 = 110, the other 105.
    PilotRecordOf(ace->Unit())->killCount = 30;
    PilotRecordOf(ranked->Unit())->killCount = 20;
    struct Case {
        const char* stage;
        bool tensionRule;
        uint8_t expectedCounter;
    };
    const std::string table = PlayerTable("100", {Player("N_01", 2, 2, "0, -1, 5, 0, 4, 0, 0, 1"),
                                                  Player("N_02", 3, 3, "0, -1, 5, 0, 4, 0, 0, 1")});
    // The counter rises by 5 only when both halves hold: a bonus scenario such as 3001 and the
    // rule bit 0x8 in stageFlags. The second case takes away the rule, the third the scenario. The
    // Will bonuses stay the same in all three.
    for (const Case& c : {Case{"3001", true, 5}, Case{"3001", false, 0}, Case{"002a", true, 0}}) {
        SCOPED_TRACE(std::string(c.stage) + (c.tensionRule ? " with the rule" : " without the rule"));
        // The copy below brings no terminator, so the zeroed buffer supplies it and also removes
        // the previous case's name.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GameProgress::currentScenario);
        std::memcpy(GetGameProgress().currentScenario, c.stage, std::strlen(c.stage));
        GetEventStageRecord().stageFlags = c.tensionRule ? 0x8u : 0u;
        // Keep status 1 means the placement itself does not reset Will, so bonuses would pile up
        // from case to case unless both squads are put back to 100 Will and an empty counter.
        for (TagDun* tag : {ace, ranked}) {
            rask::mt::RemoveTagFromPlay(tag);
            tag->State().tensionGauge = 0;
            PilotRecordOf(tag->Unit())->will = 100;
        }
        runner_.Run("SC_PLAYER_SCRAMBLE(" + table + ", 0)");
        EXPECT_EQ(PilotRecordOf(ace->Unit())->will, 110) << "5 for the kill rank, 5 more for the top ace";
        EXPECT_EQ(PilotRecordOf(ranked->Unit())->will, 105);
        EXPECT_EQ(ace->State().tensionGauge, c.expectedCounter);
        EXPECT_EQ(ranked->State().tensionGauge, c.expectedCounter);
    }
    // The scenario name lives in the global progress record, so it is cleared to keep later
    // placements from counting as a bonus stage.
    std::memset(GetGameProgress().currentScenario, 0, sizeof GameProgress::currentScenario);
}

TEST_F(EntryCommandsTest, ASquadPlacedLikeAPlayerSquadTakesTheNearestFreeCell) {
    TagDun* standing = RosterSquad(0, kPilotA);
    ASSERT_NE(standing, nullptr);
    runner_.Run("SC_PLAYER_SCRAMBLE(" + PlayerTable("100", {Player("N_01", 5, 5)}) + ", 0)");
    ASSERT_EQ(standing->State().x, 5);
    // A squad that a unit left into (kind 4, number 20), to be placed on the cell of the squad it left.
    Coordinator* unit = world_.MakeUnit(kRobot, kPilotB);
    TagDun* left = rask::mt::CreateTag(4, 20);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(left->AddUnit(unit));
    GetMainUnitList().Append(unit);
    // This goes straight to the placement function without a script table, so values a table would
    // give, such as placeValue 111 and side 0, come from the function itself. Cell (5, 5) is taken
    // by the first squad.
    ASSERT_TRUE(PlaceSquadLikePlayer(left, 5, 5));
    // The sum of the x and y distances is 1 for the four direct neighbours, so the check accepts
    // whichever of them the search tries first.
    EXPECT_EQ(std::abs(left->State().x - 5) + std::abs(left->State().y - 5), 1) << "the search moves it next door";
    EXPECT_EQ(left->State().placeValue, 111u);
    EXPECT_EQ(left->State().onMap, 1);
    EXPECT_EQ(left->State().side, 0);
    EXPECT_NE(rask::mt::FindTagInUse(4, 20), nullptr);
    EXPECT_FALSE(PlaceSquadLikePlayer(nullptr, 5, 5));
}

TEST_F(EntryCommandsTest, EnemySquadsAreMadeAndPlacedAtOnceUnderTheSkipFlag) {
    // The command below is given no appear option, so without the skip flag it would wait for the
    // appearance, as the appearing-squad test shows. Under the flag the squads must be on the map
    // as soon as it returns.
    StartEventSkip();
    const int frames = runner_.Run("SC_ENEMY_SCRAMBLE(" + EnemyTable(8, 8, 3) + ")");
    EXPECT_EQ(frames, 0) << "under the skip flag nothing blocks";
    const std::vector<TagDun*> enemies = EnemySquads();
    ASSERT_EQ(enemies.size(), 3u);
    for (TagDun* tag : enemies) {
        EXPECT_EQ(tag->State().onMap, 1);
        EXPECT_EQ(tag->State().side, 1);
        EXPECT_EQ(tag->State().placeValue, 3u);
        EXPECT_EQ(Coordinator::GetPilotId(tag->Unit()), kPilotB);
        EXPECT_EQ(PilotRecordOf(tag->Unit())->level, 5) << "pilot level 5";
    }
    // Packs a cell into one number, (8, 8) becoming 808. Coordinates stay below 20, so two
    // different cells cannot give the same number. All three records ask for (8, 8).
    EXPECT_NE(enemies[0]->State().x * 100 + enemies[0]->State().y, enemies[1]->State().x * 100 + enemies[1]->State().y)
        << "the search gives each squad its own cell";
    EXPECT_EQ(GetEventStageRecord().deploymentBits, 2);
}

TEST_F(EntryCommandsTest, AnEnemyUnitTakesItsLevelsKillBonusAndEventValues) {
    const std::string robot = GetRobotRecordPtr24ById(kRobot);
    const std::string pilot = GetPilotText24ById(kPilotB);
    // Squad 4 of side 2, robot word 77 at (6, 6), group value 12, linked to its own robot, upgrade level 3, robot
    // level 4, pilot level 3 with kill bonus 7, robot event values -3, 9, 11 and -2, robot event bit and mode 2,
    // group event bit.
    const std::string table = "{\"100\", 1, 3, 4, 2, 77, 6, 6, 0, -1, 12, \"" + robot + "\", \"" + robot +
                              "\", 3, 4, \"" + pilot + "\", 3, 7, -3, 9, 11, -2, 0, 0, 0, 0, 1, 2, 1}";
    struct Case {
        uint8_t gameMode;
        int32_t otherKinds;  // HP, EN, armour, mobility
        int32_t sight;
    };
    // Upgrade level 3 reaches HP, EN, armour and mobility only in game mode 1; in modes 0 and 2
    // they stay at 0. Sight gets the 3 in each mode.
    for (const Case& c : {Case{1, 3, 3}, Case{0, 0, 3}, Case{2, 0, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.gameMode));
        GetGameProgress().gameMode = c.gameMode;
        runner_.Run("SC_ENEMY_SCRAMBLE(" + table + ", 0)");
        const std::vector<TagDun*> enemies = EnemySquads();
        // Squads from earlier cases are not removed, so the list grows with each pass and its last
        // entry is taken as the one this run made.
        ASSERT_FALSE(enemies.empty());
        Coordinator* unit = enemies.back()->Unit();
        const RobotData& data = *RobotRecordOf(unit);
        for (int32_t kind : {0, 1, 2, 3}) EXPECT_EQ(GetUpgradeLevelOfKind(data, kind), c.otherKinds) << kind;
        EXPECT_EQ(GetUpgradeLevelOfKind(data, 4), c.sight);
        EXPECT_EQ(data.weaponUpgradeLevel, 4);
        EXPECT_EQ(data.eventWord, 77);
        EXPECT_EQ(data.eventValues[0], 0) << "a negative event value 1 reads 0";
        EXPECT_EQ(data.eventValues[1], 9);
        EXPECT_EQ(data.eventShorts[0], 11);
        EXPECT_EQ(data.eventShorts[1], -2);
        // The shift brings bits 17 to 19 down to the lowest three. The event bit is the 1 and mode
        // 2 sits one place higher as 4, so the expected value is 5.
        EXPECT_EQ(data.stateWord >> 17 & 7u, 1u | 2u << 1) << "event bit 17 and mode 2 in bits 18-19";
        const PilotData& pilotData = *PilotRecordOf(unit);
        EXPECT_EQ(pilotData.level, 3);
        // Experience is filled in from the level, the reverse of the rule for added levels: (3 -
        // 1) * 500 = 1000, which gives back 1000 / 500 + 1 = 3.
        EXPECT_EQ(pilotData.experience, 1000);
        EXPECT_EQ(pilotData.killCount, 7);
        const RobotGroupRecord& group = *unit->GetGroupRecord();
        EXPECT_EQ(group.eventValue, 12);
        EXPECT_EQ(group.eventPlaced, 1);
        EXPECT_EQ(group.linkedRobotId, kRobot);
        EXPECT_NE(group.stateWord & 1u << 9, 0u);
        EXPECT_EQ(enemies.back()->State().side, 2);
    }
}

TEST_F(EntryCommandsTest, PartsMoveToTheSecondRobotsFreeSlotsOrBackToTheStock) {
    // The stock counts checked below are exact, so the test starts from a fresh progress record
    // and leaves a fresh one behind at its end.
    GetGameProgress() = GameProgress{};
    for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    constexpr int32_t kWill = contentkit::kDemoWillPart;
    constexpr int32_t kTerrain = contentkit::kDemoTerrainPart;
    constexpr int32_t kFlight = contentkit::kDemoFlightPart;
    Coordinator* from = world_.MakeUnit(kRobot, kPilotA);
    Coordinator* to = world_.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // The first robot has four part slots and the second three. The parts array has four entries
    // on both, so the second robot's last entry is not a free slot even though it reads 0.
    from->robot->definition->basePartSlots = 4;
    to->robot->definition->basePartSlots = 3;
    from->robot->data->upgrades[3] = 0;
    to->robot->data->upgrades[3] = 0;
    // A part is added to the stock before it is equipped, because equipping takes it from there.
    // Two flight parts therefore exist in total, one on each robot.
    const auto equip = [](Coordinator* unit, int32_t slot, int32_t kind) {
        AddPartStock(kind, 1);
        EquipPartInSlot(unit, slot, kind);
    };
    // Slot 1 is left empty on purpose, to show that the move passes over a gap instead of stopping
    // at it.
    equip(from, 0, kWill);
    equip(from, 2, kTerrain);
    equip(from, 3, kFlight);
    equip(to, 0, kFlight);
    const std::string fromName = GetRobotRecordPtr24ById(kRobot);
    const std::string toName = GetRobotRecordPtr24ById(contentkit::kDemoFixedRobotId);
    const auto kinds = [](const Coordinator* unit) {
        std::vector<int> out;
        for (const PartSlot& slot : unit->robot->data->parts) out.push_back(slot.kind);
        return out;
    };

    runner_.Run("SC_PARTS_MOVE(\"no such robot\", \"" + toName + "\")");
    EXPECT_EQ(kinds(from), (std::vector<int>{kWill, 0, kTerrain, kFlight})) << "no first unit: nothing happens";

    // In slot order into the free slots 1 and 2; the last part finds none and stays in the stock.
    runner_.Run("SC_PARTS_MOVE(\"" + fromName + "\", \"" + toName + "\")");
    // The move first empties the giving robot. The Will part goes to slot 1, the terrain part to
    // slot 2, and the flight part finds no slot, so one flight part is free.
    EXPECT_EQ(kinds(from), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(kinds(to), (std::vector<int>{kFlight, kWill, kTerrain, 0}));
    EXPECT_EQ(GetFreePartCount(kWill), 0);
    EXPECT_EQ(GetFreePartCount(kTerrain), 0);
    EXPECT_EQ(GetFreePartCount(kFlight), 1) << "an unequipped part is free in the stock again";

    // Without a second robot the parts are only taken off.
    runner_.Run("SC_PARTS_MOVE(\"" + toName + "\")");
    EXPECT_EQ(kinds(to), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(GetFreePartCount(kWill), 1);
    // The one flight part left over from the move plus the one just taken off the second robot.
    EXPECT_EQ(GetFreePartCount(kFlight), 2);
    GetGameProgress() = GameProgress{};
}

TEST_F(EntryCommandsTest, CrewOperationsOverAListReachEveryUnitsPilot) {
    Coordinator* first = world_.MakeUnit(kRobot, kPilotA);
    Coordinator* second = world_.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    PilotRecordOf(first)->will = 100;
    PilotRecordOf(second)->will = 104;
    CoordinatorListMng list;
    ASSERT_TRUE(list.Append(first));
    ASSERT_TRUE(list.Append(second));
    // The two trailing numbers are handed to the callback for each pilot, so both get 3 * 2 = 6
    // added: 100 becomes 106 and 104 becomes 110. Different starting values show that each record
    // is changed from its own Will.
    ForEachListCrewPilot(
        list, [](PilotObject* pilot, int32_t a, int32_t b) { pilot->data->will = static_cast<int16_t>(pilot->data->will + a * b); },
        3, 2);
    EXPECT_EQ(PilotRecordOf(first)->will, 106);
    EXPECT_EQ(PilotRecordOf(second)->will, 110);
    CoordinatorListMng empty;
    ForEachListCrewPilot(empty, [](PilotObject*, int32_t, int32_t) { FAIL() << "an empty list calls nothing"; }, 0, 0);
}

TEST_F(EntryCommandsTest, AnAppearingSquadWaitsForTheMapAppearance) {
    const int frames = runner_.Run("SC_ENEMY_SCRAMBLE(" + EnemyTable(4, 4) + ") done = 1");
    // The number -99999 is what the runner gives for a global that was not set, so the script has
    // not got past the command. Frames passed, yet the appearance did not finish in this world.
    EXPECT_EQ(runner_.Global("done"), -99999) << "still waiting on the appearance";
    EXPECT_GT(frames, 0);
    const std::vector<TagDun*> enemies = EnemySquads();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->State().pendingAction, 21) << "the map's appearance step";
    EXPECT_TRUE(IsAppearQueueRunning());
}

TEST_F(EntryCommandsTest, ADifficultyConditionDecidesTheEnemyTable) {
    // Condition 1 asks for hard mode and fails in mode 0, while condition 2 holds there. The final
    // 0 in these calls is the appear option, which places squads at once, so they can be counted
    // straight after the run.
    GetGameProgress().gameMode = 0;
    runner_.Run("SC_ENEMY_SCRAMBLE_MODE(" + EnemyTable(4, 4) + ", 1, 0)");
    EXPECT_TRUE(EnemySquads().empty()) << "condition 1 (hard) fails in mode 0";
    runner_.Run("SC_ENEMY_SCRAMBLE_MODE(" + EnemyTable(4, 4) + ", 2, 0)");
    EXPECT_EQ(EnemySquads().size(), 1u);
    // The tables differ in size so that the count shows which was used: one squad is already in
    // play, and the second table makes it 2 where the first would make it 3.
    runner_.Run("SC_ENEMY_EITHER_SCRAMBLE(" + EnemyTable(9, 9, 2) + ", " + EnemyTable(1, 1) + ", 0)");
    EXPECT_EQ(EnemySquads().size(), 2u) << "not hard: the second table";
}

TEST_F(EntryCommandsTest, SortieTablesKeepAtMost91PositionsAndTheFunctionNameIsKept) {
    lua_State* state = runner_.host.MainState();
    // The list starts with its count, followed by six values per position. Four more positions are
    // given than the setup keeps, so the reader has to stop at its limit and not trust the count.
    std::string positions = "95";
    for (int i = 0; i < 95; ++i) positions += ", 0, -1, -1, " + std::to_string(i % 20) + ", " + std::to_string(i / 20) + ", 1";
    ASSERT_EQ(luaL_dostring(state, ("return {\"100\", pos_tbl = {" + positions + "}, params = {95, 9, 1, 4, 120, 3, -1}}").c_str()), LUA_OK);
    SortieSetup setup;
    EXPECT_TRUE(ReadSortieTable(state, setup));
    EXPECT_EQ(setup.placementValue, 9);
    EXPECT_EQ(setup.willValue, 120);
    // Index 90 is the last one kept. It comes from i = 90, so x is 90 % 20 = 10 and y is 90 / 20 =
    // 4.
    EXPECT_EQ(setup.positions[90].x, 10);
    EXPECT_EQ(setup.positions[90].y, 4);
    EXPECT_EQ(setup.positions[90].mapMode, 1);
    lua_settop(state, 0);
    ASSERT_EQ(luaL_dostring(state, "return {\"99\", params = {1, 9}}"), LUA_OK);
    // The same setup is used again on purpose: it still holds 9 from the first read, so -1 shows
    // that a refused table puts the defaults back instead of leaving old values.
    EXPECT_FALSE(ReadSortieTable(state, setup));
    EXPECT_EQ(setup.placementValue, -1) << "the defaults";
    lua_settop(state, 0);

    // The sortie's command menu and operation notice would open the intermission scene and the stage script over a
    // stage package this world lacks.
    GetSortieWindowOps().openCommandMenu = [](int32_t) {};
    GetSortieWindowOps().runOperationBuild = [] {};
    // A load that resumed the preparation marked it; the command takes the mark up once.
    GetEventViewRecord().sortieFunction.resumed = 1;
    GetEventViewRecord().sortieState = SortieStateTable{};
    // These steps of the sortie window are replaced with empty ones too, so the command runs
    // through to its records without a window. ResetSortieWindowOps puts the real ones back right
    // after the run.
    GetSortieWindowOps().setFilledCount = [](int32_t) {};
    GetSortieWindowOps().loadSelection = [](SortieContext&) {};
    GetSortieWindowOps().restoreListOrder = [] {};
    GetSortieWindowOps().resetListCursor = [] {};
    runner_.Run("name = SC_GO_READY_FUNC_START(\"sortie_again_with_a_very_long_name_that_is_cut\")\n"
                "SC_GO_READY_B({\"100\", params = {0}})");
    ResetSortieWindowOps();
    EXPECT_EQ(GetEventViewRecord().sortieFunction.resumed, 0);
    EXPECT_EQ(GetEventViewRecord().sortiePreparing, 1);
    EXPECT_EQ(GetEventViewRecord().sortieFunction.registered, 1);
    // The name is cut to its first 30 characters. The start command only registers it, and it is
    // still there after the ready command has run.
    EXPECT_STREQ(GetEventViewRecord().sortieFunction.name, "sortie_again_with_a_very_long_");
    EXPECT_EQ(GetEventStageRecord().deploymentBits, 4);
}

}  // namespace

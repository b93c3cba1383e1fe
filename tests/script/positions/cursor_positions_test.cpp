// The cursor lookup of a pilot over small "CURPOS_TBL" tables: the squad's own cell and the rows that move it, the
// off-map passes in their order, the relation chain and its limit, the redirect under game flag 57, the choice of a
// squad by pilot group, and a table whose rows name a pilot's cursor cell again.
#include "script/positions/cursor_positions.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/event_id_tables.h"
#include "data/master/runtime_build.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/pilot_names.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_messages.h"
#include "data/event_manager.h"
#include "script/flow/local_flags.h"
#include "script/map_position.h"
#include "script/script_map_view.h"
#include "support/fake_battle.h"
#include "support/running_event.h"
#include "support/world_fixture.h"

namespace {

using Cell = std::pair<int32_t, int32_t>;

// Sets a pilot's group (its name record's value at byte 58) in the loaded master data.
void SetPilotGroup58(int32_t pilotId, int16_t group) {
    PilotNameRecord* begin = nullptr;
    PilotNameRecord* end = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetPilotNameTable(begin, end));
    for (PilotNameRecord* record = begin; record != end; ++record) {
        if (record->pilotId == pilotId) record->value58 = group;
    }
}

class CursorPositionsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(20, 20);
        SetMapCursorCell(4, 9);
        state_ = GetEventLuaState();
        ASSERT_NE(state_, nullptr);
        for (int i = 0; i < 8; ++i) {
            heroes_.push_back(PilotIdFromName(("PL_HERO_" + std::to_string(i)).c_str()));
            heroes_.push_back(PilotIdFromName(("PL_HEROINE_" + std::to_string(i)).c_str()));
        }
        for (int32_t id : heroes_) ASSERT_NE(id, -1);
    }
    void TearDown() override {
        running_.Stop();
        SetPilotRelationRows({});
        ClearBattleMessageOverride();
        SetPilotGroupLinkRecords({});
        GetScriptMapViewState().flags = 0;
        for (int32_t flag = 64; flag < 128; ++flag) SetLocalFlag(flag, false);
        ResetMapPhaseContext();
    }
    rask::mt::TagDun* SquadAt(int32_t pilotId, int16_t x, int16_t y, int32_t robotId = contentkit::kDemoFirstRobotId) {
        vela::mt::Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        EXPECT_NE(unit, nullptr);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, ++squads_);
        tag->State().onMap = 1;
        tag->State().x = x;
        tag->State().y = y;
        return tag;
    }
    void Table(const std::string& values) {
        const std::string source = "CURPOS_TBL = {" + values + "}";
        ASSERT_EQ(luaL_dostring(state_, source.c_str()), LUA_OK);
    }
    // The lookup as the placement search and the message commands ask for it.
    CursorLookup Find(int32_t pilotId) {
        const int height = lua_gettop(state_);
        CursorLookup lookup;
        EXPECT_TRUE(FindPilotCursorCell(pilotId, lookup.x, lookup.y, lookup.showCursor, lookup.fastCamera));
        EXPECT_EQ(lua_gettop(state_), height) << "the stack is left as it was";
        return lookup;
    }
    static Cell CellOf(const CursorLookup& lookup) { return {lookup.x, lookup.y}; }
    // A row of ten values.
    static std::string Row(int kind, const std::string& subject, int keyKind, const std::string& key, int usable,
                           int dx, int dy, int condition, int cursor, int camera) {
        return std::to_string(kind) + ", " + subject + ", " + std::to_string(keyKind) + ", " + key + ", " +
               std::to_string(usable) + ", " + std::to_string(dx) + ", " + std::to_string(dy) + ", " +
               std::to_string(condition) + ", " + std::to_string(cursor) + ", " + std::to_string(camera) + ", ";
    }
    // The code text of heroes_[i], quoted for Lua.
    static std::string Code(int i) {
        return "'PL_HERO" + std::string(i % 2 == 0 ? "_" : "INE_") + std::to_string(i / 2) + "'";
    }

    testsupport::World world_;
    testsupport::RunningEvent running_;
    lua_State* state_ = nullptr;
    std::vector<int32_t> heroes_;  // hero 0, heroine 0, hero 1, ... (Code(i) names heroes_[i])
    int32_t squads_ = 0;
};

TEST_F(CursorPositionsTest, WithoutRowsASquadShowsItsCellAndAPilotWithoutOneGoesTo15_15Hidden) {
    const int32_t onMap = heroes_[0];
    const int32_t offMap = heroes_[1];
    for (const char* table : {"", "'99', 0, 'PL_HERO_0', 141, 0, 1, 1, 1, -1, 0, 0", "'100'", "'x'"}) {
        Table(table);
        EXPECT_EQ(CellOf(Find(offMap)), Cell(15, 15)) << table;
        EXPECT_FALSE(Find(offMap).showCursor) << table;
    }
    SquadAt(onMap, 6, 7);
    for (const char* table : {"'100'", "'99', 0, 'PL_HERO_0', 141, 0, 1, 1, 1, -1, 0, 0"}) {
        Table(table);
        const CursorLookup lookup = Find(onMap);
        EXPECT_EQ(CellOf(lookup), Cell(6, 7)) << table;
        EXPECT_TRUE(lookup.showCursor);
        EXPECT_FALSE(lookup.fastCamera);
    }
    // Not a table at all.
    ASSERT_EQ(luaL_dostring(state_, "CURPOS_TBL = 5"), LUA_OK);
    EXPECT_EQ(CellOf(Find(onMap)), Cell(6, 7));
}

TEST_F(CursorPositionsTest, OnTheMapTheFirstUsableRowOfThePilotOrItsGroupDecides) {
    const int32_t pilot = heroes_[0];
    SquadAt(pilot, 6, 7);
    SetPilotGroup58(pilot, 12);
    struct Case {
        const char* what;
        std::string rows;
        Cell cell;
        bool show;
        bool fast;
    };
    const Case cases[] = {
        {"the cursor cell with the row's offset, cursor hidden, fast camera",
         Row(0, "'PL_HERO_0'", 141, "0", 1, 2, -3, -1, 1, 5), {6, 6}, false, true},
        {"a row that is not usable is passed over", Row(0, "'PL_HERO_0'", 141, "0", 0, 2, -3, -1, 1, 5), {6, 7},
         true, false},
        {"a row of the pilot's group", Row(1, "12", 135, "99", 1, 1, 1, -1, 0, 0), {1, 1}, true, false},
        {"a row of another group", Row(1, "13", 135, "99", 1, 1, 1, -1, 0, 0), {6, 7}, true, false},
        {"a fixed-pilot row never applies on the map", Row(3, "0", 141, "0", 1, 0, 0, -1, 0, 0), {6, 7}, true,
         false},
        {"a condition on a clear local flag", Row(0, "'PL_HERO_0'", 141, "0", 1, 0, 0, 3, 0, 0), {6, 7}, true,
         false},
        {"the first matching row's key names nothing: the squad's cell, later rows unread",
         Row(0, "'PL_HERO_0'", 129, "'PL_NOBODY'", 1, 0, 0, -1, 0, 0) + Row(0, "'PL_HERO_0'", 141, "0", 1, 0, 0, -1,
                                                                              0, 0),
         {6, 7}, true, false},
        {"another pilot's row", Row(0, "'PL_HEROINE_0'", 141, "0", 1, 0, 0, -1, 0, 0), {6, 7}, true, false},
    };
    for (const Case& c : cases) {
        Table("'100', " + c.rows);
        const CursorLookup lookup = Find(pilot);
        EXPECT_EQ(CellOf(lookup), c.cell) << c.what;
        EXPECT_EQ(lookup.showCursor, c.show) << c.what;
        EXPECT_EQ(lookup.fastCamera, c.fast) << c.what;
    }
    // The condition reads local flag condition + 64.
    Table("'100', " + Row(0, "'PL_HERO_0'", 141, "0", 1, 0, 0, 3, 0, 0));
    SetLocalFlag(67, true);
    EXPECT_EQ(CellOf(Find(pilot)), Cell(4, 9));
}

TEST_F(CursorPositionsTest, OffTheMapThePassesComeInTheirOrder) {
    const int32_t pilot = heroes_[0];
    SetPilotGroup58(pilot, 12);
    struct Case {
        const char* what;
        std::string rows;
        Cell cell;
        bool show;
    };
    const Case cases[] = {
        {"the pilot's own row needs no usable flag", Row(0, "'PL_HERO_0'", 141, "0", 0, 1, 0, -1, 0, 0), {5, 9},
         true},
        {"an own row naming nothing lets the next own row try",
         Row(0, "'PL_HERO_0'", 129, "'PL_NOBODY'", 0, 0, 0, -1, 0, 0) + Row(0, "'PL_HERO_0'", 135, "99", 0, 2, 2,
                                                                              -1, 1, 0),
         {2, 2}, false},
        {"own rows come before group rows",
         Row(1, "12", 135, "99", 0, 3, 3, -1, 0, 0) + Row(0, "'PL_HERO_0'", 141, "0", 0, 0, 0, -1, 0, 0), {4, 9},
         true},
        {"a group row", Row(1, "12", 135, "99", 0, 3, 3, -1, 0, 0), {3, 3}, true},
        {"the first group row naming nothing ends that pass: a later kind-3 row",
         Row(1, "12", 129, "'PL_NOBODY'", 0, 0, 0, -1, 0, 0) + Row(1, "12", 141, "0", 0, 0, 0, -1, 0, 0) +
             Row(3, "0", 135, "99", 0, 7, 7, -1, 1, 0),
         {7, 7}, false},
        {"a kind-3 row for any pilot at last", Row(3, "0", 135, "99", 0, 7, 7, -1, 0, 0), {7, 7}, true},
        {"a kind-3 row under a clear condition", Row(3, "0", 135, "99", 0, 7, 7, 5, 0, 0), {15, 15}, false},
    };
    for (const Case& c : cases) {
        Table("'100', " + c.rows);
        const CursorLookup lookup = Find(pilot);
        EXPECT_EQ(CellOf(lookup), c.cell) << c.what;
        EXPECT_EQ(lookup.showCursor, c.show) << c.what;
    }
    // A fixed pilot (definition flag 0x80000) takes the kind-3 row in the group pass already, before the squads.
    Table("'100', " + Row(3, "0", 135, "99", 0, 7, 7, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(contentkit::kDemoFixedPilotId)), Cell(7, 7));
}

TEST_F(CursorPositionsTest, WithoutRowsAnOffMapPilotShowsTheFixedPlayerSquadOfItsGroup) {
    // Squads of a robot with flag bits 35 and 36 on side 0 are what selector 10 keeps; the first squad is not one.
    SetPilotGroup58(heroes_[4], 9);
    SetPilotGroup58(heroes_[2], 23);
    SetPilotGroup58(heroes_[3], 9);
    SquadAt(heroes_[4], 5, 5);
    SquadAt(heroes_[2], 2, 2, contentkit::kDemoCarrierRobotId);
    SquadAt(heroes_[3], 3, 3, contentkit::kDemoCarrierRobotId);
    Table("'100', " + Row(3, "0", 135, "99", 0, 7, 7, -1, 0, 0));
    const int32_t pilot = heroes_[5];  // no fixed pilot, as the first hero and heroine are
    SetPilotGroup58(pilot, 9);
    const CursorLookup lookup = Find(pilot);
    EXPECT_EQ(CellOf(lookup), Cell(3, 3)) << "the squad of the pilot's group comes before the kind-3 row";
    EXPECT_TRUE(lookup.showCursor);
    SetPilotGroup58(pilot, 41);
    EXPECT_EQ(CellOf(Find(pilot)), Cell(2, 2)) << "41 counts as 23";
    SetPilotGroup58(pilot, 7);
    EXPECT_EQ(CellOf(Find(pilot)), Cell(2, 2)) << "no squad of the group: the first kept squad";
}

TEST_F(CursorPositionsTest, RelatedPilotsAreFollowedAtMostEightDeep) {
    // hero 0 -> heroine 0 -> hero 1 -> ... -> heroes_[9]: following from heroes_[0], the eighth pilot followed is
    // heroes_[8]; heroes_[9] is never reached.
    std::vector<PilotRelationRow> relations;
    for (int i = 0; i < 9; ++i) relations.push_back({heroes_[i], 0, 0, heroes_[i + 1]});
    relations.push_back({-1, 0, 0, 0});
    SetPilotRelationRows(relations);
    Table("'100', " + Row(0, Code(9), 135, "99", 0, 9, 9, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(15, 15)) << "the ninth pilot of the chain is not followed";
    EXPECT_EQ(CellOf(Find(heroes_[1])), Cell(9, 9)) << "from one pilot later it is the eighth";
    Table("'100', " + Row(0, Code(8), 135, "99", 0, 8, 8, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(8, 8));

    // A related pilot with a squad on the map shows that squad; a cycle ends.
    SquadAt(heroes_[3], 11, 2);
    Table("'100'");
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(11, 2));
    const PilotRelationRow cycle[] = {{heroes_[0], 0, 0, heroes_[1]}, {heroes_[1], 0, 0, heroes_[0]}, {-1, 0, 0, 0}};
    SetPilotRelationRows(cycle);
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(15, 15));
    // Rows after the -1 row are not read; a relation to the pilot itself is passed over.
    const PilotRelationRow ended[] = {{heroes_[0], 0, 0, heroes_[0]}, {-1, 0, 0, 0}, {heroes_[0], 0, 0, heroes_[3]}};
    SetPilotRelationRows(ended);
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(15, 15));
}

TEST_F(CursorPositionsTest, ARobotKeyRelationLeadsToThePilotOfTheUnitOnTheMap) {
    constexpr uint16_t kLinkKey = 0x4321;
    const PilotRelationRow relations[] = {{heroes_[0], 1, 0, kLinkKey}, {-1, 0, 0, 0}};
    SetPilotRelationRows(relations);
    Table("'100', " + Row(0, Code(6), 135, "99", 0, 6, 6, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(15, 15)) << "no unit of the key: the pilot itself, passed over";
    vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFixedRobotId, heroes_[6]);
    ASSERT_NE(unit, nullptr);
    const uint16_t saved = unit->robot->definition->carrierKey;
    unit->robot->definition->carrierKey = kLinkKey;
    vela::mt::GetUnitListOnMap().Append(unit);
    EXPECT_EQ(CellOf(Find(heroes_[0])), Cell(6, 6));
    vela::mt::GetUnitListOnMap().Remove(unit);
    unit->robot->definition->carrierKey = saved;
}

TEST_F(CursorPositionsTest, PickSquadByPilotGroupPrefersTheGroupThenItsLinksThenTheFirstWithAUnit) {
    // The first squad's robot is of its own kind, so that its link key can change alone.
    rask::mt::TagDun* tags[3] = {SquadAt(heroes_[1], 1, 1, contentkit::kDemoFixedRobotId), SquadAt(heroes_[2], 2, 2),
                                 SquadAt(heroes_[3], 3, 3)};
    SetPilotGroup58(heroes_[1], 5);
    SetPilotGroup58(heroes_[2], 23);
    SetPilotGroup58(heroes_[3], 9);
    TagListMng list;
    for (rask::mt::TagDun* tag : tags) list.Append(tag);
    const PilotGroupLinkRecord links[8] = {{}, {}, {}, {}, {}, {}, {}, {30, 9}};
    SetPilotGroupLinkRecords(links);
    struct Case {
        int16_t group;
        int index;
    };
    const Case cases[] = {
        {23, 1}, {24, 1}, {25, 1}, {41, 1},  // 24, 25 and 41 count as 23
        {9, 2},                              // the group itself
        {7, 2},                              // no squad of 7: its second linked group, 9
        {6, 0},                              // no group, no links: the first squad
        {static_cast<int16_t>(0x8017), 0},   // bit 15: the first squad at once
    };
    const int32_t pilot = heroes_[0];
    for (const Case& c : cases) {
        SetPilotGroup58(pilot, c.group);
        EXPECT_EQ(PickSquadByPilotGroup(list, pilot), tags[c.index]) << c.group;
    }
    // While the event view flag 0x400 is set, units of robot link key 268 are passed over.
    SetPilotGroup58(pilot, 5);
    const uint16_t linkKey = tags[0]->Unit()->robot->definition->carrierKey;
    tags[0]->Unit()->robot->definition->carrierKey = 268;
    EXPECT_EQ(PickSquadByPilotGroup(list, pilot), tags[0]);
    GetScriptMapViewState().flags = kEventViewSkipLinkKey268;
    EXPECT_EQ(PickSquadByPilotGroup(list, pilot), tags[1]);
    tags[0]->Unit()->robot->definition->carrierKey = linkKey;
    // One squad or none: the first.
    TagListMng one;
    one.Append(tags[2]);
    EXPECT_EQ(PickSquadByPilotGroup(one, pilot), tags[2]);
    EXPECT_EQ(PickSquadByPilotGroup(TagListMng{}, pilot), nullptr);
}

TEST_F(CursorPositionsTest, ARowNamingThePilotsOwnCursorCellEndsInsteadOfRecursingForEver) {
    const int32_t pilot = heroes_[0];
    // Each lookup resolves its row's key by looking the pilot up again; the eighth nested lookup gives up, so the
    // row names nothing there and the later passes (or the squad) answer for every level.
    Table("'100', " + Row(0, "'PL_HERO_0'", 137, std::to_string(pilot), 0, 0, 0, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(pilot)), Cell(15, 15));
    SquadAt(pilot, 6, 7);
    Table("'100', " + Row(0, "'PL_HERO_0'", 137, std::to_string(pilot), 1, 0, 0, -1, 0, 0));
    EXPECT_EQ(CellOf(Find(pilot)), Cell(6, 7));
}

}  // namespace

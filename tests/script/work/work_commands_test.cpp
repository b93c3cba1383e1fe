// The local work, unit work and stage-table commands run from a script over squads of the demo world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "map/sequence/map_sequence.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/commands/command_events.h"
#include "script/mapview/script_runner.h"
#include "script/work/local_work.h"
#include "map/providers/unit_work.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The runner takes a callable at construction. These tests need nothing done there, so the body
// stays empty.
void NoWorkFrameEnd() {}

// Each test places squads in world_, runs one Lua chunk through runner_, and then compares the
// chunk's globals (Global for numbers, Text for strings) and the C++ records it changed. The local
// work, the two tag pointers and the acting side live outside the fixture, so both SetUp and
// TearDown reset them.
class WorkCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetLocalWork();
        SetActionEndTag(nullptr);
        SetCommandMenuTag(nullptr);
        GetMapSequenceContext().actingSide = kActingPlayer;
        // A fatal failure in SetUp skips the test body, so no script is run on a runner that did
        // not open; TearDown still runs.
        ASSERT_TRUE(runner_.Open());
    }
    // This body runs before the fixture's members are destroyed, so the action-end and
    // command-menu tags are let go while the squads of world_ still exist.
    void TearDown() override {
        ResetLocalWork();
        SetActionEndTag(nullptr);
        SetCommandMenuTag(nullptr);
        GetMapSequenceContext().actingSide = kActingPlayer;
    }

    // A roster squad in play at (x, y) whose listed unit has the pilot.
    TagDun* Squad(int32_t pilotId, int32_t number, int16_t x, int16_t y, int32_t robotId = contentkit::kDemoFirstRobotId) {
        // A null return means the unit could not be made or activated. Tests assert on the result
        // before they use the squad.
        Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        // The null test has to come first, since activation takes the unit. The same number names
        // the unit's group here and its squad below.
        if (unit == nullptr || !ActivateUnitGroup(unit, ActivationRequest{number, 1, 0})) return nullptr;
        GetMainUnitList().Append(unit);
        // Tests that need particular HP, will or kill values write them after Squad has returned,
        // so that this restore comes before them.
        FullRestore(unit);
        TagDun* tag = world_.PutInSquad(unit, 1, number);
        tag->State().x = x;
        tag->State().y = y;
        return tag;
    }
    // The exact type is tested because lua_tostring would also convert a number: a global holding
    // 5 gives "<not text>" here, not "5". The text is copied into a std::string before the pop, as
    // Lua may free it once it is off the stack.
    std::string Text(const char* name) {
        lua_State* state = runner_.host.MainState();
        lua_getglobal(state, name);
        std::string text = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : "<not text>";
        lua_pop(state, 1);
        return text;
    }
    // The first two arguments of a unit lookup, ready to be spliced into script text: pilot 7
    // gives "0, 7", so SC_RPUT_WORK_SET(1, 0, 7, 5) sets that pilot's value to 5. The literal "0,
    // 12345" in the scripts has the same form and finds no unit.
    static std::string Key(int32_t pilotId) { return "0, " + std::to_string(pilotId); }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoWorkFrameEnd};
};

constexpr int32_t kPilotA = contentkit::kDemoFirstPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;
constexpr int32_t kPilotC = contentkit::kDemoSecondPairPilotId;

TEST_F(WorkCommandsTest, LocalWorkCommandsKeepNumbersPositionsAndRectangles) {
    // A known value in slot 0, so that the script can show which SC_LWORK_CTRL operations change
    // it.
    SetLocalWork(0, 9);
    // Positions are packed as x * 65536 + y, so 3 * 65536 + 4 is (3, 4). Slots 0 to 6 each serve
    // one command, which keeps the results from disturbing one another.
    runner_.Run(
        "a1 = SC_LWORK_ADD(5) a2 = SC_LWORK_ADD(5)\n"
        "ctrl = SC_LWORK_CTRL(0, 7, 3) ctrlRead = SC_LWORK_CTRL(0, 0) ctrlAdd = SC_LWORK_CTRL(0, 2, 3)\n"
        "x, y = SC_LWORK_SET_XY(1, 3 * 65536 + 4) xy = SC_LWORK_GET(1)\n"
        "nx, ny = SC_LWORK_SET_XY(6, -1)\n"
        "SC_LWORK_SET_RECT(2, 10 * 65536 + 2)\n"
        "SC_LWORK_SET_RECT(3, 12 * 65536 + 7, 4 * 65536 + 1)\n"
        "SC_LWORK_SET_DISTANCE(4, 5 * 65536 + 6, 3)\n"
        "out = SC_LWORK_SET(64, 5) outGet = SC_LWORK_GET(64) outCtrl = SC_LWORK_CTRL(-1, 1, 5)\n"
        "set = SC_LWORK_SET(63, -7)");
    // Slot 5 was cleared to 0 and the call names no amount, so each call adds 1: 0, 1, 2.
    EXPECT_EQ(runner_.Global("a1"), 1);
    EXPECT_EQ(runner_.Global("a2"), 2);
    EXPECT_EQ(runner_.Global("ctrl"), 0);
    EXPECT_EQ(runner_.Global("ctrlRead"), 9) << "operation 7 left the value alone";
    // Operation 2 adds: 9 + 3 = 12. The result also shows that operation 7 before it stored
    // nothing.
    EXPECT_EQ(runner_.Global("ctrlAdd"), 12);
    EXPECT_EQ(runner_.Global("x"), 3);
    EXPECT_EQ(runner_.Global("y"), 4);
    EXPECT_EQ(runner_.Global("xy"), 196612);
    // -1 has all 32 bits set, so each half is 0xFFFF and must come back sign-extended as -1 and
    // not as 65535.
    EXPECT_EQ(runner_.Global("nx"), -1) << "x from the upper half, signed";
    EXPECT_EQ(runner_.Global("ny"), -1) << "y from the lower half, signed";
    // With the second corner left out, the first serves as both, which gives a rectangle of one
    // cell.
    const LocalWorkRect oneCell = GetLocalWorkRect(2);
    EXPECT_EQ((std::vector<int32_t>{oneCell.x1, oneCell.y1, oneCell.x2, oneCell.y2}),
              (std::vector<int32_t>{10, 2, 10, 2}));
    // One byte for each coordinate, the first corner's x highest: 12, 7, 4, 1 become 0C 07 04 01.
    // The corners are stored in the order given, even though the first is the larger one.
    EXPECT_EQ(static_cast<uint32_t>(GetLocalWork(3)), 0x0C070401u);
    // x, y and the distance fill the upper three bytes (5, 6, 3) and the lowest byte stays 0.
    EXPECT_EQ(static_cast<uint32_t>(GetLocalWork(4)), 0x05060300u);
    // The slots run from 0 to 63. Slots 64 and -1 lie just outside, so the writes report 0 and a
    // read gives 0, while slot 63 below still takes its value.
    EXPECT_EQ(runner_.Global("out"), 0);
    EXPECT_EQ(runner_.Global("outGet"), 0);
    EXPECT_EQ(runner_.Global("outCtrl"), 0);
    EXPECT_EQ(runner_.Global("set"), -7);
    EXPECT_EQ(GetLocalWork(63), -7);
}

// The first argument picks where a value is kept: 0 the robot record, 1 the pilot record, 2 the
// group record, 3 the squad. Pilot B gets a different number in each of the last three storages
// written, so a value put in the wrong record would be noticed.
TEST_F(WorkCommandsTest, UnitWorkValuesLiveInTheRecordsTheKeyFinds) {
    TagDun* a = Squad(kPilotA, 1, 2, 2);
    TagDun* b = Squad(kPilotB, 2, 3, 3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A will that is easily recognised, for the snapshot that SC_RPUT_WORK_CLEAR_BY_PARAM takes at
    // the end of the script.
    PilotRecordOf(b->Unit())->will = 123;
    // The order matters. "above" is counted while pilot A's work is 6 and pilot B's is still 0;
    // the later clear by parameter 8 overwrites both with the pilots' will, and the last two lines
    // read that.
    runner_.Run("cleared = SC_RPUT_WORK_CLEAR(1)\n"
                "s = SC_RPUT_WORK_SET(1, " + Key(kPilotA) + ", 5)\n"
                "add = SC_RPUT_WORK_ADD(1, " + Key(kPilotA) + ")\n"
                "g = SC_RPUT_WORK_GET(1, " + Key(kPilotA) + ")\n"
                "none = SC_RPUT_WORK_SET(1, 0, 12345, 9) noneAdd = SC_RPUT_WORK_ADD(1, 0, 12345, 9)\n"
                "badKind = SC_RPUT_WORK_SET(4, " + Key(kPilotA) + ", 9)\n"
                "squad = SC_RPUT_WORK_SET(3, " + Key(kPilotB) + ", 44)\n"
                "group = SC_RPUT_WORK_SET(2, " + Key(kPilotB) + ", 45)\n"
                "robot = SC_RPUT_WORK_SET(0, " + Key(kPilotB) + ", 46)\n"
                "above = SC_STABLE_GET_CORRESPOND_PLAYER_NUM(12, 4, 0)\n"
                "SC_RPUT_WORK_CLEAR_BY_PARAM(1, 8)\n"
                "will = SC_RPUT_WORK_GET(1, " + Key(kPilotB) + ")\n"
                "willCount = SC_STABLE_GET_CORRESPOND_PLAYER_NUM(12, 2, 123)");
    // The clear returns more than 2 although only two squads were put in play.
    EXPECT_GT(runner_.Global("cleared"), 2);
    EXPECT_EQ(runner_.Global("s"), 5);
    // With no amount given, 1 is added to the 5 just set.
    EXPECT_EQ(runner_.Global("add"), 6);
    EXPECT_EQ(runner_.Global("g"), 6);
    EXPECT_EQ(PilotRecordOf(a->Unit())->scriptWork, PilotRecordOf(a->Unit())->will) << "the snapshot came last";
    // A key that finds no unit returns 0, not the 9 that was passed; a storage kind of 4 does the
    // same.
    EXPECT_EQ(runner_.Global("none"), 0);
    EXPECT_EQ(runner_.Global("noneAdd"), 0);
    EXPECT_EQ(runner_.Global("badKind"), 0);
    EXPECT_EQ(b->State().scriptWords[0], 44);
    EXPECT_EQ(b->Unit()->GetGroupRecord()->scriptWords[0], 45);
    EXPECT_EQ(RobotRecordOf(b->Unit())->scriptWork, 46);
    // Parameter 12 compares the pilot's work value and operator 4 means greater. Pilot B's 44, 45
    // and 46 sit in other records and do not count.
    EXPECT_EQ(runner_.Global("above"), 1) << "only pilot A's work value is above 0";
    EXPECT_EQ(runner_.Global("will"), 123);
    EXPECT_EQ(runner_.Global("willCount"), 1);
}

TEST_F(WorkCommandsTest, SquadsAreCountedInAreasLocalRectanglesAndDistances) {
    ASSERT_NE(Squad(kPilotA, 1, 2, 2), nullptr);
    ASSERT_NE(Squad(kPilotB, 2, 5, 5), nullptr);
    ASSERT_NE(Squad(kPilotC, 3, 9, 1), nullptr);
    SetLocalWork(10, PackLocalWorkBytes(5, 5, 0, 0));  // corners reversed: columns 0..5, rows 0..5
    // This rectangle holds the squads at (2, 2) and (5, 5), and the next one only the squad at (5,
    // 5). A squad is counted once for each rectangle it is in, so the total is 2 + 1 = 3, although
    // (9, 1) is in neither.
    SetLocalWork(11, PackLocalWorkBytes(4, 4, 6, 6));
    // Kind 17 selects every squad and ignores the key, while kind 0 looks for a pilot. Distances
    // are steps along columns plus rows: from (2, 2) to (5, 5) is 3 + 3 = 6, and to (9, 1) is 7 +
    // 1 = 8.
    runner_.Run("all = SC_STABLE_GET_TAG_NUM(17, 0)\n"
                "one = SC_STABLE_GET_TAG_NUM(0, " + std::to_string(kPilotB) + ")\n"
                "area = SC_STABLE_GET_TAG_NUM_IN_AREA(17, 0, 0 * 65536 + 0, 5 * 65536 + 5)\n"
                "reversed = SC_STABLE_GET_TAG_NUM_IN_AREA(17, 0, 5 * 65536 + 5, 0)\n"
                "cell = SC_STABLE_GET_TAG_NUM_IN_AREA(17, 0, 9 * 65536 + 1)\n"
                "rects = SC_STABLE_GET_TAG_NUM_IN_LWRECT(17, 0, 10, 11)\n"
                "noKey = SC_STABLE_GET_TAG_NUM_IN_LWRECT(0, 12345, 10, 11)\n"
                "near = SC_STABLE_GET_TAG_NUM_DISTANCE(17, 0, 2 * 65536 + 2, 6)\n"
                "far = SC_STABLE_GET_TAG_NUM_DISTANCE(17, 0, 2 * 65536 + 2, 6, 4)\n"
                "units = SC_STABLE_GET_UNIT_NUM_IN_TAG(" + Key(kPilotA) + ")\n"
                "noUnits = SC_STABLE_GET_UNIT_NUM_IN_TAG(0, 12345)");
    EXPECT_EQ(runner_.Global("all"), 3);
    EXPECT_EQ(runner_.Global("one"), 1);
    EXPECT_EQ(runner_.Global("area"), 2);
    EXPECT_EQ(runner_.Global("reversed"), 2);
    EXPECT_EQ(runner_.Global("cell"), 1) << "one corner: the one cell";
    EXPECT_EQ(runner_.Global("rects"), 3) << "the squad at (5, 5) is inside both rectangles";
    EXPECT_EQ(runner_.Global("noKey"), 0);
    EXPECT_EQ(runner_.Global("near"), 2) << "distances 0 and 6 are at most 6; (9, 1) is 8 away";
    // The last argument is the least distance. Between 4 and 6 only the squad at distance 6 is
    // left; the one standing on the centre, at 0, drops out.
    EXPECT_EQ(runner_.Global("far"), 1);
    EXPECT_EQ(runner_.Global("units"), 1);
    EXPECT_EQ(runner_.Global("noUnits"), 0);
}

TEST_F(WorkCommandsTest, HpPercentageActionEndShootersAndTheActingPilot) {
    TagDun* a = Squad(kPilotA, 1, 2, 2);
    // The shooters are taken from the fixed units of the player.
    TagDun* b = Squad(contentkit::kDemoFixedPilotId, 2, 3, 3, contentkit::kDemoFixedRobotId);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    RobotData* robot = RobotRecordOf(a->Unit());
    robot->maxHp = 10000;
    // One point under half of 10000. Together with the 5000 set further down, it pins the
    // comparison as strictly below 50 percent.
    robot->hp = 4999;
    PilotRecordOf(b->Unit())->killCount = 3;
    SetActionEndTag(b);
    SetScriptActingUnit(a->Unit());
    // The shooter and acting-pilot commands return a pilot's text and not its number, so the
    // expected values are looked up in the same form.
    const std::string keyA = GetPilotText24ById(kPilotA);
    const std::string keyB = GetPilotText24ById(contentkit::kDemoFixedPilotId);
    runner_.Run("below = SC_STABLE_UNIT_HPPER_CHK(" + Key(kPilotA) + ", 0, 50)\n"
                "hp = SC_STABLE_GET_UNIT_HP(" + Key(kPilotA) + ") noHp = SC_STABLE_GET_UNIT_HP(0, 12345)\n"
                "endA = SC_STABLE_ACTEND_TAG_CHK(" + Key(kPilotA) + ") endB = SC_STABLE_ACTEND_TAG_CHK(" + Key(contentkit::kDemoFixedPilotId) + ")\n"
                "t1, t2, t3 = SC_STABLE_GET_TOP3_SHOOTER()\n"
                "act = SC_STABLE_GET_ACT_PID() act1 = SC_STABLE_GET_ACT_PID(1)");
    EXPECT_EQ(runner_.Global("below"), 1);
    EXPECT_EQ(runner_.Global("hp"), 4999);
    // -1 for a missing unit keeps it apart from a unit whose HP is 0.
    EXPECT_EQ(runner_.Global("noHp"), -1);
    EXPECT_EQ(runner_.Global("endA"), 0);
    EXPECT_EQ(runner_.Global("endB"), 1);
    EXPECT_EQ(Text("t1"), keyB);
    // Only one pilot qualifies, and the places left over are filled with this text, so a script
    // always gets three strings.
    EXPECT_EQ(Text("t2"), "pid_Invalid");
    EXPECT_EQ(Text("t3"), "pid_Invalid");
    EXPECT_EQ(Text("act"), keyA);
    EXPECT_EQ(Text("act1"), "pid_Invalid") << "a squad holds one unit";

    robot->hp = 5000;
    // The acting unit is still pilot A's. The change of side alone makes SC_STABLE_GET_ACT_PID
    // give "pid_Invalid".
    GetMapSequenceContext().actingSide = 1;
    runner_.Run("at = SC_STABLE_UNIT_HPPER_CHK(" + Key(kPilotA) + ", 0, 50) enemy = SC_STABLE_GET_ACT_PID()");
    EXPECT_EQ(runner_.Global("at"), 0);
    EXPECT_EQ(Text("enemy"), "pid_Invalid");
}

// The parameters a script reads of a unit (SC_UNIT_PARAM_GET, a pilot's unit found in the second unit list) and
// the count of the player's units whose parameter compares true (SC_STABLE_GET_CORRESPOND_PLAYER_NUM; operator 2
// equal, 3 at least). Two squads whose every value differs: a parameter read from the wrong field counts wrong.
TEST_F(WorkCommandsTest, UnitParametersAndThePlayerUnitsEachParameterCounts) {
    TagDun* a = Squad(kPilotA, 1, 2, 2);
    TagDun* b = Squad(kPilotB, 2, 3, 3, contentkit::kDemoFixedRobotId);  // robots keep one record per robot
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Player units are those whose robot row carries a non-zero value at byte 76 (a robot with a theme); the demo's
    // first robot has none.
    RobotDefinition* rows[] = {a->Unit()->robot->definition, b->Unit()->robot->definition};
    // Two separate rows also mean two different robots. With a shared robot record, the second
    // squad's HP and EN would overwrite the first's.
    ASSERT_NE(rows[0], rows[1]);
    ASSERT_EQ(rows[0]->value76, 0);
    // The rows are definitions that outlive this test's squads, so their values are kept here and
    // put back after the script. Keep fatal assertions out of that stretch: one would return with
    // the rows still changed.
    const uint16_t saved76[] = {rows[0]->value76, rows[1]->value76};
    for (RobotDefinition* row : rows) row->value76 = 1;
    struct Values {
        int32_t hp;
        int16_t en, sp, will;
        uint16_t kills, kills2, kills3;
        uint8_t rank, level;
    };
    // The first unit is higher in every field. Equality with its value therefore matches one unit,
    // and "at least" the second unit's value matches both: for kills2, 7 and 1 are both at least
    // 1.
    const Values values[] = {{1234, 56, 30, 120, 5, 7, 2, 2, 12}, {800, 40, 10, 100, 0, 1, 0, 0, 3}};
    for (int i = 0; i < 2; ++i) {
        TagDun* squad = i == 0 ? a : b;
        const Values& v = values[i];
        RobotData* robot = RobotRecordOf(squad->Unit());
        PilotData* pilot = PilotRecordOf(squad->Unit());
        robot->hp = v.hp;
        robot->en = v.en;
        pilot->sp = v.sp;
        pilot->will = v.will;
        pilot->killCount = v.kills;
        pilot->killCount2 = v.kills2;
        pilot->killCount3 = v.kills3;
        pilot->killRank = v.rank;
        pilot->level = v.level;
    }
    // SC_UNIT_PARAM_GET finds a pilot's unit through this list. Only the first squad is read that
    // way, so only its unit is added, and it is taken out again after the script.
    GetSecondUnitList().Append(a->Unit());
    // The results are joined into one string for each table, so a single comparison covers them
    // all and a mismatch shows its position. The second table asks twelve questions with operator
    // 2, then six with operator 3.
    runner_.Run("p = {}\n"
                "for _, n in ipairs({0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 15, 16, 19, 99}) do\n"
                "  p[#p + 1] = SC_UNIT_PARAM_GET(" + Key(kPilotA) + ", n)\n"
                "end\n"
                "P = table.concat(p, ' ')\n"
                "c = {}\n"
                "for _, q in ipairs({{0, 2, 1234}, {1, 2, 56}, {3, 2, 30}, {4, 2, 5}, {5, 2, 7}, {7, 2, 2}, {8, 2, 120},"
                " {9, 2, 1}, {10, 2, 12}, {15, 2, 30}, {16, 2, 120}, {19, 2, 1},"
                " {0, 3, 800}, {3, 3, 10}, {5, 3, 1}, {8, 3, 100}, {10, 3, 3}, {9, 3, 0}}) do\n"
                "  c[#c + 1] = SC_STABLE_GET_CORRESPOND_PLAYER_NUM(q[1], q[2], q[3])\n"
                "end\n"
                "C = table.concat(c, ' ')\n"
                "none = SC_STABLE_GET_CORRESPOND_PLAYER_NUM(18, 3, 0)");
    GetSecondUnitList().Remove(a->Unit());
    for (int i = 0; i < 2; ++i) rows[i]->value76 = saved76[i];
    // Parameters 15 and 16 give the same 30 and 120 as parameters 3 and 8, and the unknown
    // parameter 99 gives -1.
    EXPECT_EQ(Text("P"), "1234 56 0 30 5 7 2 120 1 12 30 120 1 -1");
    EXPECT_EQ(Text("C"), "1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2") << "equal to the first squad's: one; at least the "
                                                                     "second's: both";
    // "At least 0" would let any value through, so the 0 comes from the selection and not from the
    // comparison.
    EXPECT_EQ(runner_.Global("none"), 0) << "parameter 18 selects no unit";
}

// The parameters' selection masks told apart: three player units that each of the three masks treats differently.
// Unit b flies a pair's second form that is not the pair's present form (the mask of parameters 0, 1, 2 and 17
// drops it); unit c's pilot has no first stat, a non-combat pilot (the mask of parameters 4 to 7, 9, 19 and 20 drops
// it); the mask of parameters 3, 8, 10, 15 and 16 keeps all three. Every value passes "at least 0", so each count is
// the number of units its mask keeps.
TEST_F(WorkCommandsTest, EachParametersSelectionMaskKeepsItsOwnUnits) {
    constexpr int32_t kPairSecondForm = 0x03800104;
    TagDun* a = Squad(kPilotA, 1, 2, 2);
    TagDun* b = Squad(kPilotB, 2, 3, 3, kPairSecondForm);
    TagDun* c = Squad(kPilotC, 3, 4, 4, contentkit::kDemoRaiderRobotId);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    struct SavedRows {
        RobotDefinition* robot;
        PilotDefinition* pilot;
        RobotDefinition robotRow;
        PilotDefinition pilotRow;
    };
    // Whole rows are copied before the edits to that unit. The restore relies on each squad having
    // a robot row and a pilot row of its own: a shared row would be saved a second time already
    // edited, and that copy would be written back last.
    std::vector<SavedRows> saved;
    for (TagDun* squad : {a, b, c}) {
        Coordinator* unit = squad->Unit();
        saved.push_back({unit->robot->definition, unit->pilot->definition, *unit->robot->definition,
                         *unit->pilot->definition});
        unit->robot->definition->value76 = 1;                 // a player's robot
        // The 64-bit operand is needed, because shifting a plain int by 36 is undefined.
        unit->robot->definition->flags |= uint64_t{1} << 36;  // a fixed robot
        unit->pilot->definition->flags |= 0x80000;            // a fixed pilot
        unit->pilot->definition->baseStats[0] = 1;
    }
    // This must follow the loop, which gives every pilot a first stat of 1.
    c->Unit()->pilot->definition->baseStats[0] = 0;
    // The parameters are listed by mask and not by number: four of the first mask, five of the one
    // that keeps everyone, then six of the last. The expected string falls into the same three
    // runs.
    runner_.Run("c = {}\n"
                "for _, n in ipairs({0, 1, 2, 17, 3, 8, 10, 15, 16, 4, 5, 6, 7, 9, 19}) do\n"
                "  c[#c + 1] = SC_STABLE_GET_CORRESPOND_PLAYER_NUM(n, 3, 0)\n"
                "end\n"
                "C = table.concat(c, ' ')");
    // The rows are put back before the expectation, so a failed comparison cannot leave them
    // edited for later tests.
    for (const SavedRows& row : saved) {
        *row.robot = row.robotRow;
        *row.pilot = row.pilotRow;
    }
    EXPECT_EQ(Text("C"), "2 2 2 2 3 3 3 3 3 2 2 2 2 2 2") << "parameters 0, 1, 2, 17: a and c; 3, 8, 10, 15, 16: "
                                                               "all three; 4, 5, 6, 7, 9, 19: a and b";
}

}  // namespace

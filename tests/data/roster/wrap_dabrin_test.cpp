// The roster wrapper: its notification table and invokers, the script path map, and the service wrappers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/roster/change_record.h"
#include "data/roster/roster_services.h"
#include "data/roster/wrap_dabrin.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "rules/roster/unit_change_requests.h"
#include "contentkit/lua_chunk_pack_writer.h"
#include "data/lua/lua_misc.h"
#include "data/providers/preloaded_scripts.h"
#include "support/data_folder.h"

#include <lua.hpp>

namespace {

using vela::mt::ChangeRecord;
using vela::mt::Coordinator;
using vela::mt::Invoker;
using vela::mt::WrapDabrin;

// Drives the roster wrapper from its notification table out to the services around it. A
// notification index leads to an entry, the entry names an invoker and a slot, and the invoker
// passes the record plus the targets set on the wrapper to that slot's operation. Recording stubs
// put in the slots leave what they received in one global, which the tests compare by address. The
// wrapper is a shared instance, so the fixture destroys it after each test. The script, grid and
// name tests also use state outside the wrapper, and they set it up before the calls that read it.
struct Call {
    int32_t calls = 0;
    const ChangeRecord* record = nullptr;
    Coordinator* a = nullptr;
    Coordinator* b = nullptr;
    CoordinatorListMng* list = nullptr;
};
// The slots take plain function pointers, which cannot carry state of their own, so the stubs
// report through this global. It holds addresses of a test's locals and is reset before each
// notification.
Call g_call;

// The stubs replace the whole record and carry over only the count. Fields that do not belong to
// the invoker therefore read null, and a second call would show as 2.
bool OnUnit(const ChangeRecord& r, Coordinator* unit) {
    g_call = Call{g_call.calls + 1, &r, unit, nullptr, nullptr};
    return true;
}
bool OnList(const ChangeRecord& r, CoordinatorListMng* list) {
    g_call = Call{g_call.calls + 1, &r, nullptr, nullptr, list};
    return true;
}
bool OnPair(const ChangeRecord& r, Coordinator* first, Coordinator* second) {
    g_call = Call{g_call.calls + 1, &r, first, second, nullptr};
    return true;
}
bool OnRecord(const ChangeRecord& r) {
    g_call = Call{g_call.calls + 1, &r, nullptr, nullptr, nullptr};
    return true;
}

class WrapDabrinTest : public ::testing::Test {
protected:
    // Without this, replaced slots and pointers to one test's local units would still be in the
    // instance when the next test asks for it.
    void TearDown() override { WrapDabrin::DestroyInstance(); }
};

TEST_F(WrapDabrinTest, TableEntriesHoldTheirOperations) {
    WrapDabrin* wrap = WrapDabrin::Instance();
    const struct {
        Invoker invoker;
        vela::mt::OperationSlot slot;
    } expected[] = {
        {Invoker::U, {JoinUnitRequest, nullptr, nullptr, nullptr}},
        {Invoker::L, {nullptr, UpgradeRobotRequest, nullptr, nullptr}},
        {Invoker::L, {nullptr, GrantToListRequest, nullptr, nullptr}},
        {Invoker::L, {nullptr, RefreshListRequest, nullptr, nullptr}},
        {Invoker::P, {nullptr, nullptr, TransferUnitRequest, nullptr}},
        {Invoker::U, {ReleaseRobotRequest, nullptr, nullptr, nullptr}},
        {Invoker::U, {RefreshLinkedRequest, nullptr, nullptr, nullptr}},
        {Invoker::P, {nullptr, nullptr, MovePilotRequest, nullptr}},
        {Invoker::L, {nullptr, MarkRobotRequest, nullptr, nullptr}},
        {Invoker::R, {nullptr, nullptr, nullptr, AddPartsRequest}},
        {Invoker::U, {CleanRobotRequest, nullptr, nullptr, nullptr}},
        {Invoker::L, {nullptr, RefreshListRequest, nullptr, nullptr}},
        {Invoker::L, {nullptr, RefreshListRequest, nullptr, nullptr}},
    };
    // The expected rows are in notification order, so the loop index serves both as the
    // notification number and as the row.
    for (int32_t i = 0; i < vela::mt::kNotifyEntryCount; ++i) {
        const vela::mt::NotifyEntry& entry = vela::mt::GetNotifyEntry(i);
        EXPECT_EQ(entry.invoker, expected[i].invoker) << i;
        // The entry holds a slot number, so the operation is reached in two steps. All four
        // members are compared, which also catches an operation placed under the wrong kind.
        const vela::mt::OperationSlot& slot = wrap->GetSlot(entry.slot);
        EXPECT_EQ(slot.unit, expected[i].slot.unit) << i;
        EXPECT_EQ(slot.list, expected[i].slot.list) << i;
        EXPECT_EQ(slot.pair, expected[i].slot.pair) << i;
        EXPECT_EQ(slot.record, expected[i].slot.record) << i;
    }
    // The fourteenth slot has no entry.
    EXPECT_EQ(wrap->GetSlot(13).list, &RefreshListRequest);
}

TEST_F(WrapDabrinTest, EachInvokerHandsOverItsFields) {
    WrapDabrin* wrap = WrapDabrin::Instance();
    Coordinator unit, first, second;
    CoordinatorListMng list;
    for (int32_t i = 0; i < vela::mt::kNotifyEntryCount; ++i) {
        const vela::mt::NotifyEntry& entry = vela::mt::GetNotifyEntry(i);
        // All four members get a stub, so whichever one the invoker picks can be called, and the
        // recorded fields then tell which it was.
        wrap->ReplaceSlot(entry.slot, {OnUnit, OnList, OnPair, OnRecord});
        // Every kind of target is set in each round, each a different object. An invoker that
        // reached for the wrong field would hand over a wrong address rather than null.
        wrap->SetUnit(&unit);
        wrap->SetUnits(&first, &second);
        wrap->SetList(&list);
        ChangeRecord record;
        g_call = Call{};
        ASSERT_TRUE(wrap->Notify(i, record)) << i;
        EXPECT_EQ(g_call.calls, 1) << i;
        EXPECT_EQ(g_call.record, &record) << i;
        // The wrapper's context keeps the address of the caller's record, so it is compared while
        // that record is still in scope.
        EXPECT_EQ(wrap->Context().record, &record) << i;
        switch (entry.invoker) {
            case Invoker::U: EXPECT_EQ(g_call.a, &unit) << i; break;
            case Invoker::L: EXPECT_EQ(g_call.list, &list) << i; break;
            case Invoker::P:
                EXPECT_EQ(g_call.a, &first) << i;
                EXPECT_EQ(g_call.b, &second) << i;
                break;
            // A record operation gets no unit, even though units are set on the wrapper.
            case Invoker::R: EXPECT_EQ(g_call.a, nullptr) << i; break;
        }
    }
    // Slot 13 exists but has no notification entry, so its number is refused in the same way as a
    // negative one.
    EXPECT_FALSE(wrap->Notify(13, ChangeRecord{}));
    EXPECT_FALSE(wrap->Notify(-1, ChangeRecord{}));
}

TEST_F(WrapDabrinTest, PackedScriptsByPath) {
    // Each chunk of the pack records its own index, so the run shows which chunk a path reached.
    std::array<std::string, 9> sources;
    // Produces "RAN = 0" to "RAN = 8", one source for each chunk in the pack.
    for (int i = 0; i < 9; ++i) sources[i] = "RAN = " + std::to_string(i);
    testsupport::DataFolder folder;
    std::string error;
    ASSERT_TRUE(contentkit::BuildLuaChunkPack(sources).WriteFile(folder.Path() + "/" + contentkit::kLuaChunkPackFile,
                                                                 error))
        << error;
    // The pack has to be in the data folder before this call, which makes its chunks available to
    // the path lookups below.
    PreloadLuaChunks();

    WrapDabrin* wrap = WrapDabrin::Instance();
    vela::mt::LuaMisc owner;
    lua_State* state = owner.NewState();
    const struct {
        const char* path;
        int32_t source;
    } cases[] = {
        {"/CommonData/MtData/lua_pool/ai_configuration.lua", 2},
        {"/CommonData/MtData/lua_pool/Rask1_Utility.lua", 8},
        {"/CommonData/MtData/lua_pool/rask1_AI_SrcDataForDebug.lua", 5},  // the data layer's own spelling
        {"/CommonData/TeskData/Script/stage_require.lua", 1},             // found through the pack's paths
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap->RunPackedScript(state, c.path), LUA_OK) << c.path;
        lua_getglobal(state, "RAN");
        // Each run overwrites RAN, so the value belongs to the chunk that has just run.
        EXPECT_EQ(lua_tointeger(state, -1), c.source) << c.path;
        // lua_getglobal left the value on the stack; clearing it lets the next case start from an
        // empty one.
        lua_settop(state, 0);
    }
    // An unknown path and a null path both answer 3, so neither can be taken for a successful run.
    EXPECT_EQ(wrap->RunPackedScript(state, "/CommonData/MtData/lua_pool/unknown.lua"), 3);
    EXPECT_EQ(wrap->RunPackedScript(state, nullptr), 3);
    ReleasePreloadedChunks();
    EXPECT_NE(wrap->RunPackedScript(state, cases[0].path), LUA_OK);  // nothing preloaded: the file is read instead
}

TEST_F(WrapDabrinTest, WeaponRangeByManhattanDistance) {
    WeaponRecord weapon{};
    uint16_t gauge = 0;
    WeaponTable table{};
    // Slot 3 is used so that the index matters: the same call with slot 4 finds nothing. The gauge
    // may be 0, but its pointer has to be set.
    table.weapons[3] = &weapon;
    table.gauges[3] = &gauge;
    RobotDefinition definition{};
    // The robot has no data record; the range test works from the table and the two cells.
    RobotObject robot{&definition, nullptr, &table};
    RobotGroupRecord unitRecord{};
    RobotGroupRecord targetRecord{};
    unitRecord.cellX = 2;
    unitRecord.cellY = 3;
    targetRecord.cellX = 5;
    targetRecord.cellY = 1;
    Coordinator unit;
    unit.robot = &robot;
    unit.SetGroupRecord(&unitRecord);
    Coordinator target;
    target.SetGroupRecord(&targetRecord);
    // The cells (2, 3) and (5, 1) are 3 + 2 = 5 apart. Both limits are inclusive: 1 to 5 and 5 to
    // 5 reach the target, while 1 to 4 stops short and 6 to 9 starts beyond it.
    const struct {
        uint8_t min, max;
        bool inRange;
    } cases[] = {{1, 5, true}, {1, 4, false}, {5, 5, true}, {6, 9, false}};
    for (const auto& c : cases) {
        weapon.minRange = c.min;
        weapon.maxRange = c.max;
        EXPECT_EQ(vela::mt::IsTargetInWeaponRange(&unit, &target, 3), c.inRange) << int(c.min) << "-" << int(c.max);
    }
    EXPECT_FALSE(vela::mt::IsTargetInWeaponRange(&unit, &target, 4));  // empty slot
    EXPECT_FALSE(vela::mt::IsTargetInWeaponRange(&unit, nullptr, 3));
}

TEST_F(WrapDabrinTest, GridShapeTargetsAndTexts) {
    int16_t value = 0;
    // The cell grid has the map's cells: none without a map, so nothing is set.
    ResetMapPhaseContext();
    vela::mt::FillGridSet();
    EXPECT_FALSE(vela::mt::GetGridValue(0, 0, value));
    // With 32 cells a side the valid indexes are 0 to 31, so column 32 is refused and (31, 31) is
    // the last cell.
    ResetMapCellGrid(32, 32);
    vela::mt::FillGridSet();
    EXPECT_FALSE(vela::mt::GetGridValue(32, 0, value));
    EXPECT_TRUE(vela::mt::GetGridValue(31, 31, value));
    vela::mt::FillGridUnset();
    // The cell lies inside the map, so false here means that it holds no value.
    EXPECT_FALSE(vela::mt::GetGridValue(0, 0, value));
    ResetMapPhaseContext();

    Coordinator unit;
    // The codes are looked up rather than computed: 1 gives 0 and 6 gives 13, yet 17 gives 15,
    // less than the 16 for index 16. Indexes outside 1 to 17 give -1.
    const struct {
        int32_t index, code;
    } codes[] = {{0, -1}, {1, 0}, {6, 13}, {16, 16}, {17, 15}, {18, -1}, {-1, -1}};
    for (const auto& c : codes) EXPECT_EQ(vela::mt::MakeShapeTarget(&unit, c.index).code, c.code) << c.index;
    EXPECT_EQ(vela::mt::MakeShapeTarget(&unit, 6).unit, &unit);

    // Null stays null and is not turned into an empty text.
    EXPECT_EQ(vela::mt::ToFullWidthText(nullptr), nullptr);
    EXPECT_STREQ(vela::mt::ToFullWidthText(""), "");
    EXPECT_STREQ(vela::mt::ToFullWidthText("A1"), "Ａ１");
    EXPECT_EQ(vela::mt::GetCodeForRecordByte(0), 10);
    EXPECT_EQ(vela::mt::GetCodeForRecordByte(1), 11);
    EXPECT_EQ(vela::mt::GetCodeForRecordByte(7), 12);

    vela::mt::IntArray a = vela::mt::AllocateIntArray(3);
    vela::mt::IntArray b = vela::mt::AllocateIntArray(2);
    a.values[0] = 5;
    b.values[0] = 2;
    const vela::mt::IntArray d = vela::mt::DifferenceOfIntArrays(a, b);
    // The result has the shorter length: 3 and 2 values give 2. They are 5 - 2 = 3 and 0 - 0 = 0,
    // the second pair being left as allocated.
    ASSERT_EQ(d.count, 2);
    EXPECT_EQ(d.values[0], 3);
    EXPECT_EQ(d.values[1], 0);
    vela::mt::ReleaseIntArray(a);
    // Releasing also resets the caller's own count.
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(vela::mt::AllocateIntArray(0).count, 0);
}

TEST_F(WrapDabrinTest, ProtagonistNamesFromTheProgressRecord) {
    ProtagonistNameRecord& record = GetGameProgress().protagonists[1];
    // The record belongs to the game's shared progress, so a copy is kept and put back at the end
    // for the tests that follow.
    const ProtagonistNameRecord saved = record;
    record.flag = 1;
    std::memset(record.name, 'a', sizeof record.name);  // no terminator: cut to the buffer
    std::strcpy(record.secondText, "second");
    record.thirdText[0] = '\0';
    const vela::mt::ProtagonistNames names = vela::mt::LoadProtagonistNames(1);
    EXPECT_EQ(names.flag, 1);
    // The source has no end mark, so the length of 80 shows that the loader limits the copy and
    // terminates it itself.
    EXPECT_EQ(std::strlen(names.name), 80u);
    EXPECT_STREQ(names.secondText, "second");
    EXPECT_STREQ(names.thirdText, "");
    EXPECT_TRUE(vela::mt::IsProtagonistRecordActive(1));
    EXPECT_FALSE(vela::mt::IsProtagonistRecordActive(2));
    record = saved;
}

}  // namespace

// Think records loaded from the Lua files of a data folder: the use-mode tables, the platoon tables of the stage's
// AI script, the behaviour-file name and the failures.
#include "app/progress/game_progress.h"
#include "contentkit/lua_pool_content.h"
#include "data/ai/ai_by_lua.h"
#include "data/ai/ai_data.h"
#include "data/lua/lua_misc.h"
#include "support/data_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using rask::mt::AI_ByLua;
using rask::mt::AI_Data;
using rask::mt::AiThinkData;

// A think table of `count` values whose first value is `first` and the others count on from it.
std::string ThinkTable(int first, int count) {
    // The first value stands outside the loop: ThinkTable(100, 3) gives { 100, 101, 102 }, and a
    // count of 0 would still give one value.
    std::string table = "{ " + std::to_string(first);
    for (int i = 1; i < count; ++i) table += ", " + std::to_string(first + i);
    return table + " }";
}

// Builds the runtime script with the two switches a test wants. The tables start a hundred apart,
// so a record's first value tells which table it came from; the flag and not-exist modes are off,
// so 200 and 400 must not turn up. In the arrived table substr(1) drops the brace of
// ThinkTable(504, 25), so its 25 numbers continue the list after 500 and three labels, 29 values
// in all. The platoon function counts its calls before it raises the error for platoon 13.
std::string RuntimeDataSet(bool useLua, bool buildData) {
    return std::string("UseThinkDataForLua = ") + (useLua ? "true" : "false") + "\n" +
           "Call_BuildData_Func = " + (buildData ? "true" : "false") + "\n" +
           "UseDefault = true\nUseFlag = false\nUseThruTurn = true\nUseNotExist = false\nUseArrived = true\n"
           "UseVirtualTimer = false\n"
           "default_only = " + ThinkTable(100, 26) + "\n" +
           "flag_only = " + ThinkTable(200, 26) + "\n" +
           "thru_turn_only = " + ThinkTable(300, 26) + "\n" +
           "not_exist_only = " + ThinkTable(400, 26) + "\n" +
           "arrived_only = { 500, '1 near', '2 far', '0x3 wide'," + ThinkTable(504, 25).substr(1) + "\n" +
           "platoon_calls = 0\n"
           "function found_matched_platoon_data(data, think_id)\n"
           "  platoon_calls = platoon_calls + 1\n"
           "  if think_id == 13 then error('no platoon 13') end\n"
           "  return data[think_id]\n"
           "end\n";
}

// The stage's AI script: platoon 7 names six think tables, platoon 3 one.
const char* const kStageScript =
    "stage_calls = 0\n"
    "function GetAiDataFromLuaFile()\n"
    "  stage_calls = stage_calls + 1\n"
    "  return { [7] = { 'think_a', 'think_b', 'think_c', 'think_d', 'think_e', 'think_f' },\n"
    "           [3] = { 'think_b' }, [4] = {}, [5] = 'not a list' }\n"
    "end\n";

// Gives each test its own data folder with a runtime script, two configuration scripts and a stage
// script. The loader, the AI data and the scenario key are shared by the whole process, so they
// are reset after each test.
class AiByLuaTest : public testing::Test {
protected:
    void SetUp() override {
        // Lua data on and platoon building off: Load takes the use-mode tables until a test writes
        // this script again.
        WriteRuntimeSet(true, false);
        Write("CommonData/MtData/lua_pool/ai_configuration.lua",
              "function make_ai_behavior_file_name(key)\n"
              "  if key == '' then error('no key') end\n"
              "  return 'ai_' .. key .. '.lua'\n"
              "end\n");
        // The backslashes are escaped once for C++ and once for Lua, so the Lua string ends up
        // with single ones.
        Write("CommonData/MtData/lua_pool/mt_configuration.lua",
              "PathOf_AI_Lua_Pool = 'CommonData\\\\MtData\\\\lua_pool'\n"
              "function expand_path(base, pool) return base .. pool end\n");
        std::string tables = kStageScript;
        const char* names[] = {"think_a", "think_b", "think_c", "think_d", "think_e", "think_f"};
        // think_a starts at 10, think_b at 20 and so on up to think_f at 60, so the first values
        // show which names were loaded and in what order.
        for (int i = 0; i < 6; ++i) tables += std::string(names[i]) + " = " + ThinkTable(10 * (i + 1), 26) + "\n";
        Write("stage_ai.lua", tables);
        // Seven characters and the zero fill the eight bytes that TearDown clears.
        std::memcpy(GetGameProgress().currentScenario, "stage01\0", 8);
    }
    void TearDown() override {
        // Records and Lua globals left in these instances would otherwise reach the next test.
        AI_ByLua::DestroyInstance();
        AI_Data::DestroyInstance();
        std::memset(GetGameProgress().currentScenario, 0, 8);
    }
    void Write(const std::string& relative, const std::string& text) {
        // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller
        // goes on.
        ASSERT_TRUE(folder_.Dir().WriteFile(relative, text));
    }
    void WriteRuntimeSet(bool useLua, bool buildData) {
        Write("CommonData/MtData/lua_pool/rask1_AI_RuntimeDataSet.lua", RuntimeDataSet(useLua, buildData));
    }
    // Loads the stage script into the AI's state, as the event layer does at stage set-up.
    lua_State* StageState() {
        // Load calls into this same state, so the stage function and the think tables must be
        // defined here before a platoon is loaded.
        lua_State* state = AI_Data::GetLuaState();
        EXPECT_EQ(vela::mt::LuaMisc::RunFile(state, "/stage_ai.lua"), LUA_OK);
        return state;
    }
    int Counter(lua_State* state, const char* name) {
        // A global that was never set also reads as 0. The pop keeps the stack height as it was,
        // which the tests compare.
        lua_getglobal(state, name);
        const int value = static_cast<int>(lua_tointeger(state, -1));
        lua_pop(state, 1);
        return value;
    }
    // The first values of the loaded records, in hand-over order.
    std::vector<uint32_t> LoadedFirsts() {
        std::vector<uint32_t> firsts;
        AiThinkData* const* list = AI_ByLua::Instance()->GetThinkRecordList();
        // The list ends with a null entry; a null list gives an empty result as well.
        for (int i = 0; list != nullptr && list[i] != nullptr; ++i) firsts.push_back(list[i]->first);
        return firsts;
    }

    testsupport::DataFolder folder_;
};

TEST_F(AiByLuaTest, UseModeTablesLoadInPositionOrderAndLuaOffKeepsThem) {
    AI_ByLua* loader = AI_ByLua::Instance();
    EXPECT_EQ(loader->GetThinkRecordList(), nullptr);
    ASSERT_TRUE(loader->Load(7));
    EXPECT_EQ(LoadedFirsts(), (std::vector<uint32_t>{100, 300, 500}));
    // The hand-over list closes the gaps of the modes that are off, but Record keeps each mode's
    // position: 2 is through-turn, 4 is arrived. The table's 300 went to `first`, so values[0] is
    // 301.
    EXPECT_EQ(loader->Record(2).values[0], 301u);
    // The arrived table has 29 values: its labels, and its numbers from value 4.
    EXPECT_STREQ(loader->Record(4).Label(0), " near");
    // The number at the head of a label is cut off, hex as well as decimal, and the space after it
    // stays: '0x3 wide' becomes " wide".
    EXPECT_STREQ(loader->Record(4).Label(2), " wide");
    EXPECT_EQ(loader->Record(4).values[0], 504u);
    EXPECT_EQ(loader->Record(0).Label(0), nullptr);

    // Load reads the script again on each call, so the new switch takes effect at once; it reports
    // false but leaves the earlier records in place.
    WriteRuntimeSet(false, false);
    EXPECT_FALSE(loader->Load(7));
    EXPECT_EQ(LoadedFirsts(), (std::vector<uint32_t>{100, 300, 500}));
}

TEST_F(AiByLuaTest, APlatoonOfSixNamesFillsFiveRecords) {
    // With platoon building on, the same Load(7) takes the stage's list for platoon 7 instead of
    // the use-mode tables.
    WriteRuntimeSet(true, true);
    lua_State* state = StageState();
    const int top = lua_gettop(state);
    AI_ByLua* loader = AI_ByLua::Instance();
    ASSERT_TRUE(loader->Load(7));
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_EQ(LoadedFirsts(), (std::vector<uint32_t>{10, 20, 30, 40, 50}));
    // Only five names become records, so think_f with its 60 is left out and index 5 holds the
    // null that ends the list.
    EXPECT_EQ(loader->GetThinkRecordList()[5], nullptr);

    // The new platoon replaces the five earlier records: only think_b's 20 remains.
    ASSERT_TRUE(loader->GetAiDataFromLuaFile(3, state));
    EXPECT_EQ(LoadedFirsts(), (std::vector<uint32_t>{20}));
    // An empty platoon list loads nothing and still succeeds; a value that is not a list fails.
    EXPECT_TRUE(loader->GetAiDataFromLuaFile(4, state));
    EXPECT_EQ(loader->GetThinkRecordList(), nullptr);
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(5, state));
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(6, state));  // no platoon: nil
    EXPECT_EQ(lua_gettop(state), top);
}

TEST_F(AiByLuaTest, FailuresBeforeAndDuringTheLuaCalls) {
    lua_State* state = StageState();
    const int top = lua_gettop(state);
    AI_ByLua* loader = AI_ByLua::Instance();

    // A negative platoon or a null state is refused before any Lua runs, which the stage counter
    // at 0 shows.
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(-1, state));
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(7, nullptr));
    EXPECT_EQ(Counter(state, "stage_calls"), 0);

    testsupport::CaptureLog();
    // Here the stage function succeeds and the platoon function raises the error, so the log must
    // name the second one and carry its message.
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(13, state));
    std::string log = testsupport::TakeCapturedLog();
    EXPECT_NE(log.find("'found_matched_platoon_data' 関数呼び出し失敗\nerror : "), std::string::npos) << log;
    EXPECT_NE(log.find("no platoon 13\n"), std::string::npos) << log;
    EXPECT_EQ(Counter(state, "platoon_calls"), 1);

    // Redefining the global in the same state moves the failure to the first of the two calls.
    ASSERT_EQ(luaL_dostring(state, "function GetAiDataFromLuaFile() error('broken stage data') end"), 0);
    testsupport::CaptureLog();
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(7, state));
    log = testsupport::TakeCapturedLog();
    // rfind from position 0 can match only at the very start, so nothing may be logged ahead of
    // this message.
    EXPECT_EQ(log.rfind("GetAiDataFromLuaFile() 関数呼び出し失敗\nerror : ", 0), 0u) << log;
    EXPECT_NE(log.find("broken stage data\n"), std::string::npos) << log;
    EXPECT_EQ(lua_gettop(state), top);

    // Without a scenario key the behaviour-file name cannot be made, and nothing of the stage runs.
    std::memset(GetGameProgress().currentScenario, 0, 8);
    // The counter goes back to 0, and platoon 7 now names think_c alone, whose first value is 30.
    ASSERT_EQ(luaL_dostring(state, "stage_calls = 0 function GetAiDataFromLuaFile()\n"
                                   "  stage_calls = stage_calls + 1 return { [7] = { 'think_c' } }\n"
                                   "end"), 0);
    EXPECT_FALSE(loader->GetAiDataFromLuaFile(7, state));
    EXPECT_EQ(Counter(state, "stage_calls"), 0);
    // SetUp left platoon building off; it is turned on here so that Load needs the stage function
    // and fails without a scenario key.
    WriteRuntimeSet(true, true);
    EXPECT_FALSE(loader->Load(7));
    // The fixed key stands in for the scenario's and holds for this call only. The single stage
    // call counted below also proves that the failed Load before it never got that far.
    EXPECT_TRUE(loader->LoadWithFixedKey(7));
    EXPECT_FALSE(loader->IsFixedKey());
    EXPECT_EQ(Counter(state, "stage_calls"), 1);
    EXPECT_EQ(LoadedFirsts(), (std::vector<uint32_t>{30}));
    EXPECT_EQ(lua_gettop(state), top);
}

TEST_F(AiByLuaTest, TheBehaviourFileNameComesFromTheConfigurationFiles) {
    AI_ByLua* loader = AI_ByLua::Instance();
    char name[512];
    ASSERT_TRUE(loader->MakeAiBehaviourFileName(name, sizeof name));
    EXPECT_STREQ(name, ".\\CommonData\\MtData\\lua_pool\\ai_stage01.lua");
    // The full name has 43 characters, so 20 bytes cannot hold it; the buffer comes back empty,
    // not with a shortened path.
    char small[20];
    EXPECT_FALSE(loader->MakeAiBehaviourFileName(small, sizeof small));
    EXPECT_STREQ(small, "");

    Write("CommonData/MtData/lua_pool/mt_configuration.lua", "PathOf_AI_Lua_Pool = ''\n");
    EXPECT_FALSE(loader->MakeAiBehaviourFileName(name, sizeof name));
    Write("CommonData/MtData/lua_pool/ai_configuration.lua", "x = ");
    EXPECT_FALSE(loader->MakeAiBehaviourFileName(name, sizeof name));
}

TEST_F(AiByLuaTest, AMissingRuntimeDataSetLoadsNothing) {
    // The script is present but does not compile. It replaces the good one from SetUp, so neither
    // Load nor ReadUseModeTables gets any tables.
    ASSERT_TRUE(folder_.Dir().WriteFile("CommonData/MtData/lua_pool/rask1_AI_RuntimeDataSet.lua", "x = = 1"));
    AI_ByLua* loader = AI_ByLua::Instance();
    EXPECT_FALSE(loader->Load(7));
    EXPECT_FALSE(loader->ReadUseModeTables());
    EXPECT_EQ(loader->GetThinkRecordList(), nullptr);
}

}  // namespace

namespace {

TEST(DemoLuaPoolTest, TheDemoSetGivesEveryComputerUnitTheDefaultTable) {
    testsupport::DataFolder folder;
    // Without the variable the demo content is looked up relative to the working directory, so the
    // test must then run from the source root.
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    const std::string sourceDir = source != nullptr ? std::string(source) + "/content/demo" : "content/demo";
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoLuaPool({sourceDir, folder.Dir().Path()}, error)) << error;
    // This key uses all eight bytes and leaves no terminator; the file name checked below shows
    // that it is still read to exactly eight characters.
    std::memcpy(GetGameProgress().currentScenario, "demo0001", 8);

    AI_ByLua* loader = AI_ByLua::Instance();
    char name[512];
    EXPECT_TRUE(loader->MakeAiBehaviourFileName(name, sizeof name));
    EXPECT_STREQ(name, ".\\CommonData\\MtData\\lua_pool\\ai_behavior_demo0001.lua");
    // Lua think data is on, with the default table only: the record that waits one turn, then advances on the
    // nearest hostile squad.
    ASSERT_TRUE(loader->Load(1));
    AiThinkData* const* list = loader->GetThinkRecordList();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0]->Label(0), "wait");
    EXPECT_STREQ(list[0]->Label(2), "attack");
    EXPECT_EQ(list[0]->Flags(), 135u);
    EXPECT_EQ(list[0]->FixedTargetId(), -1);
    EXPECT_EQ(list[0]->OrderKind(), -1);
    EXPECT_EQ(list[0]->SwitchFlag(), 28672);
    EXPECT_EQ(list[0]->Byte(AiThinkData::kTurnGate), 2);
    EXPECT_EQ(list[0]->Byte(AiThinkData::kMapWeaponMinHostile), 3);
    EXPECT_EQ(list[0]->Byte(AiThinkData::kResponseMode), 1);
    // The null straight after the first record proves that no other mode's table was loaded.
    EXPECT_EQ(list[1], nullptr);

    // This test has no fixture, so it resets the shared loader and scenario key itself.
    AI_ByLua::DestroyInstance();
    std::memset(GetGameProgress().currentScenario, 0, 8);
}

}  // namespace

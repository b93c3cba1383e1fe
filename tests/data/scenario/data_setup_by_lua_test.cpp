// The Lua set-up of scenario event data with real chunks: the stage-package stand-in runs the chunk source in the
// object's state, and the utility file is the demo set's, read from a data folder.
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/providers/script_engines.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"
#include "support/data_folder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vela::mt::DataSetupByLuaCsFile;
using vela::mt::ScriptCommandRecord;

std::string DemoUtilityFile() {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/content/demo/lua_pool/Rask1_Utility.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets of message commands (kind 0) of the given sizes, numbered from 1, each ended by kind 126.
std::string MessageSets(const std::vector<int>& sizes) {
    std::string lua = "local data = {}\n";
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        lua += "data[" + std::to_string(s + 1) + "] = {}\n";
        lua += "for i = 1, " + std::to_string(sizes[s]) + " do data[" + std::to_string(s + 1) + "][i] = {0} end\n";
        lua += "table.insert(data[" + std::to_string(s + 1) + "], {126})\n";
    }
    return lua + "function GetScenarioDataFromLuaFile() return data end\n";
}

class DataSetupByLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Dir().WriteFile("CommonData/MtData/lua_pool/Rask1_Utility.lua", DemoUtilityFile()));
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        DataSetupByLuaCsFile::DestroyInstance();
        rask::mt::DestroyScenarioExecutor();
        DestroyStagePackages();
    }
    // A fresh object with `chunk` loaded from the package's "sdemo" (a stage archive written for it).
    DataSetupByLuaCsFile* Load(const std::string& chunk) {
        DataSetupByLuaCsFile::DestroyInstance();
        DestroyStagePackages();
        EXPECT_TRUE(testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("st01", {{"sdemo", chunk}})}));
        DataSetupByLuaCsFile* setup = DataSetupByLuaCsFile::Instance();
        setup->LoadChunk("st01", "sdemo");
        EXPECT_TRUE(testsupport::PumpStagePackages());
        return setup;
    }
    static int Top() { return lua_gettop(DataSetupByLuaCsFile::Instance()->GetLuaState()); }

    testsupport::DataFolder folder_;
};

TEST_F(DataSetupByLuaTest, ReadsTheEightValuesOfEachCommandAndKeepsOneSetPerRun) {
    DataSetupByLuaCsFile* setup = Load(R"(
        local data = {
            { {"0x3", 1, "0x1F", "not 12", "line one", "0x10", {5, 7}, {}},
              {4, -2, "7 ", "", 12, 6, "no table", "no pointer"},
              {126} },
            { {1, 0, 0, 0, "second"}, {20}, {126} },
        }
        function GetScenarioDataFromLuaFile() return data end
    )");
    EXPECT_EQ(setup->GetCommands(), nullptr);
    ASSERT_TRUE(setup->Run("st01", 1, 1));
    const ScriptCommandRecord* first = setup->GetCommands();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0].kind, 3);
    EXPECT_EQ(first[0].value2.number, 1);
    EXPECT_EQ(first[0].value3.number, 0x1F);  // a "0x" string is a number
    EXPECT_STREQ(first[0].value4.text, "not 12");
    EXPECT_STREQ(first[0].text, "line one");
    EXPECT_EQ(first[0].value6, 16);
    ASSERT_NE(first[0].keywords, nullptr);
    EXPECT_EQ(setup->GetKeywordIds(first[0].keywords).size(), 2u);
    EXPECT_EQ(setup->GetKeywordIds(first[0].keywords)[1], 7);
    EXPECT_NE(first[0].table, nullptr);
    EXPECT_EQ(first[1].value2.number, -2);
    EXPECT_STREQ(first[1].value3.text, "7 ");  // does not read whole as a number
    EXPECT_STREQ(first[1].value4.text, "");
    EXPECT_STREQ(first[1].text, "12");
    EXPECT_EQ(first[1].keywords, nullptr);
    EXPECT_EQ(first[1].table, nullptr);
    // Which values are texts is kept: a number is never handed out as a text.
    EXPECT_EQ(vela::mt::CommandValueText(first[0], 2), nullptr);
    EXPECT_EQ(vela::mt::CommandValueText(first[0], 3), nullptr);
    EXPECT_STREQ(vela::mt::CommandValueText(first[0], 4), "not 12");
    EXPECT_STREQ(vela::mt::CommandValueText(first[1], 3), "7 ");
    EXPECT_EQ(vela::mt::CommandValueText(first[1], 5), nullptr);
    EXPECT_EQ(first[2].kind, vela::mt::kScriptCommandEnd);
    EXPECT_EQ(setup->CountMessageCommands(), 2);  // kinds 3 and 4

    ASSERT_TRUE(setup->Run("st01", 2, 1));
    EXPECT_EQ(setup->GetSetCount(), 2);
    const ScriptCommandRecord* second = setup->GetCommands();
    EXPECT_STREQ(second[0].text, "second");
    EXPECT_EQ(second[1].kind, 20);
    EXPECT_EQ(setup->CountMessageCommands(), 3);
    EXPECT_EQ(first[0].value3.number, 0x1F);  // the older set lives on

    // A set that is not there: the matched data is nil, and Run fails without a message.
    testsupport::CaptureLog();
    EXPECT_FALSE(setup->Run("st01", 9, 1));
    EXPECT_EQ(testsupport::TakeCapturedLog(), "");
    EXPECT_EQ(setup->GetSetCount(), 3);
    EXPECT_EQ(setup->GetCommands(), nullptr);
}

TEST_F(DataSetupByLuaTest, TextsSurviveAFullCollectionAfterRun) {
    // Every value table and text is made inside get_event_data and held by nothing else afterwards.
    DataSetupByLuaCsFile* setup = Load(R"(
        function GetScenarioDataFromLuaFile() return {} end
        function found_matched_scenario_data(data, n) return {} end
        function get_event_data(set)
            for i = 1, 50 do
                get_one_event_data(i, {0, 0, "three " .. i .. string.rep("x", 50), 0, "text " .. i .. string.rep("y", 50), 0})
            end
            get_one_event_data(51, {4, 0, 0, 0, 1000 + 51})
            get_one_event_data(52, {126})
        end
    )");
    ASSERT_TRUE(setup->Run("st01", 1, 1));
    lua_State* state = setup->GetLuaState();
    lua_gc(state, LUA_GCCOLLECT, 0);
    luaL_dostring(state, "for i = 1, 2000 do local t = {string.rep('z', i % 97)} end");
    lua_gc(state, LUA_GCCOLLECT, 0);
    const ScriptCommandRecord* commands = setup->GetCommands();
    EXPECT_EQ(std::string(commands[9].value3.text), "three 10" + std::string(50, 'x'));
    EXPECT_EQ(std::string(commands[49].text), "text 50" + std::string(50, 'y'));
    EXPECT_STREQ(commands[50].text, "1051");  // a number given as the text
    EXPECT_EQ(setup->CountMessageCommands(), 51);
}

TEST_F(DataSetupByLuaTest, TrimKeepsTheNewestSetsThatReachTheCount) {
    DataSetupByLuaCsFile* setup = Load(MessageSets({15, 10, 8, 8}));
    for (int set = 1; set <= 3; ++set) ASSERT_TRUE(setup->Run("st01", set, 1));
    EXPECT_EQ(setup->CountMessageCommands(), 33);
    EXPECT_FALSE(setup->Trim(-1));
    EXPECT_FALSE(setup->Trim(33));  // not fewer than the total: nothing changes
    EXPECT_EQ(setup->GetSetCount(), 3);
    EXPECT_TRUE(setup->Trim(12));   // 8 + 10 reaches 12: the oldest goes
    EXPECT_EQ(setup->GetSetCount(), 2);
    EXPECT_EQ(setup->CountMessageCommands(), 18);
    EXPECT_TRUE(setup->Trim(0));
    EXPECT_EQ(setup->GetSetCount(), 0);
    EXPECT_EQ(setup->GetCommands(), nullptr);
    EXPECT_TRUE(setup->Trim(0));  // also with nothing left

    // Other modes than 1 trim to 20 once enough older commands remain: 15 + 10 + 8 before the fourth run, 33 - 8
    // exceeds 20, so the newest sets reaching 20 (8, 8, 10) stay.
    for (int set = 1; set <= 3; ++set) ASSERT_TRUE(setup->Run("st01", set, 2));
    EXPECT_EQ(setup->GetSetCount(), 3);  // before the third run: 25, and 25 - 8 does not exceed 20
    ASSERT_TRUE(setup->Run("st01", 4, 2));
    EXPECT_EQ(setup->GetSetCount(), 3);
    EXPECT_EQ(setup->CountMessageCommands(), 26);
    ASSERT_TRUE(setup->Run("st01", 1, 1));  // mode 1 never trims
    EXPECT_EQ(setup->GetSetCount(), 4);
}

TEST_F(DataSetupByLuaTest, CountsMessageKindsUpToTheEndCommand) {
    std::vector<ScriptCommandRecord> commands(6);
    const int64_t kinds[] = {0, 14, 15, 9, vela::mt::kScriptCommandEnd, 1};
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i].kind = kinds[i];
    EXPECT_EQ(vela::mt::CountMessageCommands(commands.data()), 3);
    EXPECT_EQ(vela::mt::CountMessageCommands(nullptr), 0);

    // A list that Lua did not end gets its end command.
    DataSetupByLuaCsFile* setup = Load(R"(
        function GetScenarioDataFromLuaFile() return {{{1}, {2}}} end
    )");
    ASSERT_TRUE(setup->Run("st01", 1, 1));
    EXPECT_EQ(setup->GetCommands()[2].kind, vela::mt::kScriptCommandEnd);
    EXPECT_EQ(setup->CountMessageCommands(), 2);
}

TEST_F(DataSetupByLuaTest, FailingCallsPrintTwoLinesAndLeaveTheStackAsItWas) {
    DataSetupByLuaCsFile* setup = Load(R"(
        function GetScenarioDataFromLuaFile() return {} end
        function found_matched_scenario_data() return {} end
        function get_event_data() error("no events here") end
    )");
    const int top = Top();
    testsupport::CaptureLog();
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(setup->Run("st01", 1, 1));
    const std::string log = testsupport::TakeCapturedLog();
    EXPECT_EQ(log.substr(0, log.find("error : ")), "\"get_event_data\"() 関数呼び出し失敗\n");
    EXPECT_NE(log.find("no events here\n"), std::string::npos);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(setup->GetSetCount(), 200);  // failed sets stay and count as empty
    EXPECT_EQ(setup->CountMessageCommands(), 0);

    struct Case {
        const char* what;
        const char* chunk;
        const char* printed;
    } cases[] = {
        {"no data function", "", "\"GetScenarioDataFromLuaFile\"() 関数呼び出し失敗\n"},
        {"data is no table", "function GetScenarioDataFromLuaFile() return 5 end", ""},
        {"match fails", "function GetScenarioDataFromLuaFile() return {} end "
                        "function found_matched_scenario_data() error('x') end",
         "\"found_matched_scenario_data\"() 関数呼び出し失敗\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSetupByLuaCsFile* failing = Load(c.chunk);
        const int before = Top();
        testsupport::CaptureLog();
        EXPECT_FALSE(failing->Run("st01", 1, 2));
        const std::string printed = testsupport::TakeCapturedLog();
        EXPECT_EQ(printed.substr(0, printed.find("error : ")), c.printed);
        EXPECT_EQ(Top(), before);
    }
}

TEST_F(DataSetupByLuaTest, KeywordSpansHoldOnlyTheIdsThatWereAdded) {
    DataSetupByLuaCsFile* setup = Load(R"(
        function get_kwid_info(t) return t.claimed, t end
        function get_each_kwid(t) for _, id in ipairs(t) do add_keyword_id(id) end end
        function GetScenarioDataFromLuaFile()
            return {{ {0, 0, 0, 0, "", 0, {claimed = 5, 11, 12}},
                      {0, 0, 0, 0, "", 0, {claimed = 3}},
                      {0, 0, 0, 0, "", 0, {claimed = 1, 13, 14}},
                      {126} }}
        end
    )");
    ASSERT_TRUE(setup->Run("st01", 1, 1));
    const ScriptCommandRecord* commands = setup->GetCommands();
    EXPECT_EQ(commands[0].keywords->count, 2);  // five claimed, two added
    EXPECT_EQ(commands[1].keywords->count, 0);  // none added: an empty span
    EXPECT_EQ(commands[2].keywords->first, 2);
    EXPECT_EQ(commands[2].keywords->count, 1);
    const auto ids = setup->GetKeywordIds(commands[2].keywords);
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), std::vector<int32_t>{13});
    EXPECT_TRUE(setup->GetKeywordIds(nullptr).empty());
}

TEST_F(DataSetupByLuaTest, EventDataOfTheExecutorsPackageOrTheDefault) {
    const ScriptCommandRecord fallback[1] = {{.kind = vela::mt::kScriptCommandEnd}};
    EXPECT_EQ(vela::mt::LoadDemoEventSource(1, fallback), fallback);  // no package current

    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("st07", {{"dlgev", MessageSets({2, 3})}})}));
    ASSERT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"st07", 0, 1, 2}));  // loads "dlgev" of "st07"
    ASSERT_TRUE(testsupport::PumpStagePackages());
    EXPECT_EQ(GetStagePackageEntryState("st07", "dlgev"), kStageEntryReady);
    const ScriptCommandRecord* commands = vela::mt::LoadDialogueEventSource(2, fallback);
    ASSERT_NE(commands, fallback);
    EXPECT_EQ(vela::mt::CountMessageCommands(commands), 3);
    // The started run (the engine builds set 2 again) publishes the newest set's commands for the message layer,
    // the table ended by a null stream.
    rask::mt::ScenarioExecutor* executor = rask::mt::ScenarioExecutor::Instance();
    ASSERT_TRUE(executor->Step({"st07", 0, 1, 2}));
    ASSERT_TRUE(executor->Step({"st07", 0, 1, 2}));
    ASSERT_TRUE(executor->HasStarted());
    const rask::mt::ScriptTableEntry* table = *rask::mt::GetDlgEvScriptData();
    EXPECT_EQ(table[0].stream, DataSetupByLuaCsFile::Instance()->GetCommands());
    EXPECT_EQ(vela::mt::CountMessageCommands(table[0].stream), 3);
    EXPECT_EQ(table[0].scriptId, 2);
    EXPECT_EQ(table[1].stream, nullptr);
    ShutDownMessageLayer();

    EXPECT_EQ(vela::mt::LoadDialogueEventSource(7, fallback), fallback);  // no such set
}

}  // namespace

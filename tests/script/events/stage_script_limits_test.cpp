// What a stage's scripts may reach and how long they may run, through the way the game loads a stage (the event
// manager's set-up and its stage package) and runs its events (armed checks, one resume a frame).
#include "app/boot/debug_trace.h"
#include "app/files/data_file_notice.h"
#include "contentkit/lua_chunk_pack_writer.h"
#include "data/event_manager.h"
#include "script/event_view.h"
#include "support/map_display_options.h"
#include "script/commands/script_tables.h"
#include "script/events/event_mng.h"
#include "script/lua/lua_host.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "support/log_capture.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The budget stops a script in well under a second; a machine busy with other work can slow that several times under
// the sanitizers, so the tests allow ten. A script the budget did not stop would run for hours.
constexpr auto kStopLimit = std::chrono::seconds(10);

// A function dumped to a precompiled chunk by a plain Lua state, written as a Lua string literal.
std::string DumpedChunkLiteral() {
    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    EXPECT_EQ(luaL_dostring(plain, "return string.dump(function() escaped = true end)"), LUA_OK);
    std::size_t length = 0;
    const char* bytes = lua_tolstring(plain, -1, &length);
    std::string literal = "\"";
    for (std::size_t i = 0; i < length; ++i) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%u", static_cast<unsigned char>(bytes[i]));
        literal += escape;
    }
    lua_close(plain);
    return literal + "\"";
}

// Each way out of the game a stage script might try, answered "nil", "error" or what it got.
std::string EscapeStage() {
    return "local dumped = " + DumpedChunkLiteral() + R"(
local function try(f)
  local ok, value = pcall(f)
  if not ok then return 'error' end
  return tostring(value)
end
local function reader()
  local given = false
  return function() if given then return nil end given = true return dumped end
end
tries = {
  io = try(function() return io end),
  open = try(function() return io.open('escape.txt', 'w') end),
  remove = try(function() return os.remove end),
  execute = try(function() return os.execute end),
  getenv = try(function() return os.getenv end),
  exit = try(function() return os.exit end),
  require = try(function() return require('io') end),
  package = try(function() return package end),
  dofile = try(function() return dofile end),
  loadfile = try(function() return loadfile end),
  dump = try(function() return string.dump(function() end) end),
  debug = try(function() return debug end),
  load = try(function() return load(dumped) end),
  load_binary = try(function() return load(dumped, 'x', 'b') end),
  load_env = try(function() return load(dumped, 'x', 'b', {}) end),
  load_reader = try(function() return load(reader(), 'x', 'bt') end),
  loadstring = try(function() return (loadstring or load)(dumped) end),
  finaliser = try(function() return setmetatable({}, {__gc = function() while true do end end}) end),
}
-- What stage scripts keep.
kept = load('return 6 * 7')() + load('return x', 'x', 't', {x = 100})() + math.floor(2.5) + bit32.band(12, 10)
clock = type(os.clock()) .. type(os.time()) .. type(coroutine.wrap)
)";
}

// Endless stage functions: a check, an event that catches the budget's error, an event whose coroutines loop.
constexpr const char* kEndlessStage =
    R"(function EventCheck_StageStart() return 'catches' end
function EventCheck_MapStart() while true do end end
function EventCheck_PPStart() return 'nested' end
function catches()
  while true do pcall(function() while true do end end) end
end
function nested()
  while true do coroutine.wrap(function() for i = 1, 900 do end end)() end
end
)";

// Pattern matching over a long subject: four matches that would backtrack for hours, an endless function the game
// calls at once, and the patterns scripts use every day.
constexpr const char* kPatternStage =
    R"(local long = string.rep('a', 30000)
function find_() return long:find('a*a*a*b') end
function match_() return string.match(long, '(.-)(.-)(.-)x') end
function gmatch_() for w in long:gmatch('a-a-b') do end end
function gsub_() return long:gsub('%b()[a]*a?a+b', '') end
function spin_() while true do end end
function loop_() local s = string.rep('a', 2000) while true do s:find('a*b') end end
function usual()
  local key, value = ('key = value'):match('^(%w+)%s*=%s*(%w+)$')
  local words = {}
  for w in ('one two  three'):gmatch('%a+') do words[#words + 1] = w end
  local trimmed = ('  x y  '):gsub('^%s+', ''):gsub('%s+$', '')
  local at = ('abc[d]'):find('[d]', 1, true)
  local _, dashes = ('aXbXc'):gsub('X', '-')
  local short = ('ab'):rep(20000):gsub('b', '')
  usual_result = key .. value .. table.concat(words, ',') .. trimmed .. at .. dashes .. #short
end
)";

// Memory: one C call asking for far more than a stage may hold, a string doubled until it no longer fits, and what a
// script still has afterwards.
constexpr const char* kHoardStage =
    R"(function hoard()
  local ok, message = pcall(string.rep, 'x', 200 * 1024 * 1024)
  local doubled, s = 0, 'x'
  local grown = pcall(function() for i = 1, 40 do s = s .. s doubled = i end end)
  s = nil
  hoard_result = tostring(ok) .. ' ' .. tostring(message) .. ' ' .. tostring(grown) .. ' ' .. doubled
end
function after() after_result = #string.rep('ab', 1000) end
)";

class StageScriptLimitsTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
        ResetDataFileNotices();
    }
    void TearDown() override {
        DestroyEventManager();
        DestroyStagePackages();
        ReleasePreloadedChunks();
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
    }

    static std::string Global(const char* table, const char* name) {
        lua_State* state = GetEventLuaState();
        lua_getglobal(state, table);
        if (name != nullptr) lua_getfield(state, -1, name);
        const char* text = lua_tostring(state, -1);
        std::string value = text != nullptr ? text : (lua_isnil(state, -1) ? "nil" : "?");
        lua_settop(state, 0);
        return value;
    }

    testsupport::DataFolder folder_;
};

TEST_F(StageScriptLimitsTest, AStageScriptFindsNoWayOutOfTheGame) {
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("esc", {{"stage", EscapeStage()}})}));
    testsupport::SetCurrentStage("esc");
    ASSERT_TRUE(EnsureEventManager("esc"));
    for (const char* name :
         {"io", "open", "remove", "execute", "getenv", "exit", "require", "package", "dofile", "loadfile", "dump",
          "debug", "load", "load_binary", "load_env", "load_reader", "loadstring", "finaliser"}) {
        const std::string answer = Global("tries", name);
        EXPECT_TRUE(answer == "nil" || answer == "error") << name << " gave " << answer;
    }
    EXPECT_EQ(Global("escaped", nullptr), "nil");
    EXPECT_EQ(Global("kept", nullptr), "152");  // 42 + 100 + 2 + 8
    EXPECT_EQ(Global("clock", nullptr), "numbernumberfunction");
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/escape.txt"));
    EXPECT_FALSE(std::filesystem::exists("escape.txt"));
}

TEST_F(StageScriptLimitsTest, EveryDemoStageRunsInTheLimitedState) {
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder_.Path()));
    for (const char* id : {"002a", "003a", "004a", "100"}) {
        TQLuaMng host;
        ASSERT_NE(host.NewState(), nullptr);
        host.RegisterCommands(ScriptCommands);
        host.RegisterConstants(ScriptConstants);
        testsupport::CaptureLog();
        EXPECT_TRUE(testsupport::LoadStageIntoState(host.MainState(), id)) << id;
        EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "") << id;
        for (const char* chunk : {"preset", "stage"}) {  // run, or not in the stage
            const int state = GetStagePackageEntryState(id, chunk);
            EXPECT_TRUE(state == kStageEntryReady || state == kStageEntryMissing) << id << " " << chunk << " " << state;
        }
    }
}

TEST_F(StageScriptLimitsTest, AnEndlessStageFunctionIsStoppedAndNamedWithinASecond) {
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("spin", {{"stage", kEndlessStage}})}));
    testsupport::SetCurrentStage("spin");
    struct Case {
        int check;
        const char* function;
        bool errorShown;  // a failed check shows its text; a failed event holds the layer
    };
    for (const Case& c :
         {Case{kEventCheckMapStart, "EventCheck_MapStart", true}, Case{kEventCheckStageStart, "catches", false},
          Case{kEventCheckPlayerPhaseStart, "nested", false}}) {
        ASSERT_TRUE(EnsureEventManager("spin"));
        testsupport::CaptureLog();
        const auto start = std::chrono::steady_clock::now();
        ArmEventCheck(c.check, false);
        for (int frame = 0; frame < 3; ++frame) IsEventLayerBusy();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const std::string log = testsupport::TakeCapturedErrorLog();
        EXPECT_LT(elapsed, kStopLimit) << c.function;
        EXPECT_NE(log.find(std::string("\"") + c.function + "\" was stopped: spin/stage:"), std::string::npos) << log;
        EXPECT_NE(log.find("instruction budget"), std::string::npos) << log;
        EXPECT_EQ(GetEventManager()->errorShown(), c.errorShown) << c.function;
        DestroyEventManager();
    }
}

TEST_F(StageScriptLimitsTest, APatternThatWouldBacktrackForHoursIsRefusedAndNamedWithinASecond) {
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("pat", {{"stage", kPatternStage}})}));
    testsupport::SetCurrentStage("pat");
    ASSERT_TRUE(EnsureEventManager("pat"));
    for (const char* function : {"find_", "match_", "gmatch_", "gsub_"}) {
        testsupport::CaptureLog();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(CallEventFunction(function, nullptr, 0)) << function;
        EXPECT_LT(std::chrono::steady_clock::now() - start, kStopLimit) << function;
        const std::string log = testsupport::TakeCapturedErrorLog();
        const std::string name(function, std::strlen(function) - 1);
        EXPECT_NE(log.find(std::string("\"") + function + "\" failed: pat/stage:"), std::string::npos) << log;
        EXPECT_NE(log.find("string." + name + ": the pattern could take too long over a subject of 30000 bytes"),
                  std::string::npos)
            << log;
    }
    testsupport::CaptureLog();
    EXPECT_TRUE(CallEventFunction("usual", nullptr, 0));
    EXPECT_EQ(testsupport::TakeCapturedErrorLog(), "");
    EXPECT_EQ(Global("usual_result", nullptr), "keyvalueone,two,threex y4220000");
}

// A function the game calls at once (not as an event) runs under the same budget and is named when stopped.
TEST_F(StageScriptLimitsTest, AnEndlessFunctionCalledAtOnceIsStoppedAndNamed) {
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("pat", {{"stage", kPatternStage}})}));
    testsupport::SetCurrentStage("pat");
    testsupport::CaptureLog();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CallEventFunction3("spin_", 1, 2, 3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kStopLimit);
    const std::string log = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(log.find("\"spin_\" was stopped: pat/stage:6: the script ran past its instruction budget"),
              std::string::npos)
        << log;
    // A loop of matches, each one let run: the matches are charged to the budget.
    testsupport::CaptureLog();
    const auto loopStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(CallEventFunction("loop_", nullptr, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - loopStart, kStopLimit);
    const std::string loopLog = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(loopLog.find("\"loop_\" was stopped: pat/stage:7: the script ran past its instruction budget"),
              std::string::npos)
        << loopLog;
    EXPECT_TRUE(CallEventFunction("usual", nullptr, 0));  // the state goes on
}

TEST_F(StageScriptLimitsTest, AScriptAskingForMoreMemoryThanTheStageHoldsGetsAnErrorAndTheStateGoesOn) {
    ASSERT_TRUE(
        testsupport::WriteStageArchive(folder_.Path(), {testsupport::StageOf("mem", {{"stage", kHoardStage}})}));
    testsupport::SetCurrentStage("mem");
    ASSERT_TRUE(EnsureEventManager("mem"));
    EXPECT_TRUE(CallEventFunction("hoard", nullptr, 0));
    // Doubling a string of 2^24 bytes (16 MiB) holds it, Lua's 32 MiB joining buffer and the 32 MiB result at once:
    // 80 MiB, past the 64 MiB a stage holds. Doubled 24 times, no more.
    EXPECT_EQ(Global("hoard_result", nullptr), "false not enough memory false 24");
    EXPECT_TRUE(CallEventFunction("after", nullptr, 0));
    EXPECT_EQ(Global("after_result", nullptr), "2000");
}

TEST_F(StageScriptLimitsTest, DamagedScriptsAreNamedWithTheirCause) {
    // An endless stage chunk is cut off by the budget; the common chunk does not compile.
    ASSERT_TRUE(testsupport::WriteStageArchive(
        folder_.Path(), {testsupport::StageOf("hang", {{"stage", "local n = 0\nwhile true do n = n + 1 end"}})}));
    std::array<std::string, 9> chunks;
    chunks.fill("-- nothing here\n");
    chunks[kPreloadedChunkCommonEvent] = "function EventCheck_StageStart(\n";
    std::string error;
    ASSERT_TRUE(
        contentkit::BuildLuaChunkPack(chunks).WriteFile(folder_.Path() + "/" + contentkit::kLuaChunkPackFile, error))
        << error;
    PreloadLuaChunks();
    testsupport::SetCurrentStage("hang");
    testsupport::CaptureLog();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(EnsureEventManager("hang"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kStopLimit);
    const std::string log = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(log.find("common_event.lua: [string \"common_event.lua\"]:"), std::string::npos) << log;
    EXPECT_NE(log.find("expected near <eof>"), std::string::npos) << log;
    EXPECT_NE(log.find("Stage hang: the script \"stage\" of "), std::string::npos) << log;
    EXPECT_NE(log.find("failed (stopped): hang/stage:2: the script ran past its instruction budget"), std::string::npos)
        << log;
}

}  // namespace

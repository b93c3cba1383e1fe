// The demo set's Lua pack and stage archive on the host: the common chunks and the demo stage's chunks run into one
// state with the catalogue registered, its check function names an event, and the event runs to its end.
#include "app/flow/game_language.h"
#include "app/files/file_loader.h"
#include "draw2d/effect/effect_slots.h"
#include "script/battleev/battle_messages.h"
#include "script/commands/script_tables.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view_services.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_music.h"
#include "app/files/stage_package.h"
#include "script/view/event_view_state.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "script/flow/event_battle_command.h"
#include "rules/providers/persuasion.h"
#include "script/flow/event_flags.h"
#include "script/flow/progression_services.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <string>
#include <vector>

namespace {

// The demo stage's chunks run into a fresh state of the host with the catalogue registered; null (with a test
// failure) when something fails.
lua_State* OpenDemoStage(TQLuaMng& host, const testsupport::DataFolder& folder) {
    EXPECT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));
    lua_State* state = host.NewState();
    if (state == nullptr || host.RegisterCommands(ScriptCommands) != kScriptCommandCount ||
        host.RegisterConstants(ScriptConstants) != kScriptConstantCount ||
        !testsupport::LoadStageIntoState(state, "002a")) {
        ADD_FAILURE() << "the demo stage did not open";
        return nullptr;
    }
    return state;
}

TEST(DemoStage, RunsOnTheHost) {
    ResetEffectSystem();  // no effect left playing by an earlier test
    testsupport::DataFolder folder;
    TQLuaMng host;
    lua_State* state = OpenDemoStage(host, folder);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(GetStagePackageEntryState("002a", "preset"), kStageEntryReady);
    EXPECT_EQ(GetStagePackageEntryState("002a", "stage"), kStageEntryReady);
    for (const char* scene : {"sdemo", "dlgev", "ai"}) {
        lua_State* other = luaL_newstate();
        luaL_openlibs(other);
        LoadStageChunk("002a", scene, other);
        ASSERT_TRUE(testsupport::PumpStagePackages());
        EXPECT_EQ(GetStagePackageEntryState("002a", scene), kStageEntryReady) << scene;
        lua_close(other);
    }

    ASSERT_EQ(host.CallGlobal("EventCheck_StageStart", nullptr), kCallGlobalOk);
    TaggedValue result;
    ASSERT_EQ(host.ReadResults(&result, 1), 1);
    EXPECT_EQ(result.type, kTaggedNumber);
    EXPECT_EQ(result.value.number, 1.0);
    // No sound device here, so the opening's music would never start: under the event skip the music is only
    // recorded and the cue not played. The map dialogue loads its scene and ends under the skip.
    StartEventSkip();
    host.StartThread("event_001", nullptr);
    int resumes = 1;
    for (int status = host.Resume(); status == kResumeRunning && resumes < 100; status = host.Resume()) {
        ASSERT_TRUE(testsupport::PumpStagePackages());
        ++resumes;
    }
    EXPECT_LT(resumes, 100) << "the opening's dialogue ended";
    EXPECT_EQ(DeferredMusicId(), 1) << "BGM_001 is left to play when the skip ends";
    // The game-over animation suspends while its effect plays (here its package never loads: no effect archive);
    // once the effect is gone the event goes on (the skip it ended is set again for the rest).
    host.StartThread("COMMON_EVENT_GAME_OVER", nullptr);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_EQ(host.Resume(), kResumeRunning);
    ResetEffectSystem();  // the effect gone
    StartEventSkip();
    EXPECT_EQ(host.Resume(), kResumeFinished);
    ClearEventSkip();

    DestroyStagePackages();
    ReleasePreloadedChunks();
}

// The stage's battle checks ask the battle queries: outside a battle none of them starts an event, and its message
// table holds the hero against the raider.
TEST(DemoStage, ItsBattleChecksAskTheBattleQueries) {
    testsupport::DataFolder folder;
    TQLuaMng host;
    lua_State* state = OpenDemoStage(host, folder);
    ASSERT_NE(state, nullptr);

    for (const char* check : {"EventCheck_BtlBefore", "EventCheck_BtlAfter", "EventCheck_BomBefore"}) {
        ASSERT_EQ(host.CallGlobal(check, nullptr), kCallGlobalOk) << check;
        TaggedValue result;
        host.ReadResults(&result, 1);
        EXPECT_NE(result.type, kTaggedNumber) << check << " started no event";
    }
    std::array<BattleMessageEntry, kBattleMessageCapacity> entries{};
    ASSERT_EQ(ReadBattleMessageTable(state, entries), 1);
    EXPECT_EQ(entries[0].number, 0);
    EXPECT_EQ(entries[0].setFlag, -1);
    EXPECT_EQ(entries[0].eventNotStarted, -1);
    EXPECT_EQ(entries[0].eventStarted, -1);

    DestroyStagePackages();
    ReleasePreloadedChunks();
}

// The stage's persuasion and scripted-battle tables read as the map start and SC_EVENT_BATTLE_B read them: the hero
// may persuade the raider (event 8, not after event 7), and the duel is one plain attack of the hero on the raider
// that takes half the raider's current HP, under BGM_002.
TEST(DemoStage, ItsPersuasionAndBattleTablesRead) {
    const testsupport::World world;  // the demo master data names the pilots
    testsupport::DataFolder folder;
    TQLuaMng host;
    lua_State* state = OpenDemoStage(host, folder);
    ASSERT_NE(state, nullptr);

    ASSERT_EQ(ReadPersuadeTable(state), 1);
    const PersuadeEntry& entry = GetPersuadeEntries()[0];
    EXPECT_EQ(entry.event, 8);
    EXPECT_EQ(entry.gameFlag, -1);
    EXPECT_EQ(entry.persuaderPilotId, contentkit::kDemoHeroinePilotId);
    EXPECT_EQ(entry.targetPilotId, contentkit::kDemoRaiderPilotId);
    EXPECT_EQ(entry.secondEvent, 7);
    EXPECT_EQ(entry.requiredEvent, -1);
    SetPersuadeEntries({});

    lua_getglobal(state, "BATTLE_TBL");
    EventBattleScript script;
    ASSERT_TRUE(ReadEventBattleTable(state, lua_gettop(state), script));
    lua_settop(state, 0);
    EXPECT_EQ(script.actionCount, 1);
    EXPECT_EQ(script.sceneNumber, 12);
    EXPECT_EQ(script.battleBgm, 2);
    const EventBattleAction& duel = script.actions[0];
    EXPECT_EQ(duel.kind, 0);
    EXPECT_EQ(duel.side1.pilotId, contentkit::kDemoHeroinePilotId);
    EXPECT_EQ(duel.weaponSlot, -1);
    EXPECT_EQ(duel.side2.pilotId, contentkit::kDemoRaiderPilotId);
    EXPECT_EQ(duel.outcome2.kind, 1);
    EXPECT_EQ(duel.outcome2.damageRule, 2);
    EXPECT_EQ(duel.outcome2.damageValue, 50);
    EXPECT_EQ(duel.side3.selectorKind, 0);
    EXPECT_EQ(duel.outcome3.kind, 0);

    DestroyStagePackages();
    ReleasePreloadedChunks();
}

// The same content through the event manager, as the scenario start sets a stage up: the package loads, "stage"
// runs, and the stage-start check starts event_001, which runs to its end under the skip.
TEST(DemoStage, TheEventManagerSetsItUp) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));

    InitEventManager("002a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    EXPECT_EQ(ready, 1);
    SetMapDisplayOption(MapDisplayOption::A0, 3);
    ArmEventCheck(kEventCheckStageStart, false);
    IsEventLayerBusy();
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckStageStart);
    // The check started an event by number: the view was saved (the option with it).
    EXPECT_NE(GetEventStageRecord().stageFlags & kViewOptionsASaved, 0u);
    EXPECT_EQ(GetMapDisplayOption(MapDisplayOption::A0), 0);
    StartEventSkip();  // no sound device: the skip keeps the opening's music from waiting (see above)
    int frames = 0;
    while (IsEventLayerBusy() && frames < 200) {
        PumpFileLoadOnce();  // the opening's map dialogue loads its scene
        ++frames;
    }
    EXPECT_LT(frames, 200);  // the view's wait, the dialogue and the event's end, no error hold
    EXPECT_FALSE(IsEventRunning());
    EXPECT_EQ(GetMapDisplayOption(MapDisplayOption::A0), 3);  // given back at the end
    SetMapDisplayOption(MapDisplayOption::A0, 0);
    ClearEventSkip();

    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
}

// The demo's final stage: its stage-clear check names the lap change, which points the scenario ids at the start of
// the story for the new lap.
TEST(DemoStage, TheFinalStagesClearStartsANewLap) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));
    const testsupport::FreshProgressRecords records;
    TQLuaMng host;
    lua_State* state = host.NewState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(host.RegisterCommands(ScriptCommands), kScriptCommandCount);
    ASSERT_EQ(host.RegisterConstants(ScriptConstants), kScriptConstantCount);
    ASSERT_TRUE(testsupport::LoadStageIntoState(state, "004a"));
    ASSERT_EQ(host.CallGlobal("EventCheck_StageClear", nullptr), kCallGlobalOk);
    TaggedValue result;
    ASSERT_EQ(host.ReadResults(&result, 1), 1);
    ASSERT_EQ(result.type, kTaggedNumber);
    EXPECT_EQ(result.value.number, 10.0);
    host.StartThread("event_010", nullptr);
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(GetGameProgress().playthroughCount, 1);
    EXPECT_EQ(GetSystemProgress().playthroughData[0], 1);
    EXPECT_EQ(std::string(GetGameProgress().currentScenario, 4), std::string("401") + '\0');
    EXPECT_EQ(std::string(GetGameProgress().nextScenario, 4), std::string("001") + '\0');

    DestroyStagePackages();
    ReleasePreloadedChunks();
}


// The second scenario's map, the demo's last: with no enemy squad left in play the action-end check names the win
// (event 10) once; the win reads its closing talk, clears the map and ends the stage to the title (soft reset reason
// 1), not into an intermission with no scenario after it.
std::vector<uint32_t>* g_resetReasons = nullptr;

TEST(DemoStage, TheSecondStageIsWonWhenNoRaiderIsLeftAndEndsAtTheTitle) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));
    const testsupport::FreshProgressRecords records;
    const EventStageRecord stage = GetEventStageRecord();
    const ProgressionServices services = GetProgressionServices();
    std::vector<uint32_t> reasons;
    g_resetReasons = &reasons;
    ProgressionServices fake;
    fake.requestSoftReset = [](uint32_t reason) { g_resetReasons->push_back(reason); };
    SetProgressionServices(fake);
    TQLuaMng host;
    lua_State* state = host.NewState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(host.RegisterCommands(ScriptCommands), kScriptCommandCount);
    ASSERT_EQ(host.RegisterConstants(ScriptConstants), kScriptConstantCount);
    ASSERT_TRUE(testsupport::LoadStageIntoState(state, "003a"));

    std::vector<int32_t> answers;  // the check's answer on two action ends: the event's number, then nil
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(host.CallGlobal("EventCheck_ActionEnd", nullptr), kCallGlobalOk);
        TaggedValue result;
        ASSERT_EQ(host.ReadResults(&result, 1), 1);
        answers.push_back(result.type == kTaggedNumber ? static_cast<int32_t>(result.value.number) : -1);
    }
    EXPECT_EQ(answers, (std::vector<int32_t>{10, -1}));
    EXPECT_TRUE(IsEventStarted(10));

    StartEventSkip();  // the closing talk's window is skipped like a player's skip of the event
    host.StartThread("event_010", nullptr);
    int resumes = 0;
    while (host.Resume() != kResumeFinished && resumes < 200) {
        PumpFileLoadOnce();  // the closing talk loads its scene
        ++resumes;
    }
    EXPECT_LT(resumes, 200);
    ClearEventSkip();
    EXPECT_EQ(reasons, (std::vector<uint32_t>{1})) << "the stage ends to the title";

    g_resetReasons = nullptr;
    SetProgressionServices(services);
    GetEventStageRecord() = stage;
    DestroyStagePackages();
    ReleasePreloadedChunks();
}

}  // namespace

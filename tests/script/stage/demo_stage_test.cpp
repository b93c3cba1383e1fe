// The demo set's Lua pack and stage archive on the host: the common chunks and the demo stage's chunks run into one
// state with the catalogue registered, its check function names an event, and the event runs to its end.
#include "app/flow/game_language.h"
#include "app/files/file_loader.h"
#include "script/commands/script_tables.h"
#include "script/event_manager.h"
#include "script/event_view_standin.h"
#include "script/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/preloaded_scripts.h"
#include "script/script_music.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

TEST(DemoStage, RunsOnTheHost) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));

    TQLuaMng host;
    lua_State* state = host.NewState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(host.RegisterCommands(ScriptCommands), kScriptCommandCount);
    ASSERT_EQ(host.RegisterConstants(ScriptConstants), kScriptConstantCount);
    ASSERT_TRUE(testsupport::LoadStageIntoState(state, "002a"));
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
    // recorded and the cue not played, and nothing waits (the message command is a stand-in).
    StartEventSkip();
    host.StartThread("event_001", nullptr);
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(GetScriptMusicState().deferredMusicId, 1) << "BGM_001 is left to play when the skip ends";
    host.StartThread("COMMON_EVENT_GAME_OVER", nullptr);
    EXPECT_EQ(host.Resume(), kResumeFinished);
    ClearEventSkip();

    DestroyStagePackages();
    ReleasePreloadedChunks();
}

// The same content through the event manager, as the scenario start sets a stage up: the package loads, "stage"
// runs, and the stage-start check starts event_001, which runs to its end in the check's frame.
TEST(DemoStage, TheEventManagerSetsItUp) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));

    InitEventManager("002a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    EXPECT_EQ(ready, 1);
    standin::ResetEventViewStandIn();
    StartEventSkip();  // no sound device: the skip keeps the opening's music from waiting (see above)
    ArmEventCheck(kEventCheckStageStart, false);
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckStageStart);
    EXPECT_EQ(standin::GetEventViewCalls().begin, 1);  // the check started an event
    EXPECT_EQ(standin::GetEventViewCalls().end, 1);    // which ended in the same frame
    EXPECT_FALSE(IsEventLayerBusy());                  // no error hold
    EXPECT_FALSE(IsEventRunning());
    ClearEventSkip();

    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
}

}  // namespace

// The flat table reader, the skip state and the unit or tag key of the script commands.
#include "base/main_sequence_state.h"
#include "draw2d/screen_fade.h"
#include "draw2d/providers/map_loop.h"
#include "draw2d/providers/map_sequence_states.h"
#include "map/map_phase_context.h"
#include "script/commands/script_args.h"
#include "script/event_layer_frame.h"
#include "script/script_music.h"
#include "support/bgm_sound_fixture.h"
#include "script/frame/event_covers.h"
#include "support/running_event.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_table_reader.h"
#include "support/input_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

lua_State* StateWithGlobal(const char* source) {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    EXPECT_EQ(luaL_dostring(state, source), LUA_OK);
    return state;
}

TEST(LuaTableReader, ReadsAFlatTableAfterItsVersion) {
    lua_State* state = StateWithGlobal("T = {'120', 5, 7.9, -3.5, 'x', 'name', 4}");
    lua_getglobal(state, "T");
    EXPECT_EQ(ReadTableVersion(state, false, 1), 120);
    EXPECT_EQ(lua_gettop(state), 1);

    ASSERT_EQ(ReadTableVersion(state, true, 1), 120);
    EXPECT_EQ(NextTableInt(state, 1), 5);
    int32_t number = 0;
    EXPECT_TRUE(NextTableNumber(state, &number, 1));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(NextTableInt(state, 1), -3);  // truncated toward zero
    EXPECT_EQ(NextTableInt(state, 1), -1);  // not a number
    const char* text = nullptr;
    EXPECT_EQ(NextTableString(state, &text, 1), kTableStringRead);
    EXPECT_STREQ(text, "name");
    EXPECT_EQ(NextTableString(state, &text, 1), kTableStringNotText);
    EXPECT_EQ(NextTableString(state, &text, 1), kTableStringEnd);
    EXPECT_EQ(lua_gettop(state), 1);
    lua_close(state);
}

// Entries are read by index: a table built out of order (its entries in the hash part) reads in array order, and a
// keyed entry is not part of the sequence.
TEST(LuaTableReader, ReadsInArrayOrderWhateverTheTablesLayout) {
    lua_State* state = StateWithGlobal("T = {tag = 'x'}; for i = 9, 2, -1 do T[i] = i * 10 end; T[1] = '120'");
    lua_getglobal(state, "T");
    ASSERT_EQ(ReadTableVersion(state, true, 1), 120);
    std::vector<int> values;
    for (int value = NextTableInt(state, 1); value != -1; value = NextTableInt(state, 1)) values.push_back(value);
    EXPECT_EQ(values, (std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(lua_gettop(state), 1) << "the traversal ended at index 10, before the keyed entry";
    EXPECT_EQ(NextTableString(state, nullptr, 1), kTableStringEnd) << "a read after the end stays at the end";
    EXPECT_EQ(lua_gettop(state), 1);
    lua_close(state);
}

TEST(LuaTableReader, VersionOfOddTables) {
    const struct {
        const char* source;
        int version;
    } cases[] = {
        {"T = {}", -1},          // empty
        {"T = 5", -1},           // not a table
        {"T = {100}", 0},        // first entry not a string
        {"T = {'99', 1}", 99},   // read; the readers refuse it (below 100)
        {"T = {'abc'}", 0},
    };
    for (const auto& c : cases) {
        lua_State* state = StateWithGlobal(c.source);
        lua_getglobal(state, "T");
        EXPECT_EQ(ReadTableVersion(state, false, 1), c.version) << c.source;
        EXPECT_EQ(lua_gettop(state), 1) << c.source;
        const int saved = BeginTableRead(state, 1);
        if (saved >= 0) {
            while (NextTableText(state, 1) != nullptr) {
            }
            EndTableRead(state, saved, 1);
        }
        EXPECT_EQ(lua_gettop(state), 1) << c.source;
        lua_close(state);
    }
}

TEST(ScriptArgs, NumbersTruncateAndKeysTakeANumberOrAName) {
    lua_State* state = luaL_newstate();
    lua_pushnumber(state, 3.9);
    lua_pushstring(state, "pid_Hero");
    lua_pushnumber(state, -7.8);
    lua_pushnumber(state, 12);
    lua_pushstring(state, "x");
    lua_pushnumber(state, 1e12);
    EXPECT_EQ(ScriptIntArg(state, 1), 3);
    EXPECT_EQ(ScriptIntArg(state, 3), -7);
    EXPECT_EQ(ScriptIntArg(state, 5), 0);   // not a number
    EXPECT_EQ(ScriptIntArg(state, 6), 0);   // does not fit
    EXPECT_EQ(ScriptIntArg(state, 9), 0);   // absent

    ScriptKey byName = ReadScriptKey(state, 1);
    ScriptKey byNumber = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    EXPECT_EQ(lua_gettop(state), 0);
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(byName.kind, 3);
    ASSERT_NE(byName.name, nullptr);
    EXPECT_STREQ(byName.name, "pid_Hero");  // a copy: valid after the stack is emptied
    EXPECT_EQ(byName.number, 0);
    EXPECT_EQ(byName.pilotId, -1);
    EXPECT_EQ(byName.robotId, -1);
    EXPECT_EQ(byNumber.kind, -7);
    EXPECT_EQ(byNumber.name, nullptr);
    EXPECT_EQ(byNumber.number, 12);
    const ScriptKey copy = byName;
    EXPECT_EQ(copy.name, copy.nameText);
    lua_close(state);
}

class SkipInputTest : public testsupport::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ResetEventSkipState();
        ResetScriptMusicState();
        event_.emplace();
    }
    void TearDown() override {
        event_.reset();
        ResetEventSkipState();
        ResetScriptMusicState();
        StopScreenFade();
        InputFixture::TearDown();
    }
    // One frame with the right mouse button (Cancel alone) held or not; the skip mode after the poll.
    int32_t PollFrame(bool cancelHeld) {
        if (cancelHeld != held_) MouseButton(SDL_BUTTON_RIGHT, cancelHeld);
        held_ = cancelHeld;
        Frame();
        PollSkipInput();
        return GetSkipMode();
    }
    bool held_ = false;
    std::optional<testsupport::RunningEvent> event_;
};

TEST_F(SkipInputTest, HoldingCancelLatchesOnTheNinthFrameAndSkipsFromTheTenth) {
    std::vector<int32_t> modes;
    for (int frame = 1; frame <= 10; ++frame) modes.push_back(PollFrame(true));
    EXPECT_EQ(modes, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(GetSkipStateView().latch, 1);
    EXPECT_EQ(PollFrame(false), kSkipModeSkip);  // the latch holds after the release

    ResetSkipState();
    EXPECT_EQ(PollFrame(false), kSkipModeNormal);
}

TEST_F(SkipInputTest, AReleaseRestartsTheCount) {
    for (int frame = 0; frame < 8; ++frame) PollFrame(true);
    PollFrame(false);
    for (int frame = 0; frame < 8; ++frame) EXPECT_EQ(PollFrame(true), kSkipModeNormal) << frame;
    EXPECT_EQ(GetSkipStateView().latch, 0);
    PollFrame(true);
    EXPECT_EQ(GetSkipStateView().latch, 1);
}

TEST_F(SkipInputTest, TheSkipKeyFastForwardsAndTheReleaseWaitHoldsUntilEverythingIsUp) {
    Key(SDL_SCANCODE_ESCAPE, true);  // Skip (and Cancel)
    Frame();
    PollSkipInput();
    EXPECT_EQ(GetSkipMode(), kSkipModeFast);

    LatchSkipReleaseWait();
    Frame();
    PollSkipInput();
    EXPECT_EQ(GetSkipMode(), kSkipModeNormal);  // waits for the release
    EXPECT_EQ(GetSkipStateView().releaseWait, 1);
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    PollSkipInput();
    EXPECT_EQ(GetSkipStateView().releaseWait, 0);

    SuspendSkipInput();
    Key(SDL_SCANCODE_ESCAPE, true);
    Frame();
    PollSkipInput();
    EXPECT_EQ(GetSkipMode(), kSkipModeNormal);
    ResumeSkipInput();
    PollSkipInput();
    EXPECT_EQ(GetSkipMode(), kSkipModeFast);

    event_->Stop();  // outside an event the mode reads 0 and the count restarts
    EXPECT_EQ(GetSkipMode(), kSkipModeNormal);
    EXPECT_EQ(GetSkipStateView().holdCounter, 0);
    Key(SDL_SCANCODE_ESCAPE, false);
}

TEST_F(SkipInputTest, OutsideAnEventTheModeReadsOnlyDuringTheMapsDefeatSequence) {
    event_->Stop();  // no event runs
    const MainSeq before = GetMainSequence();
    Key(SDL_SCANCODE_ESCAPE, true);  // Skip (and Cancel)
    Frame();
    struct Case {
        MainSeq main;
        int mapState;
        int32_t mode;
    };
    // 54, the state after the computer's shot-down, has no name (it does nothing).
    for (const Case& c : {Case{kSeqMapLoop, kMapSeqShotDown, kSkipModeFast},
                          Case{kSeqMapLoop, kMapSeqComputerShotDown, kSkipModeFast},
                          Case{kSeqMapLoop, kMapSeqResults, kSkipModeNormal}, Case{kSeqMapLoop, 54, kSkipModeNormal},
                          Case{kSeqTitle, kMapSeqShotDown, kSkipModeNormal}}) {
        SetMainSequence(c.main);
        SetMapSequenceState(c.mapState, kMapSeqStageStart);
        PollSkipInput();
        EXPECT_EQ(GetSkipMode(), c.mode) << c.main << " " << c.mapState;
    }
    Key(SDL_SCANCODE_ESCAPE, false);
    SetMainSequence(before);
    ResetMapPhaseContext();
}

TEST_F(SkipInputTest, TheSkipFlagDrivesTheCoverAndTheMusicFadeAtItsEnd) {
    testsupport::BgmOnCues sound(5);  // BGM 0 to 4 play
    ScriptMusicState& music = GetScriptMusicState();
    DeferredMusicId() = 4;  // left over from an earlier skip
    StartEventSkip();
    EXPECT_TRUE(IsEventSkipping());
    EXPECT_TRUE(IsSkipCoverOn());
    EXPECT_EQ(DeferredMusicId(), -1) << "forgotten at the skip's start";

    // Music requested during the skip plays nothing; the last request is kept.
    PlayScriptBgmById(1, 0);
    PlayScriptBgmById(2, 0);
    EXPECT_TRUE(testsupport::BgmOnCues::QueuedCues().empty());
    EXPECT_TRUE(RestoreDeferredMusic()) << "still skipping: still deferred";
    EXPECT_EQ(DeferredMusicId(), 2);

    // The scene ends behind a held black fade and its music starts: the picture fades in over 15 frames.
    StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 0, 0.0f, 1);
    DrawScreenFade();
    ASSERT_EQ(GetScreenFadeState(), kScreenFadeHeld);
    EndEventSkip();
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_FALSE(IsSkipCoverOn());
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{2});
    EXPECT_EQ(music.currentMusicId, 2);
    EXPECT_EQ(DeferredMusicId(), -1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    EndEventSkip();  // without the flag: nothing
    EXPECT_FALSE(RestoreDeferredMusic()) << "nothing deferred";

    // Music that cannot play: no fade-in at the end.
    StopScreenFade();
    StartEventSkip();
    PlayScriptBgmById(9, 0);  // refused
    StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 0, 0.0f, 1);
    DrawScreenFade();
    EndEventSkip();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeHeld);

    StartEventSkip();
    PlayScriptBgmById(3, 0);
    ClearEventSkip();
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_EQ(DeferredMusicId(), -1);
}

}  // namespace

// The effect commands run as an event's script: the earthquake's rows and shake, the blur's entries, removal and
// drawing hooks, and effects on the effect player (packages written by the content kit): screen effects and their
// waits, the skip modes' hurry, effects through the map-action job, the targeted effect's trail, the singularity, the
// event effect's appear frame and the wall effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "contentkit/effect_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "map/map_camera.h"
#include "map/sequence/map_effect_layer.h"
#include "platform/os/random.h"
#include "script/commands/flow_commands.h"
#include "script/effects/script_effects.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "script/mapview/script_runner.h"
#include "script/tagops/script_effects.h"
#include "support/effect_data.h"
#include "support/running_event.h"
#include "support/kept_input.h"

namespace {

std::string Pos(int x, int y) { return std::to_string(x * 65536 + y); }

void ResetEffectWorld() {
    ClearEventSkip();
    ResetEventSkipState();
    ResetScriptEffects();
    GetScriptEffectState() = ScriptEffectState{};
    GetMapShakeOffset() = {};
    ResetScreenTransition();
    plat::os::GameRandom().Seed(1);
}

// The event layer's frame: the script effects' update after each poll that leaves the script waiting.
void ScriptEffectFrame() { UpdateScriptEffects(); }

class ScriptEffectCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetEffectWorld();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override { ResetEffectWorld(); }

    int Run(const std::string& body) { return script_.Run(body); }

    mapviewtest::ScriptRunner script_{ScriptEffectFrame};
};

// The row of each update while the earthquake is active.
std::vector<int32_t> QuakeRowsUntilCalm(int limit) {
    std::vector<int32_t> rows;
    while (GetScriptEffectState().quakeActive != 0 && static_cast<int>(rows.size()) < limit) {
        UpdateScriptEffects();
        rows.push_back(GetScriptEffectState().quakeRow);
    }
    return rows;
}

TEST_F(ScriptEffectCommandsTest, AnEarthquakeRampsItsRowsHoldsTheTargetAndLevelOneEndsIt) {
    // Level 1 on a calm map: row 0 for 30 updates, then the shake ends at (0, 0).
    Run("SC_EARTHQUAKE_START(1, 30)");
    const std::vector<int32_t> calm = QuakeRowsUntilCalm(100);
    EXPECT_EQ(calm, std::vector<int32_t>(30, 0));
    EXPECT_FLOAT_EQ(GetMapShakeOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(GetMapShakeOffset().y, 0.0f);

    // Level 4 from row 1: row 1 + 2 * count / 30, then row 3 held until stopped.
    GetScriptEffectState().quakeRow = 1;
    Run("SC_EARTHQUAKE_START(4, 30)");
    std::vector<int32_t> rows;
    for (int i = 0; i < 32; ++i) {
        UpdateScriptEffects();
        rows.push_back(GetScriptEffectState().quakeRow);
    }
    std::vector<int32_t> expected(14, 1);
    expected.insert(expected.end(), 15, 2);
    expected.insert(expected.end(), 3, 3);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(GetScriptEffectState().quakeActive, 1);
    EXPECT_EQ(GetScriptEffectState().quakeRampLength, -1);

    // The wait returns once a stop ramp of 10 frames has run out.
    EXPECT_EQ(Run("SC_EARTHQUAKE_STOP(10) SC_EARTHQUAKE_WAIT_B()"), 10);
    EXPECT_EQ(GetScriptEffectState().quakeActive, 0);
}

TEST_F(ScriptEffectCommandsTest, AStopWithoutFramesEndsAtOnceAndUnderTheSkipFlagTakesOneUpdate) {
    Run("SC_EARTHQUAKE_START(6)");
    for (int i = 0; i < 5; ++i) UpdateScriptEffects();
    EXPECT_NE(GetMapShakeOffset().x, 0.0f);
    Run("SC_EARTHQUAKE_STOP()");
    EXPECT_EQ(GetScriptEffectState().quakeActive, 0);
    EXPECT_FLOAT_EQ(GetMapShakeOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(GetMapShakeOffset().y, 0.0f);

    // Under the skip flag the start and the stop each take a one-frame ramp; the wait still waits for the end.
    StartEventSkip();
    Run("SC_EARTHQUAKE_START(6, 200)");
    EXPECT_EQ(GetScriptEffectState().quakeRampLength, 1);
    UpdateScriptEffects();
    EXPECT_EQ(GetScriptEffectState().quakeRow, 5);
    EXPECT_EQ(Run("SC_EARTHQUAKE_STOP() SC_EARTHQUAKE_WAIT_B()"), 1);
    EXPECT_EQ(GetScriptEffectState().quakeActive, 0);
}

TEST_F(ScriptEffectCommandsTest, TheShakeStepsByATenthOfTheRangeAndStepsBackAtTheLimit) {
    // Seed 1: the generator's first values are 41 and 18467. Row 0: x += (41 % 40 - 20) * 0.1 = -1.9;
    // y += (18467 % 20 - 10) * 0.1 = -0.3.
    Run("SC_EARTHQUAKE_START(1, 30)");
    UpdateScriptEffects();
    EXPECT_NEAR(GetMapShakeOffset().x, -1.9f, 1e-5);
    EXPECT_NEAR(GetMapShakeOffset().y, -0.3f, 1e-5);

    // At x = -5.0 the next x step of -1.9 would pass -6.0: it is taken the other way.
    plat::os::GameRandom().Seed(1);
    GetMapShakeOffset() = {-5.0f, 0.0f};
    UpdateScriptEffects();
    EXPECT_NEAR(GetMapShakeOffset().x, -3.1f, 1e-5);
    // Row 4 (x limit 28.0, not 18.0): seed 1 gives 41 % 160 - 80 = -39, a step of -3.9; from 27.0 and from -20.0
    // it is taken, from -26.0 it would pass -28.0 and is taken the other way.
    struct Case {
        float start;
        float expected;
    };
    for (const Case c : {Case{27.0f, 23.1f}, Case{-20.0f, -23.9f}, Case{-26.0f, -22.1f}}) {
        SCOPED_TRACE(c.start);
        plat::os::GameRandom().Seed(1);
        GetScriptEffectState().quakeRow = 4;
        GetScriptEffectState().quakeRampLength = -1;
        GetScriptEffectState().quakeActive = 1;
        GetMapShakeOffset() = {c.start, 0.0f};
        UpdateScriptEffects();
        EXPECT_NEAR(GetMapShakeOffset().x, c.expected, 1e-4);
    }

    // An event start takes the shake away.
    ResetScriptEffects();
    EXPECT_EQ(GetScriptEffectState().quakeActive, 0);
    EXPECT_FLOAT_EQ(GetMapShakeOffset().x, 0.0f);
}

TEST_F(ScriptEffectCommandsTest, TheBlurEntryRemovalAndDrawPoints) {
    struct Case {
        const char* start;
        int32_t entry;
        int32_t frames;
        int32_t drawPoint;
    };
    for (const Case& c : {Case{"SC_BLUR_START(12)", 1, 120, 1}, Case{"SC_BLUR_START(0, 0)", 0, 1, 1},
                          Case{"SC_BLUR_START(7, -3, 0)", 7, 60, 0}}) {
        SCOPED_TRACE(c.start);
        ResetScriptEffects();
        Run(c.start);
        const ScreenTransition& t = GetScreenTransition();
        EXPECT_EQ(GetScriptEffectState().blurActive, 1);
        EXPECT_EQ(t.target, c.entry);
        EXPECT_EQ(t.total, c.frames);
        EXPECT_EQ(GetScriptEffectState().blurDrawPoint, c.drawPoint);
    }

    // A stop while no blur is on does nothing; a stop of 30 frames removes it after 30 updates, when the wait ends.
    ResetScriptEffects();
    Run("SC_BLUR_STOP(30)");
    EXPECT_EQ(GetScriptEffectState().blurRemoval, -1);
    Run("SC_BLUR_START(3)");
    EXPECT_EQ(Run("SC_BLUR_STOP(30) SC_BLUR_WAIT_B()"), 30);
    EXPECT_EQ(GetScriptEffectState().blurActive, 0);
    EXPECT_EQ(GetScreenTransition().current, 0);

    // Under the skip flag the blur glides in one frame and a stop takes one update.
    StartEventSkip();
    Run("SC_BLUR_START(5, 90)");
    EXPECT_EQ(GetScreenTransition().total, 1);
    EXPECT_EQ(Run("SC_BLUR_STOP() SC_BLUR_WAIT_B()"), 1);
}

TEST_F(ScriptEffectCommandsTest, EachBlurHookDrawsOnlyAtItsDrawPoint) {
    // Drawing the transition counts its glide down; only the hook of the blur's draw point draws it.
    for (const int32_t under : {1, 0}) {
        SCOPED_TRACE(under);
        ResetScriptEffects();
        StartScriptBlur(4, 10, under);
        GetScreenTransition().capture = 0;  // the first draw after the table is set only captures the frame
        const int32_t before = GetScreenTransition().remaining;
        (under == 1 ? DrawScriptBlurOverScreenEffects : DrawScriptBlurUnderScreenEffects)();
        EXPECT_EQ(GetScreenTransition().remaining, before);
        (under == 1 ? DrawScriptBlurUnderScreenEffects : DrawScriptBlurOverScreenEffects)();
        EXPECT_EQ(GetScreenTransition().remaining, before - 1);
    }
    StopScriptBlur(0);
    const int32_t left = GetScreenTransition().remaining;
    DrawScriptBlurUnderScreenEffects();
    DrawScriptBlurOverScreenEffects();
    EXPECT_EQ(GetScreenTransition().remaining, left);
}

// ---- effects on the effect player ---------------------------------------------------------------------------------

// Effect 7: a short screen effect; 8: one with timed cues (its header's slot-cue bit set); 16 and 41: the
// singularity and the time hole; 50: the targeted effect, long enough for its whole trail to stand at once; 109: the
// first event effect; 89: the game-over animation.
constexpr const char* kScriptEffects =
    "preload 0\n"
    "effect 7\nframes 12\n"
    "effect 8\nframes 12\ncue 2 11\n"
    "effect 16\nframes 220\n"
    "effect 41\nframes 200\n"
    "effect 50\nframes 40\n"
    "effect 109\nframes 240\n"
    "effect 89\nframes 240\n";

class ScriptEffectPlayerTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::EffectSourceSet set;
        std::string error;
        if (demoSet_) {
            const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(contentkit::ReadEffectSources(std::string(source) + "/content/demo", set, error)) << error;
        } else {
            ASSERT_TRUE(contentkit::ParseEffectSource(kScriptEffects, set, error)) << error;
        }
        contentkit::ArchiveWriter packages;
        contentkit::ArchiveWriter textures;
        contentkit::AddEffectPackages(set, packages, textures);
        ASSERT_TRUE(packages.WriteFile(data_.Dir() / "data/anime/effps4.cpk", error)) << error;
        ASSERT_TRUE(textures.WriteFile(data_.Dir() / "data/anime/effwin.cpk", error)) << error;
        // The demo set's effect 110 shows image 125 of the language texture pack.
        if (demoSet_) {
            ASSERT_TRUE(testsupport::WriteLanguageTestImages(data_.Path(), {125}, error)) << error;
        }
        testsupport::DataFolder::RestartFileLayer();
        ResetEffectSystem();
        ResetEffectWorld();
        GetMapActionJob().Reset();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        InputManager& input = GetInputManager();
        input.held = 0;
        ResetSkipState();
        ResetEffectWorld();
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        Draw2DTest::TearDown();
    }

    // One frame of the game as the effects see it: the event layer's effect update, the package loader, the slot
    // groups the commands use, the file layer.
    static void Frame() {
        if (IsScriptWallEffectOn()) UpdateEffectSlots(2);
        UpdateScriptEffects();
        UpdateEffectPackageLoader();
        UpdateEffectSlots(0);
        UpdateEffectSlots(11);
        PumpFileLoadOnce();
    }
    // Frames until the slot plays (its package loaded). The file layer's reader thread loads the package in its own
    // time, a few hundred frames on a busy machine: the bound only keeps a package that never comes from hanging.
    static void UntilPlaying(int handle) {
        for (int i = 0; i < 5000 && GetEffectState(handle) != kEffectStatePlaying; ++i) Frame();
        ASSERT_EQ(GetEffectState(handle), kEffectStatePlaying);
    }
    // Skip mode 1 while "Skip" is held, 2 once "Cancel" has been held past the hold frames (the modes count only
    // while an event runs).
    static void HoldSkipMode(int32_t mode) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        PollSkipInput();  // everything released: the job's reset waits for that
        input.held = mode == kSkipModeFast ? uint64_t{1} << kActionSkip : uint64_t{1} << kActionCancel;
        for (int i = 0; i <= (mode == kSkipModeSkip ? kSkipHoldFrames + 1 : 0); ++i) PollSkipInput();
        ASSERT_EQ(GetSkipMode(), mode);
    }

    int Run(const std::string& body) { return script_.Run(body); }
    double Global(const char* name) { return script_.Global(name); }

    testsupport::KeptInput input_;
    mapviewtest::ScriptRunner script_{Frame};
    bool demoSet_ = false;  // the demo set's effect sources in place of kScriptEffects
};

TEST_F(ScriptEffectPlayerTest, APausedScreenEffectLoadsThenStartsWhereAndHowItIsTold) {
    // Under the skip flag nothing starts and no value comes back.
    StartEventSkip();
    Run("n = select('#', SC_ANIME_2DEFF_N(8, 0, 1))");
    EXPECT_EQ(Global("n"), 0);
    EXPECT_EQ(CountEffectsPlaying(8), 0);
    ClearEventSkip();

    Run("h = SC_ANIME_2DEFF_N(8, 0, 1)");
    const int handle = static_cast<int>(Global("h"));
    ASSERT_GE(handle, 0);
    EXPECT_EQ(GetEffectSlot(handle)->pause, 1);
    EXPECT_GT(Run("SC_ANIME_2DEFF_LOAD_WAIT_B(h)"), 0);
    EXPECT_EQ(GetEffectState(handle), kEffectStatePlaying);
    const EffectSlot& slot = *GetEffectSlot(handle);
    ASSERT_NE(slot.header, nullptr);
    EXPECT_TRUE(ReadEffectHeader({slot.header, kEffectHeaderSize}).HasSlotCues());
    const int frame = slot.frame;
    Frame();
    EXPECT_EQ(slot.frame, frame) << "paused";

    // A position moves the package to the slot's screen position; silence turns its timed cues off; it plays on.
    Run("SC_ANIME_2DEFF_START(h, 100, -50, 1)");
    EXPECT_EQ(slot.pause, 0);
    EXPECT_FLOAT_EQ(slot.x, 100.0f);
    EXPECT_FLOAT_EQ(slot.y, -50.0f);
    const EffectHeader header = ReadEffectHeader({slot.header, kEffectHeaderSize});
    EXPECT_EQ(header.screenMode, 3);
    EXPECT_FALSE(header.HasSlotCues());
    EXPECT_EQ(header.SoundSheet(), kEffectNoSoundSheet) << "the rest of the flag word stays";
    Frame();
    EXPECT_GT(slot.frame, frame);

    // The effect-id wait holds until the slot is free.
    EXPECT_GT(Run("SC_ANIME_WAIT_EFFID_B(h)"), 0);
    EXPECT_EQ(IsEffectSlotInUse(handle), 0);
    // A load wait on a free slot, or on a handle outside the slots, ends at once.
    EXPECT_EQ(Run("SC_ANIME_2DEFF_LOAD_WAIT_B(h) SC_ANIME_2DEFF_LOAD_WAIT_B(64) SC_ANIME_2DEFF_LOAD_WAIT_B(-1)"), 3);
}

TEST_F(ScriptEffectPlayerTest, TheFrameWaitAndTheSlotCommands) {
    Run("h = SC_ANIME_2DEFF_N(16, 1)");
    const int handle = static_cast<int>(Global("h"));
    UntilPlaying(handle);
    Run("SC_ANIME_WAIT_FRAME_B(h, 30)");
    EXPECT_EQ(GetEffectFrame(handle), 30);
    EXPECT_EQ(Run("SC_ANIME_WAIT_FRAME_B(-1, 500)"), 0) << "a negative handle returns at once";

    // Stopping the repeat switches the loop off; the suspend finishes the slot after four frames.
    EXPECT_EQ(GetEffectSlot(handle)->loop, 1);
    Run("SC_ANIME_STOP_REPEAT(h)");
    EXPECT_EQ(GetEffectSlot(handle)->loop, 0);
    Run("SC_ANIME_SUSPEND(h)");
    EXPECT_EQ(GetEffectState(handle), kEffectStateFinishing);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(IsEffectSlotInUse(handle), 0);
    // Handles outside the slots change nothing.
    Run("SC_ANIME_STOP_REPEAT(64) SC_ANIME_SUSPEND(-1)");
}

TEST_F(ScriptEffectPlayerTest, TheNumberWaitHurriesEverySlotOfTheNumberInTheSkipModes) {
    testsupport::RunningEvent event;
    struct Case {
        int32_t mode;
        int step;
    };
    for (const Case c : {Case{kSkipModeNormal, 1}, Case{kSkipModeFast, 3}, Case{kSkipModeSkip, 3600}}) {
        SCOPED_TRACE(c.mode);
        // One package loads at a time: each start after the one before it plays.
        Run("a = SC_ANIME_2DEFF_N(41)");
        const int a = static_cast<int>(Global("a"));
        UntilPlaying(a);
        Run("b = SC_ANIME_2DEFF_N(41) c = SC_ANIME_2DEFF_N(7)");
        const int b = static_cast<int>(Global("b"));
        const int other = static_cast<int>(Global("c"));
        UntilPlaying(other);
        ASSERT_EQ(GetEffectState(b), kEffectStatePlaying);
        if (c.mode != kSkipModeNormal) HoldSkipMode(c.mode);
        WatchEffectId(41);
        EXPECT_TRUE(IsWatchedEffectPlaying());
        EXPECT_EQ(GetEffectSlot(a)->frameStep, c.step);
        EXPECT_EQ(GetEffectSlot(b)->frameStep, c.step);
        EXPECT_EQ(GetEffectSlot(other)->frameStep, 1);
        const int frames = Run("SC_ANIME_WAIT_ANIMENO_B(41)");
        EXPECT_EQ(CountEffectsPlaying(41), 0);
        // Effect 41 plays 200 frames; at 3600 a step it ends at once and its slot finishes within a few frames.
        if (c.mode == kSkipModeSkip) {
            EXPECT_LT(frames, 10);
        }
        GetInputManager().held = 0;
        ResetSkipState();
        for (int i = 0; i < 20; ++i) Frame();
    }
}

// The map effects started through the map's effect layer, passed on to the effect player.
std::vector<int> g_mapEffectStarts;
MapEffectLayer g_playerEffectLayer;
int RecordMapEffectStart(int id, float x, float y, float z, bool atWorld) {
    if (atWorld) g_mapEffectStarts.push_back(id);
    return g_playerEffectLayer.start(id, x, y, z, atWorld);
}

TEST_F(ScriptEffectPlayerTest, EffectsThroughTheJobCameraWaitVoiceAndSixteenCellsAtMost) {
    g_playerEffectLayer = GetMapEffectLayer();
    MapEffectLayer recording = g_playerEffectLayer;
    recording.start = RecordMapEffectStart;
    g_mapEffectStarts.clear();
    SetMapEffectLayer(&recording);
    // Twenty cells: the job takes the first sixteen effects, and every wait between them.
    std::string cells;
    for (int i = 0; i < 20; ++i) cells += ", " + Pos(i, 2);
    Run("SC_ANIME_MAPEFF_MULTI_B(7, " + Pos(1, 1) + ", 0, 0, 2" + cells + ")");
    SetMapEffectLayer(nullptr);
    EXPECT_EQ(g_mapEffectStarts, std::vector<int>(16, 7));
    const MapActionJob& job = GetMapActionJob();
    EXPECT_EQ(job.effectsQueued, 16);
    EXPECT_EQ(job.effects[15].x, 15);
    EXPECT_EQ(job.effects[15].y, 2);
    EXPECT_EQ(std::count_if(job.steps.begin(), job.steps.end(),
                            [](const MapActionStep& s) { return s.kind == kMapStepWait; }),
              20);

    // A screen effect without camera: a wait of 5 frames, the voice of entry 13 (effect 42 mod 29), the effect and
    // its end.
    const int frames = Run("SC_ANIME_2DEFF_B(7, " + Pos(3, 3) + ", 0, 42, 5)");
    std::vector<int32_t> kinds;
    for (const MapActionStep& s : job.steps) {
        if (s.kind != kMapStepEnd) kinds.push_back(s.kind);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{kMapStepWait, kMapStepEffectSound, kMapStepWaitSound,
                                           kMapStepScreenEffect, kMapStepWaitEffect}));
    EXPECT_EQ(EffectVoiceCue(42), 3357);
    EXPECT_EQ(EffectVoiceCue(29), 6216);
    EXPECT_EQ(EffectVoiceCue(2), -1);
    EXPECT_EQ(EffectVoiceCue(-1), -1);
    EXPECT_GE(frames, 5 + 12);
    EXPECT_EQ(CountEffectsPlaying(7), 0);

    // Under the skip flag the job commands return at once and start nothing.
    StartEventSkip();
    EXPECT_EQ(Run("SC_ANIME_MAPEFF_B(7, " + Pos(3, 3) + ") SC_ANIME_2DEFF_B(7, " + Pos(3, 3) + ")"), 0);
    EXPECT_EQ(CountEffectsPlaying(7), 0);
    Run("h = SC_ANIME_MAPEFF_N(7, " + Pos(3, 3) + ")");
    EXPECT_EQ(Global("h"), -1);
}

TEST_F(ScriptEffectPlayerTest, ATargetedEffectWithoutCameraLaysSeventeenInstancesAlongTheLine) {
    ASSERT_EQ(Run("SC_ANIME_TARGET_EFF_B(" + Pos(0, 0) + ", " + Pos(16, 32) + ", 0)") > 0, true);
    // Each instance stood at progress / 16 of the way from (0, h, 0) to (8, h, 16); no camera was asked.
    std::vector<float> xs;
    for (int n = 0; n < kEffectSlotCount; ++n) {
        const EffectSlot& slot = *GetEffectSlot(n);
        if (slot.inUse == 0 || slot.id != kTargetedEffect) continue;
        xs.push_back(slot.x);
    }
    EXPECT_TRUE(xs.empty()) << "the command waits until every instance has ended";

    // The background form: placed one a frame by the update while the script goes on.
    Run("SC_ANIME_TARGET_EFF_N(" + Pos(0, 0) + ", " + Pos(16, 32) + ", 0)");
    EXPECT_EQ(GetScriptEffectState().target.running, 1);
    for (int i = 0; i < 300 && CountEffectsPlaying(kTargetedEffect) < 17 && GetScriptEffectState().target.state < 3;
         ++i) {
        Frame();
    }
    for (int n = 0; n < kEffectSlotCount; ++n) {
        const EffectSlot& slot = *GetEffectSlot(n);
        if (slot.inUse != 0 && slot.id == kTargetedEffect) {
            xs.push_back(slot.x);
            EXPECT_FLOAT_EQ(slot.z, slot.x * 2.0f);
            EXPECT_EQ(slot.group, 11);
            EXPECT_EQ(slot.noStartSound, 1);
        }
    }
    std::sort(xs.begin(), xs.end());
    std::vector<float> expected;
    for (int i = 0; i <= 16; ++i) expected.push_back(static_cast<float>(i) * 0.5f);
    EXPECT_EQ(xs, expected);
    EXPECT_GT(Run("SC_ANIME_TARGET_EFF_WAIT_B()"), 0);
    EXPECT_EQ(GetScriptEffectState().target.running, 0);
    EXPECT_EQ(CountEffectsPlaying(kTargetedEffect), 0);
}

TEST_F(ScriptEffectPlayerTest, FastForwardLaysSixInstances) {
    testsupport::RunningEvent event;
    SetUpTargetEffect(0, 0, 16, 0, 0);
    HoldSkipMode(kSkipModeFast);
    int placed = 0;
    for (int i = 0; i < 300 && GetScriptEffectState().target.state < 3; ++i) {
        const int before = CountEffectsPlaying(kTargetedEffect);
        StepTargetEffect();
        placed += CountEffectsPlaying(kTargetedEffect) - before;
        Frame();
    }
    EXPECT_EQ(placed, 6);  // progress 0, 3, 6, 9, 12, 15
}

TEST_F(ScriptEffectPlayerTest, TheSingularityLoopsUntilStoppedAndAStopWithoutOneReturnsAfterAPoll) {
    EXPECT_EQ(Run("SC_ANIME_SINGULAR_STOP_B()"), 1);

    Run("SC_ANIME_SINGULAR_START(" + Pos(4, 6) + ")");
    const LoopingStoryEffect& s = GetScriptEffectState().singularity;
    ASSERT_EQ(s.active, 1);
    const EffectSlot& slot = *GetEffectSlot(s.handle);
    EXPECT_EQ(slot.id, kSingularityEffect);
    EXPECT_EQ(slot.loop, 1);
    EXPECT_EQ(slot.loopStart, 120);
    EXPECT_EQ(slot.frameLimit, 209);
    EXPECT_EQ(slot.group, 11);
    EXPECT_FLOAT_EQ(slot.x, 2.0f);
    EXPECT_FLOAT_EQ(slot.z, 3.0f);

    // It loops over frames 120 to 208 until stopped; a stop lets it play to its end, and under the skip flag fades
    // it out at once. Either way the wait ends once the effect is gone. Frames count from when its package is in:
    // the file layer's reader thread takes as long as the machine lets it.
    UntilPlaying(s.handle);
    for (int i = 0; i < 260; ++i) Frame();
    EXPECT_GE(GetEffectFrame(s.handle), 120);
    EXPECT_EQ(s.active, 1);
    const int toTheEnd = Run("SC_ANIME_SINGULAR_STOP_B()");
    EXPECT_GT(toTheEnd, 0);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.handle, kNoEffectHandle);
    EXPECT_EQ(CountEffectsPlaying(kSingularityEffect), 0);

    Run("SC_ANIME_SINGULAR_START(" + Pos(4, 6) + ")");
    UntilPlaying(s.handle);
    for (int i = 0; i < 130; ++i) Frame();
    StartEventSkip();
    const int faded = Run("SC_ANIME_SINGULAR_STOP_B()");
    EXPECT_LT(faded, 20);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(CountEffectsPlaying(kSingularityEffect), 0);
}

TEST_F(ScriptEffectPlayerTest, TheEventEffectAppearsAtItsFrameAndInSkipModeJumpsThere) {
    Run("SC_ANIME_EVENT_EFFECT_N(0)");
    const int32_t handle = GetScriptEffectState().eventHandle;
    ASSERT_GE(handle, 0);
    Run("SC_ANIME_EVENT_APPEAR_B()");
    EXPECT_EQ(GetEffectFrame(handle), 231);
    EXPECT_GT(Run("SC_ANIME_EVENT_WAIT_B()"), 0);
    EXPECT_EQ(CountEffectsPlaying(109), 0);
    EXPECT_EQ(Run("SC_ANIME_EVENT_DELETE_B()"), 1) << "the slot is free: done at the first poll";

    // Rows other than 0 and 1 select nothing; the waits then end at once.
    Run("SC_ANIME_EVENT_EFFECT_N(2)");
    EXPECT_EQ(GetScriptEffectState().eventRow, kNoEventEffectRow);
    EXPECT_EQ(Run("SC_ANIME_EVENT_APPEAR_B() SC_ANIME_EVENT_WAIT_B()"), 2);

    // Skip mode 2: the first step after the package is loaded jumps 231 frames.
    testsupport::RunningEvent event;
    Run("SC_ANIME_EVENT_EFFECT_N(0)");
    const int32_t again = GetScriptEffectState().eventHandle;
    UntilPlaying(again);
    HoldSkipMode(kSkipModeSkip);
    SetEventEffectFrameSteps();
    EXPECT_EQ(GetEffectSlot(again)->frameStep, 231);
}

TEST_F(ScriptEffectPlayerTest, TheGameOverAnimationEndsTheSkipAndPlaysToItsEndOnceNoBgmPlays) {
    // No sound device: no BGM plays, so the animation does not loop back from frame 194 and the command ends with
    // the effect.
    StartEventSkip();
    const int frames = Run("SC_GAME_OVER_ANIME_B()");
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_GT(frames, 194);
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
    EXPECT_EQ(CountEffectsPlaying(89), 0);
    EXPECT_EQ(GetGameOverAnimationSlot(), -1);
}

TEST_F(ScriptEffectPlayerTest, AWallEffectRaisesTheWallFlagUntilItsWaitEnds) {
    Run("h = SC_ANIME_2DEFF_ON_WALL_N(7)");
    const int handle = static_cast<int>(Global("h"));
    ASSERT_GE(handle, 0);
    EXPECT_EQ(GetEffectSlot(handle)->group, 2);
    EXPECT_TRUE(IsScriptWallEffectOn());
    EXPECT_GT(Run("SC_ANIME_WAIT_ON_WALL_B(7)"), 0);
    EXPECT_EQ(CountEffectsPlaying(7), 0);
    EXPECT_FALSE(IsScriptWallEffectOn());
    // An event start leaves the watch and the wall flag to the event view.
    GetScriptEffectState().wallFlag = 1;
    ResetScriptEffects();
    EXPECT_TRUE(IsScriptWallEffectOn());
    ClearScriptWallEffect();
}

// ---- the demo set's effects ---------------------------------------------------------------------------------------

class DemoScriptEffectsTest : public ScriptEffectPlayerTest {
protected:
    DemoScriptEffectsTest() { demoSet_ = true; }
};

TEST_F(DemoScriptEffectsTest, BothEventEffectsReachTheirAppearFrames) {
    // Row 0 shows effect 109 from frame 231, row 1 effect 110 from frame 832: each package must last that long.
    const struct {
        int row;
        int effect;
        int appear;
    } rows[] = {{0, 109, 231}, {1, 110, 832}};
    for (const auto& row : rows) {
        Run("SC_ANIME_EVENT_EFFECT_N(" + std::to_string(row.row) + ")");
        const int32_t handle = GetScriptEffectState().eventHandle;
        ASSERT_GE(handle, 0) << row.effect;
        EXPECT_EQ(GetEffectSlot(handle)->id, row.effect);
        Run("SC_ANIME_EVENT_APPEAR_B()");
        EXPECT_EQ(GetEffectFrame(handle), row.appear) << row.effect;
        EXPECT_EQ(GetEffectState(handle), kEffectStatePlaying) << row.effect;
        EXPECT_GT(Run("SC_ANIME_EVENT_WAIT_B()"), 0);
        EXPECT_EQ(CountEffectsPlaying(row.effect), 0);
    }
}

TEST_F(DemoScriptEffectsTest, TheLoopingEffectsPlayTheirWholeLoops) {
    // The singularity loops over frames 120 to 208 and the time hole over 70 to 188: over 400 frames each reaches
    // its loop's last frame and comes back to its loop start, and both stop once told.
    const ScriptEffectState& state = GetScriptEffectState();
    Run("SC_ANIME_SINGULAR_START(" + Pos(4, 6) + ")");
    UntilPlaying(state.singularity.handle);  // a start while the loader brings in a package starts nothing
    Run("SC_ANIME_TIMEHOLE_START(" + Pos(2, 2) + ")");
    UntilPlaying(state.timeHole.handle);
    int highest[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        Frame();
        highest[0] = std::max(highest[0], GetEffectFrame(state.singularity.handle));
        highest[1] = std::max(highest[1], GetEffectFrame(state.timeHole.handle));
    }
    EXPECT_EQ(highest[0], 208);
    EXPECT_EQ(highest[1], 188);
    EXPECT_GE(GetEffectFrame(state.singularity.handle), 120);
    EXPECT_GE(GetEffectFrame(state.timeHole.handle), 70);
    EXPECT_GT(Run("SC_ANIME_SINGULAR_STOP_B() SC_ANIME_TIMEHOLE_STOP_B()"), 0);
    EXPECT_EQ(CountEffectsPlaying(16) + CountEffectsPlaying(41), 0);
}

TEST_F(DemoScriptEffectsTest, TheGameOverAnimationPassesFrame194) {
    const int frames = Run("SC_GAME_OVER_ANIME_B()");
    EXPECT_GT(frames, 194);
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
}

TEST_F(DemoScriptEffectsTest, EveryCutInAndTheReplacementEffectPlayAsScreenEffects) {
    for (const int id : {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105}) {
        const int handle = StartScreenEffect(id, 0, 0);
        ASSERT_GE(handle, 0) << id;
        UntilPlaying(handle);
        int frames = 0;
        while (CountEffectsPlaying(id) != 0 && frames < 500) {
            Frame();
            ++frames;
        }
        EXPECT_GT(frames, 30) << id;
        EXPECT_LT(frames, 500) << id;
    }
}

}  // namespace

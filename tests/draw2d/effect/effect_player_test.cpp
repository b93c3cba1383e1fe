// The effect player and its loader on packages written by the content kit: slot states, the end test, frame steps,
// groups, fades, children, cues, the loader's states, deferred stops, the camera zoom, refused packages, sprite
// placement and colours, and one effect read back in pixels.
#include "draw2d/draw2d_fixture.h"

#include "draw2d/providers/boot_logo.h"
#include "app/flow/game_language.h"
#include "app/sound/sound_manager.h"
#include "contentkit/effect_source.h"
#include "contentkit/pack_entry_table_writer.h"
#include "contentkit/startup_content.h"
#include "data/records/tag_map_state.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/view/map_view.h"
#include "platform/os/log_sink.h"
#include "support/effect_data.h"
#include "support/recording_context_2d.h"

#include <algorithm>
#include <string>
#include <utility>

namespace draw2dtest {
namespace {

// Effect 0 (preloaded): ten frames, frame f one untextured sprite at x = 10 f. Effect 1 (preloaded): textured from
// the shared set. 2: two textures of its own; 3: effect 2 as a child drawn first; 4: sound sheet 5 with cues;
// 5 and 6: camera zoom values 25 and 100; 7: malformed; 9: a map-view window; 10..80: small loaded effects; 81:
// placed in the world; 108 and 110: the language textures.
std::string TestEffectSource() {
    std::string s = "preload 2\neffect 0\nframes 10\n";
    for (int f = 0; f < 10; ++f) {
        s += "sprite " + std::to_string(f) + " " + std::to_string(10 * f) + " 0 4 4 color FF0000FF untextured\n";
    }
    s += "effect 1\nframes 4\nsprite 0-3 -200 -200 400 400 uv 4 4 8 8 tex 6\n";
    s += "effect 2\nframes 20\nset1 2\nsprite 0-19 -4 -4 8 8 uv 0 0 8 8 tex 1\n";
    s += "effect 3\nframes 20\nchild 2 first\nsprite 0-19 -4 -4 8 8 untextured\n";
    s += "effect 4\nframes 30\nstartsound 2\nsheet 5\ncue 2 11\ncue 4 12\nvoice 3 7\n"
         "sprite 0-29 0 0 4 4 untextured\n";
    s += "effect 5\nframes 10\nzoom 25 2\nsprite 0-9 0 0 4 4 untextured\n";
    s += "effect 6\nframes 10\nzoom 100 0\nsprite 0-9 0 0 4 4 untextured\n";
    s += "effect 8\nframes 4\nsprite 0-3 0 0 4 4 depth 5 untextured\nsprite 0-3 100 0 4 4 depth 1 untextured\n";
    s += "effect 9\nframes 10\nwindow 2 4\nsprite 0-9 0 0 4 4 untextured\n";
    for (int id = 10; id <= 80; ++id) s += "effect " + std::to_string(id) + "\nframes 3\n";
    s += "effect 81\nframes 4\nscreen 2\nsprite 0-3 0 0 4 4 untextured\n";
    s += "effect 108\nframes 5\nset1 1\nsprite 0-4 0 0 4 4\n";
    s += "effect 110\nframes 5\nset1 1\nsprite 0-4 0 0 4 4\n";
    return s;
}


class EffectPlayerTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::EffectSourceSet set;
        std::string error;
        ASSERT_TRUE(contentkit::ParseEffectSource(TestEffectSource(), set, error)) << error;
        contentkit::ArchiveWriter packages;
        contentkit::ArchiveWriter textures;
        contentkit::AddEffectPackages(set, packages, textures);
        // Effect 7: a header that is not 32 bytes.
        packages.AddWithIndex(8, "EFF00007.BIN", contentkit::WritePackEntryTable({std::vector<uint8_t>(20)}));
        ASSERT_TRUE(packages.WriteFile(data_.Dir() / "data/anime/effps4.cpk", error)) << error;
        ASSERT_TRUE(textures.WriteFile(data_.Dir() / "data/anime/effwin.cpk", error)) << error;
        ASSERT_TRUE(testsupport::WriteLanguageTestImages(
            data_.Path(), {kEffectSharedImageId, kEffectImageId108, kEffectImageId110}, error))
            << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
    }

    void TearDown() override {
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        ResetEffectScreenFlag();
        GetSoundManager().Reset();
        mapview::ReleaseMapView();  // nothing without a view
        ReleaseMapCamera();
        ReleaseMapViewState();
        plat::os::SetLogSink(nullptr);
        Draw2DTest::TearDown();
    }

    static int Start(int id, int group = kEffectGroupAll, int loop = 0, int mode = 3, float z = 0.0f) {
        return StartEffect(id, mode, 0.0f, 0.0f, z, 1, group, loop, -1, 0, nullptr, 1.0f, 255, 255, 255, 255);
    }

    // Starts a loaded effect and runs the loader to its end.
    static int StartLoaded(int id, int group = kEffectGroupAll) {
        const int n = Start(id, group);
        LoadEffectPackagesNow();
        return n;
    }

    // Loader steps with the file layer pumped between them, recording each state entered; at most `limit`.
    static std::vector<int> RunLoader(int limit = 200) {
        std::vector<int> states{GetEffectPackageLoaderState()};
        for (int i = 0; i < limit && GetEffectPackageLoaderState() != kEffectLoaderIdle; ++i) {
            UpdateEffectPackageLoader();
            if (GetEffectPackageLoaderState() != states.back()) states.push_back(GetEffectPackageLoaderState());
            PumpFileLoadOnce();
        }
        return states;
    }

    // The (bank, cue) pairs of the sound effects queued so far.
    static std::vector<std::pair<int, int>> QueuedSe() {
        std::vector<std::pair<int, int>> out;
        for (int b = 0; b < kSeBatchCount; ++b) {
            const SeBatch& batch = GetSoundManager().Batch(b);
            if (batch.state == SeBatch::kFree) continue;
            for (int k = 0; k < kSeBatchSlots; ++k) {
                if (batch.used[k] != 0) out.emplace_back(batch.bank[k], batch.cue[k]);
            }
        }
        return out;
    }
};

TEST_F(EffectPlayerTest, SixtyFourSlotsThenRefusedUntilAFinishedSlotHasHadFourUpdates) {
    EXPECT_EQ(GetPreloadedEffectCount(), 2);
    for (int n = 0; n < kEffectSlotCount; ++n) ASSERT_EQ(Start(0, 1, 1), n);
    EXPECT_EQ(Start(0), -1);
    EXPECT_EQ(CountEffectsPlaying(0), 64);
    EXPECT_EQ(CountPreloadedEffectSlots(), 64);
    FinishEffectSlot(GetEffectSlot(5));
    for (int update = 1; update <= 3; ++update) {
        UpdateEffectSlots(1);
        EXPECT_EQ(Start(0), -1) << update;
    }
    UpdateEffectSlots(1);
    EXPECT_EQ(GetEffectState(5), kEffectStateIdle);
    EXPECT_EQ(Start(0), 5);
}

TEST_F(EffectPlayerTest, ANonLoopingEffectOfTenFramesEndsAtFrameNineALoopingOneGoesBack) {
    const int once = Start(0);
    const int looping = Start(0, kEffectGroupAll, 1);
    SetEffectLoopStart(looping, 3);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        UpdateEffectSlots(kEffectGroupAll);
        frames.push_back(GetEffectFrame(once));
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(GetEffectState(once), kEffectStatePlaying);
    UpdateEffectSlots(kEffectGroupAll);  // the end test at frame 9
    EXPECT_EQ(GetEffectState(once), kEffectStateFinishing);
    EXPECT_EQ(GetEffectFrame(once), 9);
    EXPECT_EQ(GetEffectFrame(looping), 4);  // back to 3, then advanced
    // A frame limit ends the animation earlier: at limit - 1.
    SetEffectFrame(looping, 0);
    SetEffectFrameLimit(looping, 5);
    SetEffectLoop(looping, 0);  // also lifts the limit again
    EXPECT_EQ(GetEffectSlot(looping)->frameLimit, kEffectNoFrameLimit);
}

TEST_F(EffectPlayerTest, EachStepDrawsTheFrameBeforeTheAdvance) {
    testsupport::RecordingGraphicsContext2D recorder;
    const int n = Start(0, kEffectGroupAll, 1);
    SetEffectFrameStep(n, 2);
    std::vector<float> drawnX;
    for (int i = 0; i < 4; ++i) {
        recorder.Clear();
        UpdateEffectSlots(kEffectGroupAll);
        ASSERT_FALSE(recorder.draws.empty());
        // Screen placement: corner 0 at (cx x scale + x + 480, cy x scale + y + 272) of 960 x 544.
        drawnX.push_back(recorder.draws.back().vertices[0].x);
    }
    // (The 2D layer fits the 960 x 544 screen to the 16:9 target about its centre: a little under one to one.)
    ASSERT_EQ(drawnX.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(drawnX[i], 480.0f + 20.0f * static_cast<float>(i), 0.5f) << i;
    EXPECT_EQ(GetEffectFrame(n), 8);
    // A frame outside the table (SetEffectFrame takes any) draws nothing.
    SetEffectLoop(n, 0);
    SetEffectFrame(n, -5);
    recorder.Clear();
    UpdateEffectSlots(kEffectGroupAll);
    EXPECT_TRUE(std::none_of(recorder.draws.begin(), recorder.draws.end(),
                             [](const testsupport::RecordedDraw2D& d) { return d.vertices[0].x >= 480.0f; }));
}

TEST_F(EffectPlayerTest, GroupSixBindsEveryGroupButStepsOnlyGroupSix) {
    const int waiting = Start(2, 3);
    ASSERT_EQ(GetEffectState(waiting), kEffectStateWaitPackage);
    RunLoader();
    const int mine = Start(0, kEffectGroupAll);
    const int other = Start(0, 3);
    GetEffectSlot(waiting)->state = kEffectStateWaitPackage;  // as if its package had just become ready
    UpdateEffectSlots(kEffectGroupAll);
    EXPECT_EQ(GetEffectState(waiting), kEffectStatePlaying);
    EXPECT_EQ(GetEffectFrame(mine), 1);
    EXPECT_EQ(GetEffectFrame(other), 0);
    EXPECT_EQ(GetEffectFrame(waiting), 0);
    UpdateEffectSlots(3);
    EXPECT_EQ(GetEffectFrame(other), 1);
    EXPECT_EQ(GetEffectFrame(mine), 1);
}

TEST_F(EffectPlayerTest, AFadeOutOverThirtyFramesScalesAlphaAndFinishes) {
    testsupport::RecordingGraphicsContext2D recorder;
    const int n = Start(0, kEffectGroupAll, 1);
    StartEffectFadeOut(n, 0.0f, 30);
    std::vector<uint32_t> alphas;
    for (int i = 0; i < 30; ++i) {
        recorder.Clear();
        UpdateEffectSlots(kEffectGroupAll);
        ASSERT_FALSE(recorder.draws.empty()) << i;
        alphas.push_back(recorder.draws.back().vertices[0].color >> 24);
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(alphas[static_cast<std::size_t>(i)], static_cast<uint32_t>(255.0f * (1.0f - i / 30.0f))) << i;
    }
    EXPECT_EQ(GetEffectState(n), kEffectStatePlaying);
    UpdateEffectSlots(kEffectGroupAll);
    EXPECT_EQ(GetEffectState(n), kEffectStateFinishing);
}

TEST_F(EffectPlayerTest, ColourModesAndScreenFixedSprites) {
    testsupport::RecordingGraphicsContext2D recorder;
    const int n = StartEffect(0, 3, 100.0f, 50.0f, 0.0f, 1, kEffectGroupAll, 1, -1, 0, nullptr, 2.0f, 1, 2, 3, 4);
    EffectSlot& s = *GetEffectSlot(n);
    struct Case {
        int mode;
        uint32_t color;
    };
    const uint8_t slotColor[4] = {10, 20, 30, 40};
    std::copy(slotColor, slotColor + 4, s.slotColor);
    for (const Case c : {Case{0, 0xFF0000FFu}, Case{1, 0x281E140Au}, Case{2, 0x280000FFu}}) {
        s.colorMode = c.mode;
        recorder.Clear();
        UpdateEffectSlots(kEffectGroupAll);
        ASSERT_FALSE(recorder.draws.empty());
        EXPECT_EQ(recorder.draws.back().vertices[3].color, c.color) << c.mode;
    }
    // Corner 3 of frame 2's sprite: (20 + 4) x 2 + 100 + 480, (0 + 4) x 2 + 50 + 272.
    SetEffectFrame(n, 2);
    recorder.Clear();
    UpdateEffectSlots(kEffectGroupAll);
    EXPECT_NEAR(recorder.draws.back().vertices[3].x, 628.0f, 1.5f);
    EXPECT_NEAR(recorder.draws.back().vertices[3].y, 330.0f, 1.5f);
    // Mode 1 raises z by 0.5, to at most 1.0.
    EXPECT_FLOAT_EQ(GetEffectSlot(Start(0, kEffectGroupAll, 0, 1, 0.7f))->z, 1.0f);
    EXPECT_FLOAT_EQ(GetEffectSlot(Start(0, kEffectGroupAll, 0, 1, 0.2f))->z, 0.7f);
}

TEST_F(EffectPlayerTest, ALoadedEffectGoesThroughStatesOneTwoAndIdle) {
    const int n = Start(2);
    EXPECT_EQ(GetEffectState(n), kEffectStateWaitPackage);
    EXPECT_EQ(GetEffectPackageLoaderState(), kEffectLoaderStart);
    EXPECT_EQ(Start(0), -1);  // nothing starts while a package loads, preloaded effects neither
    const std::vector<int> states = RunLoader();
    EXPECT_EQ(states.front(), kEffectLoaderStart);
    EXPECT_EQ(states.back(), kEffectLoaderIdle);
    EXPECT_NE(std::find(states.begin(), states.end(), kEffectLoaderPackageLoaded), states.end());
    EXPECT_EQ(std::find(states.begin(), states.end(), kEffectLoaderLanguageTextures), states.end());
    EXPECT_EQ(GetEffectState(n), kEffectStatePlaying);
    const EffectSlot& s = *GetEffectSlot(n);
    ASSERT_NE(s.set1, nullptr);
    EXPECT_EQ(s.set1->count, 2);
    EXPECT_NE(s.set1->textures[1], nullptr);
    EXPECT_EQ(CountPreloadedEffectSlots(), 63);
    // A second slot of the same effect binds the loaded package at once; the package goes with the last slot.
    const int again = Start(2);
    EXPECT_EQ(GetEffectState(again), kEffectStatePlaying);
    StopEffectSlot(n, 0);
    EXPECT_EQ(GetEffectSlot(again)->set1->count, 2);
    StopEffectSlot(again, 0);
    const int third = Start(2);
    EXPECT_EQ(GetEffectState(third), kEffectStateWaitPackage);
    RunLoader();
    // A stop that releases the package while another slot plays it takes that slot along (it would draw from freed
    // data otherwise).
    const int fourth = Start(2);
    StopEffectSlot(third, 1);
    EXPECT_EQ(IsEffectSlotInUse(fourth), 0);
    EXPECT_EQ(GetEffectSlot(fourth)->header, nullptr);
    UpdateEffectSlots(kEffectGroupAll);
}

TEST_F(EffectPlayerTest, LanguageTexturesForEffects108And110) {
    for (const int id : {108, 110}) {
        SCOPED_TRACE(id);
        const int n = Start(id);
        const std::vector<int> states = RunLoader();
        EXPECT_EQ(states, (std::vector<int>{kEffectLoaderStart, kEffectLoaderLanguageTextures,
                                            kEffectLoaderPackageLoaded, kEffectLoaderIdle}));
        ASSERT_NE(GetEffectSlot(n)->set1, nullptr);
        EXPECT_EQ(GetEffectSlot(n)->set1->count, 1);
        EXPECT_NE(GetEffectSlot(n)->set1->textures[0], nullptr);
        StopEffectSlot(n, 1);
    }
}

TEST_F(EffectPlayerTest, SoundSheetCuesAndTheStartSound) {
    const int n = Start(4, kEffectGroupAll, 1);
    std::vector<int> states = RunLoader(20);
    EXPECT_EQ(states.back(), kEffectLoaderWaitSheet);
    EXPECT_EQ(GetEffectState(n), kEffectStateWaitPackage);
    EXPECT_EQ(GetSoundManager().CountPendingCommands(kSoundLoadSeBank), 1);
    GetSoundManager().Reset();  // the sheet load is over
    UpdateEffectPackageLoader();
    EXPECT_EQ(GetEffectPackageLoaderState(), kEffectLoaderIdle);
    EXPECT_EQ(GetEffectState(n), kEffectStatePlaying);
    // Frame 0: the start sound on sheet 0; frames 2 and 4: the slot cues on sheet 1; frame 3: the voice cue.
    std::vector<std::pair<int, int>> se;
    std::vector<int> voices;
    for (int f = 0; f < 6; ++f) {
        UpdateEffectSlots(kEffectGroupAll);
        for (const auto& cue : QueuedSe()) se.push_back(cue);
        voices.push_back(GetSoundManager().CountPendingCommands(kSoundPlayVoice));
        GetSoundManager().Reset();
    }
    EXPECT_EQ(se, (std::vector<std::pair<int, int>>{{0, 2}, {1, 11}, {1, 12}}));
    EXPECT_EQ(voices, (std::vector<int>{0, 0, 0, 1, 0, 0}));
}

TEST_F(EffectPlayerTest, AStopDuringTheLoadIsCarriedOutWhenItCompletes) {
    const int n = Start(2);
    UpdateEffectPackageLoader();
    StopEffectSlot(n, 0);
    EXPECT_EQ(IsEffectSlotInUse(n), 1);
    EXPECT_EQ(GetEffectSlot(n)->stopRequested, 1);
    RunLoader();
    EXPECT_EQ(IsEffectSlotInUse(n), 0);
    EXPECT_EQ(GetEffectFrame(n), 0);  // a stopped slot's frame is 0
    EXPECT_EQ(GetEffectFrame(64), -1);  // no such slot
    // Its package went with it: the next start loads it again.
    Start(2);
    EXPECT_EQ(GetEffectPackageLoaderState(), kEffectLoaderStart);
}

TEST_F(EffectPlayerTest, AChildThatWaitsForItsPackageIsDrawnBeforeItsParent) {
    const int parent = StartLoaded(3);
    // The parent's package arrived; its child (effect 2) started loading and the parent waits for it.
    EXPECT_EQ(GetEffectState(parent), kEffectStateWaitChild);
    const int child = GetEffectSlot(parent)->child;
    EXPECT_GT(child, parent);
    EXPECT_EQ(GetEffectSlot(child)->id, 2);
    LoadEffectPackagesNow();
    UpdateEffectSlots(kEffectGroupAll);
    // The two records changed places: the child now has the lower index and is stepped first.
    EXPECT_EQ(GetEffectSlot(parent)->id, 2);
    EXPECT_EQ(GetEffectSlot(child)->id, 3);
    EXPECT_EQ(GetEffectState(parent), kEffectStatePlaying);
    EXPECT_EQ(GetEffectState(child), kEffectStatePlaying);
    EXPECT_EQ(GetEffectSlot(child)->child, parent);
}

TEST_F(EffectPlayerTest, CameraZoomRequests) {
    MapCameraCtrl* camera = &CreateMapCamera(CreateMapViewState());
    struct Case {
        int id;
        int32_t zoom;
        int delayUpdates;
        int32_t steps;  // the fast kind from the farthest zoom: the distance / 1280
    };
    for (const Case c : {Case{5, 65536, 2, 35}, Case{6, 31744, 0, 8}}) {
        SCOPED_TRACE(c.id);
        camera->zoom = 20480;
        camera->moveFlags = 0;
        StartLoaded(c.id);
        for (int i = 0; i < c.delayUpdates - 1; ++i) UpdateEffectPackageLoader();
        UpdateEffectPackageLoader();
        EXPECT_FALSE(camera->IsMoveFinished());
        EXPECT_EQ(camera->zoomTarget, c.zoom);
        EXPECT_EQ(camera->zoomStepper.stepCount, c.steps);
    }
    // Without a camera nothing is asked, and a camera made afterwards is not moved either.
    ReleaseMapCamera();
    StopEffectSlot(FindEffectSlotById(5), 1);
    StartLoaded(5);
    for (int i = 0; i < 2; ++i) UpdateEffectPackageLoader();
    camera = &CreateMapCamera(*GetMapViewState());
    for (int i = 0; i < 2; ++i) UpdateEffectPackageLoader();
    EXPECT_TRUE(camera->IsMoveFinished());
}

TEST_F(EffectPlayerTest, AMalformedPackageIsRefusedAndTheLoaderGoesOn) {
    plat::os::SetLogSink(plat::os::DiscardLog);
    const int n = Start(7);
    ASSERT_GE(n, 0);
    RunLoader();
    EXPECT_EQ(GetEffectPackageLoaderState(), kEffectLoaderIdle);
    EXPECT_EQ(IsEffectSlotInUse(n), 0);
    EXPECT_EQ(StartLoaded(2), n);
    EXPECT_EQ(GetEffectState(n), kEffectStatePlaying);
}

TEST_F(EffectPlayerTest, WithEveryPackageRecordTakenANewLoadedEffectIsRefused) {
    // Records 0 and 1 hold the preloaded packages; 62 loaded effects take the rest.
    for (int id = 10; id < 72; ++id) ASSERT_GE(StartLoaded(id), 0) << id;
    EXPECT_EQ(Start(72), -1);
    EXPECT_EQ(GetEffectPackageLoaderState(), kEffectLoaderIdle);
    // Slots 0 to 61 play the loaded effects: an effect whose package is there still starts, and so does a
    // preloaded one, in the next free slots; then every slot is taken.
    EXPECT_EQ(Start(10), 62);
    EXPECT_EQ(Start(0), 63);
    EXPECT_EQ(Start(0), -1);
}

TEST_F(EffectPlayerTest, TheMapViewWindowAndTheScreenFlag) {
    HideMapView();
    const int n = StartLoaded(9);
    std::vector<int> flags;
    std::vector<uint32_t> sideBars;
    for (int i = 0; i < 6; ++i) {
        UpdateEffectSlots(kEffectGroupAll);
        flags.push_back(GetEffectScreenFlag());
        sideBars.push_back(GetAspectBarFlags() & 1u);
    }
    // Frames 0..5 stepped: [2, 4) shows the map view (its side-bar bit clear), 4 and later hide it again.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(sideBars, (std::vector<uint32_t>{1, 1, 0, 0, 1, 1}));
    ForceEffectScreenFlagOn();
    EXPECT_EQ(GetEffectScreenFlagOverride(), 1);
    ResetEffectScreenFlag();
    EXPECT_EQ(GetEffectScreenFlag(), 0);
    EXPECT_EQ(GetEffectScreenFlagOverride(), 0);
    StopEffectSlot(n, 1);
}

TEST_F(EffectPlayerTest, TheMapViewRequestGivesWayToAPlayingEffectsScreenFlag) {
    // Side-bar bit set: the map view is hidden. Each frame applies the request, then clears it, as the map loop does.
    auto frame = [](bool hidden) {
        RequestMapViewHidden(hidden);
        RunEffectScreenFlagOverride();
        ResetEffectScreenFlag();
        return GetAspectBarFlags() & 1u;
    };
    HideMapView();
    EXPECT_EQ(frame(false), 0u) << "a map task shows the view";
    EXPECT_EQ(frame(true), 1u) << "a full-screen window hides it";
    EXPECT_EQ(frame(false), 0u);

    // Effect 9 holds its own flag from frame 2 (shown) and from frame 4 (hidden): while it plays, its flag wins over
    // the opposite request.
    const int n = StartLoaded(9);
    std::vector<uint32_t> bars;
    for (int i = 0; i < 6; ++i) {
        UpdateEffectSlots(kEffectGroupAll);
        const bool hidden = GetEffectScreenFlag() != 2;  // always ask for the opposite of the effect's hidden state
        RequestMapViewHidden(hidden);
        RunEffectScreenFlagOverride();
        bars.push_back(GetAspectBarFlags() & 1u);
    }
    // Frames 0 and 1: no flag of its own, the request (hidden) holds; then the effect's shown and hidden frames.
    EXPECT_EQ(bars, (std::vector<uint32_t>{1, 1, 0, 0, 1, 1}));
    StopEffectSlot(n, 1);
}

TEST_F(EffectPlayerTest, AnEffectIsDrawnInPixels) {
    // Effect 1 (the inside of the shared set's green texture 6) on the middle of the screen.
    SetVirtualScreen(0);
    Start(1, kEffectGroupAll, 1);
    UpdateEffectSlots(kEffectGroupAll);
    const Pixel centre = TargetPixel(0, kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[0], 0);
    const Pixel corner = TargetPixel(0, 1, 1);
    EXPECT_EQ(corner[1], 0);
}

TEST_F(EffectPlayerTest, SpritesAreDrawnInRecordOrderOrByDepth) {
    testsupport::RecordingGraphicsContext2D recorder;
    const int n = StartLoaded(8);
    for (const int sorted : {0, 1}) {
        GetEffectSlot(n)->sortByDepth = sorted;
        recorder.Clear();
        UpdateEffectSlots(kEffectGroupAll);
        std::vector<float> xs;
        for (const auto& draw : recorder.draws) {
            if (draw.vertices.size() == 4 && draw.vertices[0].x >= 400.0f) xs.push_back(draw.vertices[0].x);
        }
        ASSERT_EQ(xs.size(), 2u) << sorted;
        EXPECT_EQ(xs[0] > xs[1], sorted == 1) << sorted;  // depth 1 (x 100) before depth 5 (x 0) when sorted
    }
}


TEST_F(EffectPlayerTest, AnEffectAttachedToASquadStandsAtItsCellAndHeight) {
    // A map view drawing its sprite pass over an 8 x 6 map whose cell (6, 4) is three height steps up.
    ResetMapPhaseContext();
    ResetMapCellGrid(8, 6);
    GetMapGrid().At(6, 4)->height = 3;
    CreateMapProjection(1);
    CreateMapCamera(CreateMapViewState());
    mapview::GetMapViewObjects().exists = true;
    SetDrawPassWord(1);
    testsupport::RecordingGraphicsContext2D recorder;

    // World space: half a unit to a cell, a quarter unit to a height step; a squad's height offset of its layer
    // (-8, 0, 46 for layers 0, 1, 2) counts -0.01 a step, as its piece is drawn.
    struct Case {
        int16_t x, y;
        uint8_t layer;
        int16_t layerHeight;
        float worldX, worldY, worldZ;
    };
    const Case cases[] = {
        {6, 4, 2, 46, 3.0f, 0.29f, 2.0f},  // in the air over the raised cell
        {6, 4, 1, 0, 3.0f, 0.75f, 2.0f},   // on the ground of the same cell
        {1, 5, 0, -8, 0.5f, 0.08f, 2.5f},  // submerged on flat ground
    };
    const auto quads = [&recorder] {
        std::vector<std::vector<Vertex2D>> out;
        for (const auto& draw : recorder.draws) {
            if (draw.vertices.size() == 4) out.push_back(draw.vertices);
        }
        return out;
    };
    for (const Case& c : cases) {
        TagMapState squad{};
        squad.x = c.x;
        squad.y = c.y;
        squad.layer = c.layer;
        squad.layerHeight = c.layerHeight;
        squad.onMap = 1;
        // Effect 81 twice: attached to the squad with its own position at the origin, and unattached at the world
        // point worked out above. Both must land on the same corners.
        const int attached = Start(81, kEffectGroupAll, 1, 0);
        LoadEffectPackagesNow();
        SetEffectUserData(attached, &squad, 1);
        const int placed = StartEffect(81, 0, c.worldX, c.worldY, c.worldZ, 1, kEffectGroupAll, 1, -1, 0, nullptr, 1.0f,
                                       255, 255, 255, 255);
        ASSERT_LT(attached, placed);
        recorder.Clear();
        UpdateEffectSlots(kEffectGroupAll);
        const std::vector<std::vector<Vertex2D>> drawn = quads();
        ASSERT_EQ(drawn.size(), 2u) << c.x << "," << c.y;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(drawn[0][k].x, drawn[1][k].x, 0.01f) << c.x << "," << c.y << " corner " << k;
            EXPECT_NEAR(drawn[0][k].y, drawn[1][k].y, 0.01f) << c.x << "," << c.y << " corner " << k;
            EXPECT_NEAR(drawn[0][k].z, drawn[1][k].z, 1e-5f) << c.x << "," << c.y << " corner " << k;
        }
        StopEffectSlot(attached, 1);
        StopEffectSlot(placed, 1);
    }

    // Attached to nothing, a slot keeps its own position.
    const int loose = Start(81, kEffectGroupAll, 1, 0);
    LoadEffectPackagesNow();
    SetEffectUserData(loose, nullptr, 1);
    const int origin = Start(81, kEffectGroupAll, 1, 0);
    recorder.Clear();
    UpdateEffectSlots(kEffectGroupAll);
    const std::vector<std::vector<Vertex2D>> drawn = quads();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0][0].x, drawn[1][0].x, 0.01f);
    EXPECT_NEAR(drawn[0][0].y, drawn[1][0].y, 0.01f);
    StopEffectSlot(loose, 1);
    StopEffectSlot(origin, 1);

    SetDrawPassWord(0);
    ResetMapPhaseContext();
}

}  // namespace
}  // namespace draw2dtest

namespace draw2dtest {
namespace {

// A `text` statement draws its words as the effect's set-1 texture: white ink (alpha) along the middle of a clear
// 512 x 64 picture; a statement without words, with a texture index out of range or before any effect is refused
// with its line.
TEST(EffectCaptionTest, TheWordsBecomeTheEffectsTextureAndBadStatementsAreRefused) {
    contentkit::EffectSourceSet set;
    std::string error;
    ASSERT_TRUE(contentkit::ParseEffectSource("effect 87\nframes 2\nset1 1\ntext 0 PLAYER PHASE\n", set, error))
        << error;
    const auto caption = set.captions.find({87, 0});
    ASSERT_NE(caption, set.captions.end());
    constexpr std::size_t kHeader = 128;  // a DDS file's magic and header
    ASSERT_EQ(caption->second.size(), kHeader + 512u * 64u * 4u);
    const auto alpha = [&](int x, int y) { return caption->second[kHeader + (std::size_t(y) * 512 + x) * 4 + 3]; };
    int inked = 0;
    for (int x = 0; x < 512; ++x) inked += alpha(x, 32) > 128 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the words' strokes cross the middle row";
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(511, 63), 0);

    for (const char* bad : {"effect 1\nframes 2\ntext 0\n", "effect 1\nframes 2\ntext 64 WORDS\n",
                            "text 0 WORDS\n"}) {
        contentkit::EffectSourceSet other;
        EXPECT_FALSE(contentkit::ParseEffectSource(bad, other, error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace draw2dtest

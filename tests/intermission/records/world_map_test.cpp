// The world-map screen on small effects: invalid locations and an animation that cannot start end at once with 3;
// "Ok" wins over the skips; a key during the opening fade only cuts the fade; the display time closes with -1 and a
// kept fade to black; the caption slides to 1755 while the animation loops and its linked effect is held.
#include "intermission/records/world_map_screen.h"
#include "script/providers/world_map.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "support/effect_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Location 1 (effect 187) has a linked effect (190); location 2 (188) has none. 189 is never loaded.
std::string WorldMapEffectSource() {
    return "preload 0\n"
           "effect 187\nframes 300\nchild 190\nsprite 0-299 0 0 4 4 untextured\n"
           "effect 188\nframes 300\nsprite 0-299 0 0 4 4 untextured\n"
           "effect 189\nframes 10\nsprite 0-9 0 0 4 4 untextured\n"
           "effect 190\nframes 200\nsprite 0-199 0 0 4 4 untextured\n";
}

uint64_t Bit(int action) { return uint64_t{1} << action; }

class WorldMapTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::WriteEffectArchives(WorldMapEffectSource(), data_.Path(), error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        StopScreenFade();
        Press(0);
    }
    void TearDown() override {
        DestroyWorldMap();
        Press(0);
        StopScreenFade();
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        Draw2DTest::TearDown();
    }
    static void Press(uint64_t triggered) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = triggered;
        input.held = 0;
    }
    // One game frame: the loader, the screen, the fade drawn after the scene.
    static int32_t Frame() {
        LoadEffectPackagesNow();
        const int32_t result = UpdateWorldMap();
        DrawScreenFade();
        return result;
    }
    // Frames without input until the opening fade is over; false when it never ends.
    static bool PastOpeningFade() {
        for (int i = 0; i < 60; ++i) {
            if (Frame() != 0) return false;
            if (GetScreenFadeState() == kScreenFadeOff && GetWorldMapScreen()->opening == 0) return true;
        }
        return false;
    }
    // Frames until the screen reports a result (0 after `limit` frames).
    static int32_t RunToResult(int limit, int* frames = nullptr) {
        for (int i = 1; i <= limit; ++i) {
            const int32_t result = Frame();
            if (result != 0) {
                if (frames != nullptr) *frames = i;
                return result;
            }
        }
        return 0;
    }
    static int SlotsInUse() {
        int n = 0;
        for (int i = 0; i < kEffectSlotCount; ++i) n += IsEffectSlotInUse(i) != 0 ? 1 : 0;
        return n;
    }
};

TEST_F(WorldMapTest, UnknownLocationsAndAnimationsThatCannotStartEndAtOnce) {
    EXPECT_EQ(UpdateWorldMap(), 2) << "no screen";
    for (const int32_t location : {0, 56, -3}) {
        SCOPED_TRACE(location);
        EXPECT_EQ(CreateWorldMap({location, 0, 0}), 3);
        EXPECT_EQ(UpdateWorldMap(), 3);
        EXPECT_EQ(SlotsInUse(), 0) << "nothing is shown";
        DestroyWorldMap();
    }
    // The loader busy with another package: the location's animation cannot start, and the screen does not wait.
    ASSERT_GE(StartEffect(189, 1, 0, 0, 0, 1, 9, 0, -1, 0, nullptr, 1.0f, 255, 255, 255, 255), 0);
    EXPECT_EQ(CreateWorldMap({2, 0, 0}), 3);
    EXPECT_EQ(UpdateWorldMap(), 3);
    EXPECT_STREQ(WorldMapCaptionKey(1), "WorldMap_001");
    EXPECT_STREQ(WorldMapCaptionKey(55), "WorldMap_055");
    EXPECT_STREQ(WorldMapCaptionKey(56), "_ERROR");
}

TEST_F(WorldMapTest, OkWinsOverTheSkipsAndTheScreenClosesOnceItsEffectsHaveFinished) {
    struct Case {
        uint64_t keys;
        int32_t result;
    } cases[] = {
        {Bit(kActionOk) | Bit(kActionSkip) | Bit(kActionSkipLong), 1},
        {Bit(kActionSkip) | Bit(kActionSkipLong), -2},
        {Bit(kActionSkipLong), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        ASSERT_EQ(CreateWorldMap({1, 0, 0}), 1);
        ASSERT_TRUE(PastOpeningFade());
        for (int i = 0; i < 100; ++i) ASSERT_EQ(Frame(), 0) << "no display time: it waits for input";
        EXPECT_EQ(GetWorldMapScreen()->timer, -1);
        ASSERT_GE(GetWorldMapScreen()->linkedSlot, 0);
        Press(c.keys);
        EXPECT_EQ(Frame(), 0) << "the effects finish first";
        Press(0);
        EXPECT_EQ(GetWorldMapScreen()->closing, 1);
        int frames = 0;
        EXPECT_EQ(RunToResult(10, &frames), c.result);
        EXPECT_EQ(frames, 4);
        EXPECT_EQ(SlotsInUse(), 0);
        DestroyWorldMap();
        EXPECT_EQ(UpdateWorldMap(), 2);
    }
}

TEST_F(WorldMapTest, AKeyDuringTheOpeningFadeOnlyCutsItAndStopsTheDisplayTime) {
    ASSERT_EQ(CreateWorldMap({2, 1, 30}), 1);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    Press(Bit(kActionOk));
    EXPECT_EQ(Frame(), 0);
    Press(0);
    const WorldMapManager* screen = GetWorldMapScreen();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    EXPECT_EQ(screen->opening, 0);
    EXPECT_EQ(screen->timer, -1);
    EXPECT_EQ(screen->closing, 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Frame(), 0) << "the display time no longer runs";
    Press(Bit(kActionSkip));
    EXPECT_EQ(RunToResult(10), -2);
}

TEST_F(WorldMapTest, TheDisplayTimeClosesWithMinusOneBehindAKeptFadeToBlack) {
    ASSERT_EQ(CreateWorldMap({2, 1, 30}), 1);
    EXPECT_EQ(GetWorldMapScreen()->timer, 30);
    ASSERT_TRUE(PastOpeningFade());
    const int32_t left = GetWorldMapScreen()->timer;
    int frames = 0;
    EXPECT_EQ(RunToResult(100, &frames), -1);
    EXPECT_EQ(frames, left + 1 + 4) << "one frame past the time, then the effects' four finishing frames";
    EXPECT_TRUE(IsScreenFadeKept());
    for (int i = 0; i < 25; ++i) DrawScreenFade();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeHeld);
    EXPECT_FLOAT_EQ(GetScreenFadeColor().a, 1.0f) << "the fade ends opaque black";

    // A key in the frame the time runs out closes with the key's result; the fade to black still runs.
    DestroyWorldMap();
    StopScreenFade();
    ASSERT_EQ(CreateWorldMap({2, 1, 30}), 1);
    ASSERT_TRUE(PastOpeningFade());
    while (GetWorldMapScreen()->timer > 0) ASSERT_EQ(Frame(), 0);
    Press(Bit(kActionSkipLong));
    EXPECT_EQ(Frame(), 0);
    Press(0);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    EXPECT_EQ(RunToResult(10), -3);
}

TEST_F(WorldMapTest, TheCaptionSlidesToItsStopWhileTheAnimationLoops) {
    ASSERT_EQ(CreateWorldMap({1, 0, 0}), 1);
    ASSERT_TRUE(PastOpeningFade());
    const WorldMapManager* screen = GetWorldMapScreen();
    EXPECT_FLOAT_EQ(screen->captionX, 0.0f) << "the caption starts at the centre";
    while (GetEffectFrame(screen->mainSlot) <= kWorldMapCaptionStart) ASSERT_EQ(Frame(), 0);
    const float before = screen->captionX;
    ASSERT_EQ(Frame(), 0);
    EXPECT_FLOAT_EQ(screen->captionX - before, 39.75f);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(), 0);
    EXPECT_FLOAT_EQ(kWorldMapCaptionX + screen->captionX, 1755.0f) << "right-aligned at 1755";
    EXPECT_EQ(screen->captionColor, 0xFFCAF2FEu);
    int highest = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(Frame(), 0);
        highest = std::max(highest, GetEffectFrame(screen->mainSlot));
        EXPECT_LE(GetEffectFrame(screen->linkedSlot), kWorldMapLinkedHold + 1);
    }
    EXPECT_LE(highest, kWorldMapLoopLast + 1) << "the animation loops back to 125";
    EXPECT_GE(GetEffectFrame(screen->mainSlot), kWorldMapLoopFirst);
    EXPECT_EQ(GetEffectState(screen->mainSlot), kEffectStatePlaying);

    DestroyWorldMap();
    EXPECT_EQ(SlotsInUse(), 0) << "deleting a running screen stops its effects";
}

}  // namespace

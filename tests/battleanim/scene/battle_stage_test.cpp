/*
 * Checks the geometry of a battle stage and the arithmetic of its scrolling backgrounds. The stage
 * tests set up a BattleStage with InitStage, drive one update or view step and compare the
 * resulting nodes, camera bindings and view bounds. The zone tests need no stage: they feed
 * numbers to WalkZoneAxis and ScrollZoneLayer and compare the spans or scroll offsets. The
 * fast-forward case goes through the global battle system, so it puts the playback flags back
 * afterwards.
 */
#include "battleanim/scene/battle_stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/playback_flags.h"
#include "battleanim/drawing/sprite_layer.h"

namespace {

TransformNode Identity() {
    TransformNode node;
    ResetNode(node);
    ComposeNode(node, nullptr);
    return node;
}

TEST(BattleStageTest, CameraModeScalesAndShiftsTheBaseAndSideOneMirrorsOnlyTheStage) {
    BattleStage stage;
    InitStage(stage, 0);
    TransformNode sceneBase = Identity();
    sceneBase.t[1] = 2.0f;
    const TransformNode root = Identity();
    stage.cameraMode = 2;
    UpdateStage(stage, sceneBase, root, 1, false);
    EXPECT_FLOAT_EQ(stage.base.s[0], 0.8f);
    EXPECT_FLOAT_EQ(stage.base.s[1], 0.8f);
    EXPECT_FLOAT_EQ(stage.base.t[1], -96.0f);
    EXPECT_FLOAT_EQ(stage.mirrored.s[0], -0.8f);  // mirrored under the base for acting side 1
    EXPECT_FLOAT_EQ(stage.mirrored.s[1], 0.8f);

    std::array<TransformNode, 4> camera{};
    BindStageCameras(stage, camera);
    // Starts as true, so the first EXPECT_FALSE proves that the call itself clears it.
    bool outOfRange = true;
    EXPECT_EQ(GetAttachNode(stage, 4, outOfRange), &camera[0]);  // the world root: never mirrored
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(GetAttachNode(stage, 1, outOfRange), &stage.mirrored);
    EXPECT_EQ(GetAttachNode(stage, 7, outOfRange), &camera[2]);
    // A null node alone does not mean a bad index: 0 is in range but has no node, while 9 also
    // raises the flag.
    EXPECT_EQ(GetAttachNode(stage, 0, outOfRange), nullptr);
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(GetAttachNode(stage, 9, outOfRange), nullptr);
    EXPECT_TRUE(outOfRange);

    // The same stage is updated again, so the shift of -96 must be replaced, not added to. For
    // side 0 the mirrored node keeps the positive scale.
    stage.cameraMode = 0;
    UpdateStage(stage, sceneBase, root, 0, false);
    EXPECT_FLOAT_EQ(stage.base.t[1], 0.0f);
    EXPECT_FLOAT_EQ(stage.mirrored.s[0], 0.8f);
}

TEST(BattleStageTest, AFifthCameraTrackIsNotAdded) {
    BattleStage stage;
    InitStage(stage, 0);
    const uint8_t track[16] = {};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddCameraTrack(stage, track)) << i;
    // The refused track must also leave trackCount at 4.
    EXPECT_FALSE(AddCameraTrack(stage, track));
    EXPECT_EQ(stage.trackCount, 4);
}

TEST(BattleStageTest, TheViewBoundsAreTheScreenCornersThroughTheNodeAndTheModeFollowsFastForward) {
    BattleStage stage;
    InitStage(stage, 0);
    TransformNode half;
    ResetNode(half);
    half.s = {0.5f, 0.5f, 1.0f, 1.0f};
    half.t = {10.0f, -20.0f, 0.0f, 1.0f};
    ComposeNode(half, nullptr);
    ComputeViewBounds(stage.view, half);
    // The corners are at 960 and 540 either side of the centre. Halved and shifted by (10, -20), x
    // runs from -480 + 10 to 480 + 10 and y from -270 - 20 to 270 - 20.
    EXPECT_EQ(stage.view.minX, -470);
    EXPECT_EQ(stage.view.maxX, 490);
    EXPECT_EQ(stage.view.minY, -290);
    EXPECT_EQ(stage.view.maxY, 250);

    PlaybackFlags& flags = GetBtlSystem().flags;
    // A copy, not a reference: it is written back at the end, and EXPECT failures do not leave the
    // test early, so the restore still runs.
    const PlaybackFlags saved = flags;
    GetSpriteLayer().movieState = -1;
    for (bool fast : {false, true}) {
        flags.Set(kFlagFastForward, fast);
        ResetKeyValues(stage.players[0].current);
        ComputeStageView(stage, -0.5f, -1.0f, 1.0f, true);
        EXPECT_EQ(stage.view.mode, fast ? 2 : 1);
        EXPECT_FLOAT_EQ(stage.view.scale[0], -0.5f);
        EXPECT_FLOAT_EQ(stage.view.signA, -1.0f);
        // The default camera values leave the design screen as it is.
        EXPECT_EQ(stage.view.minX, -960);
        EXPECT_EQ(stage.view.maxY, 540);
    }
    flags = saved;
}

}  // namespace

namespace {

std::vector<std::array<int, 4>> Walk(int32_t offset, int32_t count, int32_t cell, int32_t min, int32_t max) {
    std::array<ZoneSpan, kMaxZoneSpans> spans{};
    const int n = WalkZoneAxis(offset, count, cell, min, max, spans);
    std::vector<std::array<int, 4>> out;
    // The array has a fixed capacity; only the first n entries were filled by the walk.
    for (int i = 0; i < n; ++i) {
        const ZoneSpan& s = spans[static_cast<size_t>(i)];
        out.push_back({s.index, s.sub, s.size, s.position});
    }
    return out;
}

TEST(BackgroundZoneTest, AScrolledRowStartsInsideItsFirstCellAndEndsWithTheRest) {
    // 4 columns of 64 scrolled by 10: 54 of cell 0 from texel 10, three whole cells, then 10 of cell 0 again.
    using Spans = std::vector<std::array<int, 4>>;
    EXPECT_EQ(Walk(10, 4, 64, -1000, 1000),
              (Spans{{0, 10, 54, 0}, {1, 0, 64, 54}, {2, 0, 64, 118}, {3, 0, 64, 182}, {0, 0, 10, 246}}));
    EXPECT_EQ(Walk(0, 2, 32, -1000, 1000), (Spans{{0, 0, 32, 0}, {1, 0, 32, 32}}));
    // -10 wraps to texel 54 of the 64, which is texel 22 of cell 1. Its last 10 texels come first,
    // then the whole of cell 0, then the 22 texels of cell 1 still missing.
    EXPECT_EQ(Walk(-10, 2, 32, -1000, 1000), (Spans{{1, 22, 10, 0}, {0, 0, 32, 10}, {1, 0, 22, 42}}));
    // Spans ending before the visible minimum are skipped; the walk stops past the visible maximum.
    EXPECT_EQ(Walk(10, 4, 64, 100, 150), (Spans{{1, 0, 64, 54}, {2, 0, 64, 118}}));
    EXPECT_TRUE(Walk(10, 0, 64, -1000, 1000).empty());
}

TEST(BackgroundZoneTest, LayersScrollByModeAndWrapWithinTheirWidth) {
    StageView view;
    view.scale = {0.5f, 0.5f};
    view.signA = 1.0f;
    view.signB = 1.0f;
    for (int mode : {1, 2}) {
        view.mode = mode;
        // Scrolling adds to the array in place, so each mode starts again from zero.
        std::array<float, 2> scroll{0.0f, 0.0f};
        ScrollZoneLayer(scroll, view, 4.0f, 1.0f, 3.0f, 256.0f);
        EXPECT_FLOAT_EQ(scroll[0], 3.0f * mode) << mode;  // 0.5 x 4 + 1 x 1
        EXPECT_FLOAT_EQ(scroll[1], 3.0f * mode) << mode;
    }
    view.mode = 1;
    // 250 + 10 = 260 passes the width of 256 and leaves 4. The falling case below mirrors this,
    // -260 becoming -4, so the offset keeps its sign.
    std::array<float, 2> scroll{250.0f, 0.0f};
    ScrollZoneLayer(scroll, view, 0.0f, 10.0f, 0.0f, 256.0f);
    EXPECT_FLOAT_EQ(scroll[0], 4.0f);
    scroll = {-250.0f, 0.0f};
    ScrollZoneLayer(scroll, view, 0.0f, -10.0f, 0.0f, 256.0f);
    EXPECT_FLOAT_EQ(scroll[0], -4.0f);
    view.signB = -1.0f;  // a mirrored view scrolls the other way
    scroll = {0.0f, 0.0f};
    ScrollZoneLayer(scroll, view, 0.0f, 5.0f, 0.0f, 256.0f);
    EXPECT_FLOAT_EQ(scroll[0], -5.0f);
}

}  // namespace

/*
 * Checks the transforms a battle stage works out: the base and its mirrored copy, the nodes found
 * by attach number, the camera tracks and the visible rectangle. Each test prepares its own stage
 * with InitStage, calls the update or view functions and reads the results back from the stage.
 * The view test also sets playback flags and the sprite layer's movie state, which are shared
 * objects, and puts the flags back at its end.
 */
#include "battleanim/battle_stage.h"

#include <gtest/gtest.h>

#include "battleanim/battle_system.h"
#include "battleanim/playback_flags.h"
#include "battleanim/sprite_layer.h"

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
    // The scene base's offset of 2 shows in neither mode: the result is -96 here and 0 in mode 0
    // below.
    EXPECT_FLOAT_EQ(stage.base.t[1], -96.0f);
    EXPECT_FLOAT_EQ(stage.mirrored.s[0], -0.8f);  // mirrored under the base for acting side 1
    EXPECT_FLOAT_EQ(stage.mirrored.s[1], 0.8f);

    std::array<TransformNode, 4> camera{};
    BindStageCameras(stage, camera);
    bool outOfRange = true;
    EXPECT_EQ(GetAttachNode(stage, 4, outOfRange), &camera[0]);  // the world root: never mirrored
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(GetAttachNode(stage, 1, outOfRange), &stage.mirrored);
    EXPECT_EQ(GetAttachNode(stage, 7, outOfRange), &camera[2]);
    // Numbers 0 and 9 both give null; only the flag tells a number without a node from one out of
    // range.
    EXPECT_EQ(GetAttachNode(stage, 0, outOfRange), nullptr);
    EXPECT_FALSE(outOfRange);
    EXPECT_EQ(GetAttachNode(stage, 9, outOfRange), nullptr);
    EXPECT_TRUE(outOfRange);

    stage.cameraMode = 0;
    UpdateStage(stage, sceneBase, root, 0, false);
    EXPECT_FLOAT_EQ(stage.base.t[1], 0.0f);
    // Leaving camera mode 2 drops the shift, but the 0.8 is still there, positive now that side 0
    // acts.
    EXPECT_FLOAT_EQ(stage.mirrored.s[0], 0.8f);
}

TEST(BattleStageTest, AFifthCameraTrackIsNotAdded) {
    BattleStage stage;
    InitStage(stage, 0);
    const uint8_t track[16] = {};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(AddCameraTrack(stage, track)) << i;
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
    // Each bound is a screen edge, halved and then shifted: -960 x 0.5 + 10 = -470 and -540 x 0.5
    // - 20 = -290.
    EXPECT_EQ(stage.view.minX, -470);
    EXPECT_EQ(stage.view.maxX, 490);
    EXPECT_EQ(stage.view.minY, -290);
    EXPECT_EQ(stage.view.maxY, 250);

    PlaybackFlags& flags = GetBtlSystem().flags;
    const PlaybackFlags saved = flags;
    GetSpriteLayer().movieState = -1;
    for (bool fast : {false, true}) {
        flags.Set(kFlagFastForward, fast);
        // Key values return to their defaults in both rounds, since the bounds checked below hold
        // only for them.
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

// The animation layer object over sets written by the content kit: the clock, the sequence's clips and end modes,
// child starts and the waits they hold, skip frames, sprite layers stopped by events, and the hit shake.
#include "battleanim/scene/anim_layer_object.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "app/sound/sound_manager.h"
#include "battleanim/resources/anim_resources.h"
#include "battleanim/playback/battle_animation.h"
#include "battleanim/resources/battle_pools.h"
#include "battle/providers/playback_input.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/scene/robot_object.h"
#include "battleanim/drawing/sprite_layer.h"
#include "contentkit/anim_package_writer.h"
#include "platform/os/random.h"

namespace {

using contentkit::AnimClipLayout;
using contentkit::AnimEventLayout;
using contentkit::AnimKeyLayout;
using contentkit::AnimSetLayout;
using contentkit::MinimalAnimSet;
using contentkit::SimpleTrack;
using Telmar::ObjAnm;

// A start word: sequence, wait count, play count, flags.
uint32_t StartWord(uint8_t sequence, uint8_t wait, uint8_t plays, uint8_t flags = 0) {
    return uint32_t{sequence} | uint32_t{wait} << 8 | uint32_t{plays} << 16 | uint32_t{flags} << 24;
}

AnimKeyLayout KeyOf(uint16_t frame, std::array<uint8_t, 4> flags, std::vector<uint8_t> body) {
    return AnimKeyLayout{frame, flags, std::move(body), {}};
}

AnimClipLayout Clip(uint16_t length) {
    AnimClipLayout clip;
    clip.length = length;
    clip.layers.push_back(SimpleTrack(1));
    return clip;
}

// The drawables each of `updates` updates of `anim` queued on a cleared sprite layer.
std::vector<uint32_t> QueuedEachUpdate(ObjAnm& anim, int updates) {
    SpriteLayer& sprites = GetSpriteLayer();
    std::vector<uint32_t> queued;
    for (int update = 1; update <= updates; ++update) {
        sprites.Clear();
        const uint32_t before = sprites.pool.freeCount;
        anim.Update();
        queued.push_back(before - sprites.pool.freeCount);
    }
    return queued;
}

class AnimLayerObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseBattleAnimation();
        BuildObjectPools(system_);
        RelinkPools(system_);
        ResetSystemForPlayback(system_);
        GetSpriteLayer().Build();
    }
    void TearDown() override {
        if (owner_.child != nullptr) owner_.child->End();
        owner_.child = nullptr;
        GetSpriteLayer().resources.Clear();
        GetSoundManager().Reset();  // the sound cues the layers queued
    }

    void Register(int kind, int index, const AnimSetLayout& layout) {
        const std::vector<uint8_t>& set = sets_.emplace_back(contentkit::WriteAnimSet(layout));
        AnimResourceTable& table = GetSpriteLayer().resources;
        const uint8_t entry = RegisterAnimResource(table, set, 3);
        ASSERT_NE(entry, kNoAnimResource);
        MapAnimResource(table, kind, index, entry);
    }

    // Starts sequence `sequence` of (kind, 0) under the test's owner layer, as the scene starts its animations.
    ObjAnm* Start(int kind, uint8_t sequence, uint8_t plays, uint8_t skip = 0) {
        const Telmar::AnimStartRequest request{0, 0, static_cast<uint8_t>(kind), 0, sequence, 0, plays, 0};
        Telmar::StartLayerAnimation(owner_, request, &startData_, skip);
        return static_cast<ObjAnm*>(owner_.child);
    }

    BtlSystem& system_ = GetBtlSystem();
    Telmar::AnmLayer owner_;
    int startData_ = 0;
    std::list<std::vector<uint8_t>> sets_;
};

TEST_F(AnimLayerObjectTest, ClipsFollowTheirPlayCountsAndOnlyAChangeOfClipRebuildsTheLayers) {
    AnimSetLayout layout;
    layout.sequences = {{0, 0}};
    layout.clipRefs = {{0, 2}, {1, 1}};  // A twice, then B once
    layout.clips = {Clip(10), Clip(5)};
    Register(0, 0, layout);
    ObjAnm* anim = Start(0, 0, 1);
    ASSERT_NE(anim, nullptr);
    const auto* firstLayers = anim->firstLayer;

    for (int update = 1; update <= 25; ++update) {
        anim->Update();
        SCOPED_TRACE(update);
        if (update < 10) {
            EXPECT_EQ(anim->time, update);
        }
        if (update == 10) {
            EXPECT_EQ(anim->time, 0);
            EXPECT_EQ(anim->clipNumber, 0);
            EXPECT_EQ(anim->firstLayer, firstLayers);  // the same layers play A again
        }
        if (update == 20) {
            EXPECT_EQ(anim->clipNumber, 1);
            EXPECT_EQ(anim->time, 0);
            EXPECT_NE(anim->firstLayer, firstLayers);  // B's layers are new ones from the pool
        }
        EXPECT_EQ(anim->status, update == 25 ? 2 : 0);
    }
}

TEST_F(AnimLayerObjectTest, AnEndlessSequenceEndsByItsEndMode) {
    struct Case {
        uint8_t endMode;
        uint16_t timeAfterEnd;
    };
    for (const Case c : {Case{1, 2}, Case{2, 0}, Case{0, 0}, Case{7, 0}}) {
        SCOPED_TRACE(int(c.endMode));
        AnimSetLayout layout = MinimalAnimSet(3);
        layout.sequences[0].endMode = c.endMode;
        GetSpriteLayer().resources.Clear();
        Register(0, 0, layout);
        ObjAnm* anim = Start(0, 0, 0);  // play count 0 asks for an endless animation
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->playCount, 255);
        const auto* layers = anim->firstLayer;
        for (int update = 1; update <= 5; ++update) {
            anim->Update();
            EXPECT_EQ(anim->status, update >= 3 && (update == 3 || c.endMode == 1) ? 1 : 0) << update;
            if (update == 3) {
                EXPECT_EQ(anim->time, c.timeAfterEnd);
            }
        }
        EXPECT_EQ(anim->firstLayer, layers);  // looped or held without rebuilding
        anim->End();
        owner_.child = nullptr;
    }
}

TEST_F(AnimLayerObjectTest, APlayCountOfTwoRestartsTheSequenceOnceThenEnds) {
    AnimSetLayout layout = MinimalAnimSet(3);
    layout.clipRefs[0][1] = 0;  // a reference's play count 0 plays its clip once
    Register(0, 0, layout);
    ObjAnm* anim = Start(0, 0, 2);
    std::vector<int32_t> statuses;
    for (int update = 1; update <= 6; ++update) {
        anim->Update();
        statuses.push_back(anim->status);
    }
    EXPECT_EQ(statuses, (std::vector<int32_t>{0, 0, 1, 0, 0, 2}));
    EXPECT_EQ(anim->playCount, 0);
}

TEST_F(AnimLayerObjectTest, SkipFramesHoldTheClockForTheirCount) {
    Register(0, 0, MinimalAnimSet(10));
    ObjAnm* anim = Start(0, 0, 1, 3);
    std::vector<int> times;
    for (int update = 1; update <= 5; ++update) {
        anim->Update();
        times.push_back(anim->time);
    }
    EXPECT_EQ(times, (std::vector<int>{0, 0, 0, 1, 2}));
}

TEST_F(AnimLayerObjectTest, AStartEventWaitsForItsChildOnlyWhenTheChildExists) {
    // Layer 1 is a group layer that, on its first key, starts sequence 0 of the cut-in set with a wait count of 2.
    AnimSetLayout parent = MinimalAnimSet(8);
    contentkit::AnimTrackLayout group = SimpleTrack(1, {0, 0, 0, 0});
    group.keys[0].events.push_back(AnimEventLayout{2, 0, 0, {StartWord(0, 2, 0)}});
    group.keys.push_back(AnimKeyLayout{7, {}, {}, {}});
    parent.clips[0].layers.push_back(group);
    Register(0, 0, parent);
    owner_.identity[5] = kResourceCutIn;

    // The cut-in is not registered: no child, no wait, the clock runs.
    ObjAnm* anim = Start(0, 0, 1);
    anim->Update();
    Telmar::AnmLayer* layer = anim->Layer(1);
    EXPECT_EQ(layer->child, nullptr);
    EXPECT_EQ(layer->waitCount, 0);
    EXPECT_EQ(anim->time, 1);
    anim->End();
    owner_.child = nullptr;

    // Registered (3 frames, endless): the clock stands until the child has reported two ends.
    Register(kResourceCutIn, 0, MinimalAnimSet(3));
    anim = Start(0, 0, 1);
    std::vector<int> times;
    for (int update = 1; update <= 7; ++update) {
        anim->Update();
        times.push_back(anim->time);
    }
    EXPECT_EQ(times, (std::vector<int>{0, 0, 0, 0, 0, 1, 2}));
    EXPECT_NE(anim->Layer(1)->child, nullptr);
}

TEST_F(AnimLayerObjectTest, ASpriteKeyWithAnEventSkipsThatFramesDrawingOnly) {
    AnimSetLayout layout = MinimalAnimSet(6);
    contentkit::AnimTrackLayout sprite = SimpleTrack(2);
    sprite.keys[0].events.push_back(AnimEventLayout{12, 0, 0, {}});
    sprite.keys.push_back(AnimKeyLayout{3, {}, {}, {}});
    layout.clips[0].layers.push_back(sprite);
    Register(0, 0, layout);
    ObjAnm* anim = Start(0, 0, 1);
    EXPECT_EQ(QueuedEachUpdate(*anim, 3), (std::vector<uint32_t>{0, 1, 1}));
    EXPECT_EQ(anim->Layer(1)->values.textureSet, 3);  // the resource's texture set
    GetSpriteLayer().Clear();
}

TEST_F(AnimLayerObjectTest, ALayerNamingAnAttachNodeIsPlacedUnderTheStagesNode) {
    TransformNode attach;
    ResetNode(attach);
    attach.t = {100.0f, -40.0f, 0.0f, 1.0f};
    ComposeNode(attach, nullptr);
    BattleStage& stage = system_.stage;
    const auto saved = stage.attach;
    for (uint8_t index : {4, 0, 9}) {
        AnimSetLayout layout = MinimalAnimSet(4);
        contentkit::AnimTrackLayout sprite = SimpleTrack(2);
        sprite.keys[0] = KeyOf(0, {0x01, 0, 0, 0}, {index, 0, 0, 0});  // flags: the attach index
        layout.clips[0].layers.push_back(sprite);
        GetSpriteLayer().resources.Clear();
        Register(0, 0, layout);
        stage.attach = {};
        stage.attach[4] = &attach;
        ObjAnm* anim = Start(0, 0, 1);
        ASSERT_NE(anim, nullptr);
        anim->Update();
        const TransformNode& node = anim->Layer(1)->node;
        // Entry 4 holds a node; entry 0 is empty and 9 is past the table: both stay under their parent layer.
        EXPECT_FLOAT_EQ(node.w[12], index == 4 ? 100.0f : 0.0f) << int{index};
        EXPECT_FLOAT_EQ(node.w[13], index == 4 ? -40.0f : 0.0f) << int{index};
        owner_.child->End();
        owner_.child = nullptr;
        GetSpriteLayer().Clear();
    }
    stage.attach = saved;
}

TEST_F(AnimLayerObjectTest, BlurAndRenderTargetLayersFillTheSpriteLayersRecords) {
    AnimSetLayout layout = MinimalAnimSet(4);
    contentkit::AnimTrackLayout blur = SimpleTrack(134);
    // z 12, strength 1, parameter 0 = 0.75.
    blur.keys[0] = KeyOf(0, {0x80, 0, 0x03, 0}, {12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x40, 0x3F});
    layout.clips[0].layers.push_back(blur);
    contentkit::AnimTrackLayout target = SimpleTrack(3);
    target.keys[0] = KeyOf(0, {0, 0, 0x01, 0}, {2, 5, 0, 0});  // mode 2, target 5
    layout.clips[0].layers.push_back(target);
    Register(0, 0, layout);
    SpriteLayer& sprites = GetSpriteLayer();
    sprites.Clear();
    const uint32_t before = sprites.pool.freeCount;
    Start(0, 0, 1)->Update();
    EXPECT_EQ(sprites.blur.blurStrength, 1);
    EXPECT_FLOAT_EQ(sprites.blur.blurParams[0], 0.75f);
    EXPECT_EQ(sprites.blur.z, 12);
    EXPECT_EQ(sprites.blur.drawType, 6);
    EXPECT_EQ(sprites.targetSwitches[0].mode, 2);
    EXPECT_EQ(sprites.targetSwitches[0].target, 5);
    EXPECT_EQ(before - sprites.pool.freeCount, 2u);  // both queued
    sprites.Clear();
}

TEST_F(AnimLayerObjectTest, AScrollingSpriteTakesTheAdjusterOfItsSequenceAndNoneFrom8On) {
    // Sequence s plays clip s: a kind-4 layer showing texels (0, 0) - (32, 32).
    AnimSetLayout layout;
    for (uint8_t s = 0; s < 10; ++s) {
        layout.sequences.push_back({s, 0});
        layout.clipRefs.push_back({s, 1});
        AnimClipLayout clip = Clip(4);
        contentkit::AnimTrackLayout scroll = SimpleTrack(4);
        scroll.keys[0] = KeyOf(0, {0, 0, 0xC0, 0}, {0, 0, 0, 0, 32, 0, 32, 0});
        clip.layers.push_back(scroll);
        layout.clips.push_back(clip);
    }
    Register(0, 0, layout);
    static BattlePlaybackInput input;
    input.options[kOptPlayerSide] = 1;
    input.sides[0].scrollClass = 2;
    StartBackgroundScroll(input);  // the player's team 1 stands still, team 0 scrolls by 64

    struct Case {
        uint8_t sequence;
        std::array<uint16_t, 4> rectA;
    };
    for (const Case c : {Case{4, {0, 64, 32, 96}}, Case{5, {0, 0, 32, 32}}, Case{2, {0, 0, 32, 32}},
                         Case{9, {0, 0, 32, 32}}}) {
        GetSpriteLayer().Clear();
        ObjAnm* anim = Start(0, c.sequence, 1);
        anim->Update();
        EXPECT_EQ(anim->Layer(1)->sprite.rectA, c.rectA) << int(c.sequence);
        anim->End();
        owner_.child = nullptr;
    }
    GetSpriteLayer().Clear();
}

TEST_F(AnimLayerObjectTest, AStartOnAMissingSequenceEndsAtTheNextUpdate) {
    Register(0, 0, MinimalAnimSet(4));
    ObjAnm* anim = Start(0, 5, 1);
    ASSERT_NE(anim, nullptr);  // bound to its resource, with nothing to play
    EXPECT_EQ(anim->layerCount, 0u);
    anim->Update();
    EXPECT_EQ(anim->status, 2);
}

// The (sheet, cue, pitch) entries the sound manager's batches gained since `before`.
std::vector<std::array<int, 3>> NewCues(const std::vector<SeBatch>& before) {
    std::vector<std::array<int, 3>> cues;
    for (int b = 0; b < static_cast<int>(before.size()); ++b) {
        const SeBatch& now = GetSoundManager().Batch(b);
        for (int i = 0; i < kSeBatchSlots; ++i) {
            if (now.used[i] != 0 && before[static_cast<std::size_t>(b)].used[i] == 0)
                cues.push_back({now.bank[i], now.cue[i], now.pitch[i]});
        }
    }
    return cues;
}

TEST_F(AnimLayerObjectTest, SoundCuesGoToTheBatchWithTheirSheetAndPitchUnlessMuted) {
    // A group layer's first key: cue 5 of sheet 0 at pitch index 1 (+12) twice, cue 6 of the resource kind's sheet
    // at index 10 (-24), and cue 7 at index 11, past the pitch table.
    AnimSetLayout layout = MinimalAnimSet(4);
    contentkit::AnimTrackLayout group = SimpleTrack(1, {0, 0, 0, 0});
    group.keys[0].events = {AnimEventLayout{12, 5, 1, {}}, AnimEventLayout{13, 6, 10, {}}, AnimEventLayout{12, 7, 11, {}},
                            AnimEventLayout{12, 5, 1, {}}};
    group.keys.push_back(AnimKeyLayout{3, {}, {}, {}});
    layout.clips[0].layers.push_back(group);
    Register(0, 0, layout);
    owner_.identity = {0, 0, 0, 1, 0, 0, 0, 0};  // team 1, a robot animation (kind 0): opcode 13 uses sheet 3 + 1

    std::vector<SeBatch> before;
    for (int b = 0; b < kSeBatchCount; ++b) before.push_back(GetSoundManager().Batch(b));
    ObjAnm* anim = Start(0, 0, 1);
    anim->Update();
    EXPECT_EQ(NewCues(before), (std::vector<std::array<int, 3>>{{0, 5, 12}, {4, 6, -24}, {0, 5, 12}}));
    anim->End();
    owner_.child = nullptr;

    // Started muted: the layers take the mute byte and play nothing.
    before.clear();
    for (int b = 0; b < kSeBatchCount; ++b) before.push_back(GetSoundManager().Batch(b));
    Telmar::StartLayerAnimation(owner_, {0, 0, 0, 0, 0, 0, 1, 1}, &startData_, 0);
    static_cast<ObjAnm*>(owner_.child)->Update();
    EXPECT_TRUE(NewCues(before).empty());
}

TEST_F(AnimLayerObjectTest, ACameraClipHangsItsLayersUnderTheStagesCameraWithTheLastTrackInnermost) {
    // Camera track 0 moves the camera to x 100, track 1 zooms it by 2; a sprite layer stands at x 20.
    AnimSetLayout layout = MinimalAnimSet(4);
    AnimClipLayout& clip = layout.clips[0];
    clip.cameraTracks = {SimpleTrack(1), SimpleTrack(1)};
    clip.cameraTracks[0].keys[0] = KeyOf(0, {0x20, 0, 0, 0}, {100, 0, 0, 0});
    // An event on a camera key does nothing and does not spoil the key after it.
    clip.cameraTracks[0].keys[0].events.push_back(AnimEventLayout{12, 1, 0, {0xFFFFFFFFu}});
    clip.cameraTracks[0].keys.push_back(KeyOf(2, {0x20, 0, 0, 0}, {100, 0, 0, 0}));
    clip.cameraTracks[1].keys[0] = KeyOf(0, {0x02, 0, 0, 0}, {0x00, 0x20, 0x00, 0x20});  // 8192 / 4096
    contentkit::AnimTrackLayout sprite = SimpleTrack(2);
    sprite.keys[0] = KeyOf(0, {0x20, 0, 0, 0}, {20, 0, 0, 0});
    clip.layers.push_back(sprite);
    Register(0, 0, layout);
    BattleStage& stage = system_.stage;
    ResetNode(stage.mirrored);
    ComposeNode(stage.mirrored, nullptr);

    ObjAnm* anim = Start(0, 0, 1);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(stage.trackCount, 2);
    for (int update = 1; update <= 3; ++update) {
        SCOPED_TRACE(update);
        anim->Update();
        // The last track is undone innermost: a point is moved back by 100 before the zoom halves it, so the sprite
        // lands at (20 - 100) / 2 = -40 and the origin at -50 (the other order: 20 / 2 - 100 = -90 and -100).
        EXPECT_FLOAT_EQ(anim->Layer(1)->node.w[12], -40.0f);
        EXPECT_FLOAT_EQ(stage.camera.w[12], -50.0f);
        EXPECT_FLOAT_EQ(anim->Layer(0)->node.w[12], -50.0f);  // the root hangs under the camera node
    }
    GetSpriteLayer().Clear();
}

TEST_F(AnimLayerObjectTest, AStageLayerDrivingTheStageShowsHidesAndSwitchesTheZones) {
    // A stage layer at x 128 (the view at half scale) in colour (10, 20, 30, 255); frame 1 hides the zones, frame 2
    // switches the camera to side 1 XOR the attacker, frame 3 hides them again and frame 4 has nothing new.
    AnimSetLayout layout = MinimalAnimSet(6);
    contentkit::AnimTrackLayout stageTrack = SimpleTrack(132);
    stageTrack.keys[0] = KeyOf(0, {0x20, 0x02, 0, 0}, {128, 0, 0, 0, 10, 20, 30, 255});
    stageTrack.keys.push_back(AnimKeyLayout{1, {}, {}, {AnimEventLayout{3, 0, 0, {}}}});
    stageTrack.keys.push_back(AnimKeyLayout{2, {}, {}, {AnimEventLayout{8, 1, 0, {}}}});
    stageTrack.keys.push_back(AnimKeyLayout{3, {}, {}, {AnimEventLayout{3, 0, 0, {}}}});
    stageTrack.keys.push_back(AnimKeyLayout{4, {}, {}, {}});
    layout.clips[0].layers.push_back(stageTrack);
    Register(0, 0, layout);
    BattleStage& stage = system_.stage;
    stage.zone1.word = kZoneHidden;  // a stage layer shows both zones when it is built
    stage.view.scroll[0] = {7.0f, 3.0f};

    struct Case {
        const char* what;
        bool layerDriven;
        uint8_t attackerSide;
        std::vector<uint32_t> queued;  // zones queued each frame
        uint8_t viewedSide;            // after the side switch
    };
    const Case cases[] = {
        {"layer-driven, side 0 attacks", true, 0, {1, 0, 1, 0, 0}, 1},
        {"layer-driven, side 1 attacks", true, 1, {1, 0, 1, 0, 0}, 0},
        {"the scene draws the stage itself", false, 0, {0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.layerDriven = c.layerDriven ? 1 : 0;
        stage.view.scale = {};
        system_.attackerSide = c.attackerSide;
        system_.viewedSide = 5;
        ObjAnm* anim = Start(0, 0, 1);
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(stage.zone1.word, kZoneShown);
        std::vector<uint32_t> queued = QueuedEachUpdate(*anim, 3);
        if (c.layerDriven) {  // shown again after the switch, in the layer's colour
            EXPECT_EQ(stage.zone1.colour, (std::array<uint8_t, 4>{10, 20, 30, 255}));
            EXPECT_EQ(stage.zone1.z, -128);
            EXPECT_FLOAT_EQ(stage.view.scale[0], 0.5f);
        }
        for (uint32_t n : QueuedEachUpdate(*anim, 2)) queued.push_back(n);
        EXPECT_EQ(queued, c.queued);
        EXPECT_EQ(system_.viewedSide, c.viewedSide);
        EXPECT_EQ(stage.view.scroll[0], (std::array<float, 2>{0.0f, 0.0f}));  // the switch starts the scroll anew
        owner_.child->End();
        owner_.child = nullptr;
        stage.view.scroll[0] = {7.0f, 3.0f};
    }
    GetSpriteLayer().Clear();
    stage.layerDriven = 0;
    system_.attackerSide = 0;
    system_.viewedSide = 0;
}

TEST(ApplyShakeTest, ASeededGeneratorGivesAFixedShake) {
    plat::os::CrtRandom saved = plat::os::GameRandom();
    plat::os::GameRandom().Seed(1);  // draws 41, 18467, 6334: j = 0, 9, 3
    const uint8_t frozen = GetBtlSystem().presentationFrozen;
    GetBtlSystem().presentationFrozen = 0;  // the scene runs (an earlier case may have left it frozen)
    Telmar::ObjRobot robot;
    robot.shakeTotal = 30;
    robot.shakeRamp = 14;
    robot.shakeCounter = 15;
    struct Frame {
        int16_t x;
        uint8_t alpha;
    };
    // t 15 (odd, full swing) +300; t 14 (even, full swing) 9 - 300; t 13 in the ramp: e = sin(13 / 14) = 0.8008,
    // a = e^4 = 0.4112, base = 123.4: int(3 a + 123.4) = 124, alpha (1 - e) x 200 = 39.
    const Frame expected[] = {{300, 0}, {-291, 0}, {124, 39}};
    for (const Frame& f : expected) {
        AnimKeyValues values;
        values.colour[3] = 200;
        Telmar::ApplyShake(robot, values);
        EXPECT_EQ(values.x, f.x);
        EXPECT_EQ(values.colour[3], f.alpha);
    }
    EXPECT_EQ(robot.shakeCounter, 12);
    plat::os::GameRandom() = saved;
    GetBtlSystem().presentationFrozen = frozen;
}

}  // namespace

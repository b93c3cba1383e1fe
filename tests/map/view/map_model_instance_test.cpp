// Map model instances: the per-frame step of texture animations and spins, the world matrix they draw with, and
// what the map model set hands the renderer for each draw group.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "contentkit/map_file_writer.h"
#include "map/view/map_model_sets.h"

namespace {

using namespace mapview;

// The results of `frames` steps of one texture animation on an instance.
std::vector<float> StepU(TextureOffsetAnim& anim, int frames) {
    MapModelInstance instance;
    instance.SetTextureAnim(0, &anim);
    std::vector<float> results;
    for (int i = 0; i < frames; ++i) {
        instance.Step();
        float u = 0;
        float v = 0;
        EXPECT_EQ(ReadTextureAnim(instance, 0, u, v), 1);
        EXPECT_FLOAT_EQ(v, 0.0f);  // no v channel: v stays 0
        results.push_back(u);
    }
    return results;
}

TEST(MapModelInstanceTest, UScrollWrapsBothWays) {
    TextureOffsetAnim forward;
    forward.SetUScroll(0.25f);
    const std::vector<float> up = StepU(forward, 5);
    const float expectedUp[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(up[static_cast<size_t>(i)], expectedUp[i], 1e-6f) << i;

    TextureOffsetAnim backward;
    backward.SetUScroll(-0.25f);
    const std::vector<float> down = StepU(backward, 5);
    const float expectedDown[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.75f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(down[static_cast<size_t>(i)], expectedDown[i], 1e-6f) << i;
}

TEST(MapModelInstanceTest, UWaveSwingsAndWrapsBelowZero) {
    TextureOffsetAnim wave;
    wave.SetUWave(0.1f, 90.0f);
    const std::vector<float> u = StepU(wave, 4);
    EXPECT_NEAR(u[0], 0.1f, 1e-6f);  // phase 90
    EXPECT_NEAR(u[1], 0.0f, 1e-6f);  // phase 180
    EXPECT_NEAR(u[2], 0.9f, 1e-6f);  // phase 270: wrap(-0.1)
    EXPECT_NEAR(u[3], 0.0f, 1e-6f);  // phase 360, kept as 0
    EXPECT_FLOAT_EQ(wave.uWavePhase, 0.0f);
}

TEST(MapModelInstanceTest, ChannelsAddBeforeTheWrap) {
    // Scroll 0.5 and constant 0.75 give 1.25 on the first frame: 0.25 after the wrap; v alone stays its constant.
    TextureOffsetAnim anim;
    anim.SetUScroll(0.5f);
    anim.SetUConstant(0.75f);
    anim.SetVConstant(-0.125f);
    anim.Step();
    EXPECT_NEAR(anim.resultU, 0.25f, 1e-6f);
    EXPECT_NEAR(anim.resultV, 0.875f, 1e-6f);
    anim.ClearUConstant();
    anim.Step();
    EXPECT_NEAR(anim.resultU, 0.0f, 1e-6f);  // the accumulator reached 1.0, wrapped to 0
}

TEST(MapModelInstanceTest, TextureAnimStates) {
    MapModelInstance instance;
    TextureOffsetAnim silent;
    instance.SetTextureAnim(1, &silent);
    float u = 7;
    float v = 7;
    EXPECT_EQ(ReadTextureAnim(instance, 0, u, v), 0);  // no record
    instance.Step();
    EXPECT_EQ(ReadTextureAnim(instance, 1, u, v), 2);  // a record, no channel
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(ReadTextureAnim(instance, 4, u, v), 0);
}

TEST(MapModelInstanceTest, SpinAddsToTheRotationOnItsAxesOnly) {
    MapModelInstance instance;
    SpinRecord spin;
    spin.SetAxis(1, 10.0f);
    instance.SetSpin(&spin);
    instance.rotation = {30.0f, 355.0f, 0.0f};
    instance.Step();
    EXPECT_FLOAT_EQ(spin.angle[1], 10.0f);
    EXPECT_FLOAT_EQ(spin.angle[0], 0.0f);
    // Drawn at 5 degrees about y after the x turn of 30 (which the spin leaves alone): with row vectors the y axis
    // row of Rx(30) x Ry(5) is (sin30 sin5, cos30, sin30 cos5).
    const Matrix4 world = instance.WorldMatrix();
    const float s5 = 0.0871557f;
    const float c5 = 0.9961947f;
    EXPECT_NEAR(world[0], c5, 1e-5f);
    EXPECT_NEAR(world[2], -s5, 1e-5f);
    EXPECT_NEAR(world[4], 0.5f * s5, 1e-5f);
    EXPECT_NEAR(world[5], 0.8660254f, 1e-5f);
    EXPECT_NEAR(world[6], 0.5f * c5, 1e-5f);
}

TEST(MapModelInstanceTest, WorldMatrixRotatesThenScalesThenMoves) {
    // A quarter turn about z takes x to y; the scale then applies along the world axes, then the move.
    MapModelInstance instance;
    instance.rotation = {0.0f, 0.0f, 90.0f};
    instance.scale = {2.0f, 3.0f, 4.0f};
    instance.position = {10.0f, 20.0f, 30.0f};
    const Matrix4 m = instance.WorldMatrix();
    const float p[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float out[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) out[j] += p[k] * m[static_cast<size_t>(4 * k + j)];
    }
    EXPECT_NEAR(out[0], 10.0f, 1e-5f);
    EXPECT_NEAR(out[1], 23.0f, 1e-5f);
    EXPECT_NEAR(out[2], 30.0f, 1e-5f);
}

// What the renderer hears.
class RendererLog : public ModelRendererObserver {
public:
    RendererLog() { SetModelRendererObserver(this); }
    ~RendererLog() override { SetModelRendererObserver(nullptr); }
    void OnTextureOffsets(int32_t slot, const std::array<float, 4>& offsets) override {
        offsets_.push_back({slot, offsets});
    }
    void OnCull(int32_t mode) override { culls.push_back(mode); }
    void OnLight(const std::array<float, 4>& position, const std::array<float, 4>& colour) override {
        lightPosition = position;
        lightColour = colour;
    }
    struct Offsets {
        int32_t slot;
        std::array<float, 4> values;
    };
    std::vector<Offsets> offsets_;
    std::vector<int32_t> culls;
    std::array<float, 4> lightPosition{};
    std::array<float, 4> lightColour{};
};

// A set filled from a map file as the loader fills it, without models (nothing is drawn, everything is handed over).
MapModelSet& SetFromFile(const contentkit::MapFileSource& source) {
    static MapModelSet set;
    ResetMapModelSet(set, 3);
    std::string error;
    MapFile file;
    EXPECT_TRUE(ReadMapFile(contentkit::WriteMapFile(source, error), file));
    ApplyMapFile(set, file);
    return set;
}

TEST(MapModelSetTest, RecordsBecomeInstancesWithGroupsSpinAndAnimations) {
    contentkit::MapFileSource source;
    source.modelNames = {"a"};
    MapInstanceRecord plain = contentkit::MakeMapInstance(0, {1, 2, 3}, {2, 4, 6});
    plain.drawGroup = 5;
    MapInstanceRecord animated = contentkit::MakeMapInstance(0, {0, 0, 0}, {1, 1, 1});
    animated.drawGroup = 1;
    animated.animFlags = MapSpinFlag(0) | MapTextureChannelFlag(2, 1) | MapTextureChannelFlag(3, 4);
    animated.spinSpeed[0] = 3.0f;
    animated.spinSpeed[1] = 9.0f;  // its bit is clear: not used
    animated.textures[2].vScrollSpeed = 0.5f;
    animated.textures[3].uConstant = 0.25f;
    animated.textures[3].vConstant = 0.75f;  // its bit is clear
    source.instances = {plain, animated};
    source.lightPosition = {1, 2, 3};
    source.lightColour = {0x180, 51, 0, 255};
    MapModelSet& set = SetFromFile(source);

    ASSERT_EQ(set.instanceCount, 2);
    EXPECT_EQ(set.blocks[0].drawGroup, 2);
    EXPECT_EQ(set.blocks[1].drawGroup, 1);
    EXPECT_EQ(set.instances[0].scale, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(set.instances[0].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(set.blocks[1].spin.enabled, (std::array<int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(set.blocks[1].textures[2].vScrollOn, 1);
    EXPECT_EQ(set.blocks[1].textures[3].uConstantOn, 1);
    EXPECT_EQ(set.blocks[1].textures[3].vConstantOn, 0);
    EXPECT_FALSE(set.blocks[1].textures[0].AnyEnabled());
    EXPECT_EQ(set.light.colour, (std::array<uint8_t, 4>{0x80, 51, 0, 255}));

    StepMapModels(set);
    RendererLog log;
    DrawMapModels(set, 1);
    // Animations 0 and 1 exist but none is active: the first slot is left alone; the second gets (rec 2, rec 3).
    ASSERT_EQ(log.offsets_.size(), 1u);
    EXPECT_EQ(log.offsets_[0].slot, 1);
    EXPECT_EQ(log.offsets_[0].values, (std::array<float, 4>{0.0f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(log.culls, (std::vector<int32_t>{1}));
    EXPECT_EQ(log.lightPosition[0], 1.0f);
    EXPECT_NEAR(log.lightColour[1], 0.2f, 1e-6f);

    // Group 0 holds nothing; group 2 the plain record, whose four empty animations hand nothing over.
    log.offsets_.clear();
    DrawMapModels(set, 0);
    DrawMapModels(set, 2);
    EXPECT_TRUE(log.offsets_.empty());
}

}  // namespace

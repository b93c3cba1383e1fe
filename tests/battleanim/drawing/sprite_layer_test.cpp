/*
 * Checks the layer that sorts a frame's drawables by depth and passes them on to the 2D drawing
 * code. A drawable is registered together with its owner node, takes an entry from a fixed pool
 * and joins the list of the bucket its depth selects; DrawAll then walks the buckets, and Clear
 * returns the entries for the next frame. The first group of tests inspects the buckets and the
 * pool without drawing, the second records the resulting draws or reads back pixels. All of them
 * share one layer object, so both fixtures rebuild it before each test.
 */
#include "battleanim/drawing/sprite_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battleanim/scene/default_nodes.h"
#include "battleanim/drawing/texture_banks.h"
#include "battleanim/scene/transform_node.h"
#include "draw2d/draw2d_fixture.h"
#include "support/recording_context_2d.h"

namespace {

// 2^-20: the depth step between two sprites of one bucket.
constexpr float kStep = 1.0f / 1048576.0f;

// A node of the design space (scale 3 about the screen centre) at depth z.
TransformNode DesignNode(float z) {
    DefaultNodes defaults;
    BuildDefaultNodes(defaults);
    TransformNode node = defaults.root;
    node.t[2] = z;
    // The new depth is only in the local translation until the node is composed again, which
    // carries it into the world values.
    ComposeNode(node, nullptr);
    return node;
}

LibGpu::Sprite Quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t flags2) {
    LibGpu::Sprite sprite;
    sprite.Reset();
    // Corners are in design units about the owner's origin, with y growing downwards: under scale
    // 3, x = 320 lies 960 pixels right of the centre, at the screen's edge.
    sprite.rectB = {x0, y0, x1, y1};
    sprite.flags2 = flags2;
    return sprite;
}

// The buckets holding entries, with their drawables in order.
std::vector<std::pair<int, std::vector<const LibGpu::Basis*>>> Buckets(const SpriteLayer& layer) {
    std::vector<std::pair<int, std::vector<const LibGpu::Basis*>>> out;
    for (size_t b = 0; b < layer.buckets.size(); ++b) {
        // Empty buckets are left out, so a comparison with the expected list also proves that
        // nothing landed in another bucket.
        if (layer.buckets[b].count == 0) continue;
        out.push_back({static_cast<int>(b), {}});
        for (const DrawNode* n = layer.buckets[b].head; n != nullptr; n = n->next) out.back().second.push_back(n->payload->drawable);
    }
    return out;
}

class SpriteLayerTest : public ::testing::Test {
protected:
    void SetUp() override { layer_.Build(); }
    SpriteLayer& layer_ = GetSpriteLayer();
};

TEST_F(SpriteLayerTest, BucketsComeFromTheOwnersDepthAndClampAt511) {
    const TransformNode near = DesignNode(400);
    const TransformNode far = DesignNode(-200);
    const TransformNode middle = DesignNode(10.7f);  // truncated to 10
    LibGpu::Sprite ownZ = Quad(0, 0, 1, 1, 0x1000000);
    ownZ.z = 200;
    LibGpu::Sprite negative = Quad(0, 0, 1, 1, 0);
    LibGpu::Sprite plain = Quad(0, 0, 1, 1, 0);
    LibGpu::Sprite ownZIgnored = Quad(0, 0, 1, 1, 0);
    ownZIgnored.z = 100;  // without bit 24 its own z does not count
    // With bit 31 set the sprite is not registered at all, so it takes no pool entry.
    LibGpu::Sprite hidden = Quad(0, 0, 1, 1, 0x80000000);
    LibGpu::Bokashi blur;

    layer_.AddSprite(near, ownZ);        // 400 + 200 + 128 = 728
    layer_.AddSprite(far, negative);     // -72 wraps
    layer_.AddSprite(middle, plain);     // 138
    layer_.AddSprite(middle, ownZIgnored);
    layer_.AddSprite(middle, hidden);
    layer_.AddSprite(middle, blur);      // not a sprite
    layer_.AddBlur(middle, plain);       // not a blur
    layer_.AddBlur(far, blur);

    // 728 is past the last bucket and is clamped to 511. A depth below zero ends up there too, at
    // the front and not in bucket 0, because -72 wraps to a huge unsigned number before the clamp.
    EXPECT_EQ(ownZ.depthBucket, 511);
    EXPECT_EQ(negative.depthBucket, 511);
    EXPECT_EQ(plain.depthBucket, 138);
    using List = std::vector<const LibGpu::Basis*>;
    EXPECT_EQ(Buckets(layer_), (std::vector<std::pair<int, List>>{{138, {&plain, &ownZIgnored}}, {511, {&ownZ, &negative, &blur}}}));
    // Two entries went to bucket 138 and three to 511. The hidden sprite and the two calls with
    // the wrong kind of drawable used none.
    EXPECT_EQ(layer_.pool.freeCount, kDrawEntries - 5);
}

TEST_F(SpriteLayerTest, TheMovieIsQueuedOnlyWhilePlayingAndTheFrameHasSevenSwitches) {
    const TransformNode node = DesignNode(0);
    layer_.AddMovie(node, layer_.movie);
    // A movie that is not playing is turned away before it takes an entry.
    EXPECT_EQ(layer_.pool.freeCount, kDrawEntries);
    layer_.movieState = MovieLayer::kPlaying;
    layer_.AddMovie(node, layer_.movie);
    EXPECT_EQ(layer_.movie.depthBucket, 128);

    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(layer_.TakeTargetSwitch(), &layer_.targetSwitches[i]);
    // An eighth request in one frame gets null, so a caller has to check the result; Clear starts
    // again from the first switch.
    EXPECT_EQ(layer_.TakeTargetSwitch(), nullptr);
    layer_.Clear();
    EXPECT_EQ(layer_.TakeTargetSwitch(), &layer_.targetSwitches[0]);
}

TEST_F(SpriteLayerTest, The1281stRegistrationIsDroppedAndAClearFreesAll) {
    const TransformNode node = DesignNode(0);
    // One sprite more than the pool has entries, so that exactly the last registration fails.
    std::vector<LibGpu::Sprite> sprites(kDrawEntries + 1, Quad(0, 0, 1, 1, 0));
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Zero serves as a marker: the two depths used here give buckets 128 and 133, so a sprite
        // still at 0 was never registered.
        sprites[i].depthBucket = 0;
        // Alternating between two depths spreads the entries over two lists, and Clear has to
        // collect both.
        layer_.AddSprite(i % 2 == 0 ? node : DesignNode(5), sprites[i]);
    }
    EXPECT_EQ(layer_.pool.freeCount, 0u);
    EXPECT_EQ(layer_.pool.head, nullptr);
    EXPECT_EQ(sprites.back().depthBucket, 0);  // dropped: not given a bucket
    EXPECT_EQ(layer_.buckets[128].count + layer_.buckets[133].count, kDrawEntries);

    layer_.Clear();
    EXPECT_EQ(layer_.pool.freeCount, kDrawEntries);
    uint32_t free = 0;
    // Walking the free list shows that the entries are really linked again; the counter alone
    // could be right with a broken chain.
    for (const DrawNode* n = layer_.pool.head; n != nullptr; n = n->next) ++free;
    EXPECT_EQ(free, kDrawEntries);
    for (const DrawBucket& bucket : layer_.buckets) EXPECT_EQ(bucket.head, nullptr);
    layer_.AddSprite(node, sprites.back());
    EXPECT_EQ(layer_.buckets[128].count, 1);
}

TEST_F(SpriteLayerTest, TheScreenOverlayLiesInFrontAtTheScreenCentre) {
    DefaultNodes defaults;
    BuildDefaultNodes(defaults);
    TransformNode overlay;
    LibGpu::Sprite title = Quad(-320, -180, 320, -148, 0x1002000);
    PlaceScreenOverlay(overlay, defaults.identity, title);
    EXPECT_EQ(title.depthBucket, 511);  // 383 + 128 (own z 0)
    EXPECT_EQ(layer_.buckets[511].count, 1);
    // The overlay carries the design scale and the screen centre itself: the title's corner (-320,
    // -180) lands on -320 x 3 + 960 = 0 and -180 x 3 + 540 = 0, the top-left of the screen.
    EXPECT_FLOAT_EQ(overlay.w[0], 3.0f);
    EXPECT_FLOAT_EQ(overlay.w[12], 960.0f);
    EXPECT_FLOAT_EQ(overlay.w[13], 540.0f);
    EXPECT_FLOAT_EQ(overlay.w[14], 383.0f);
}

// The sprites as the 2D layer receives them.
class SpriteDrawTest : public draw2dtest::Draw2DTest {
protected:
    // Runs once before the first of these tests, so that they do not inherit a GLib instance left
    // over from an earlier suite.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        GetSpriteLayer().Build();
        CreateTextureBanks(kBattleTextureSets);
        // Whatever the set-up itself drew is dropped from the record.
        recorder.Clear();
    }
    void TearDown() override {
        // Undone in reverse order: the texture banks go while the base fixture's drawing set-up
        // still stands.
        DestroyTextureBanks();
        SetDepthRemap2D(false);
        Draw2DTest::TearDown();
    }
    // Draws what is registered and hands back the draws the 2D layer received.
    std::vector<testsupport::RecordedDraw2D> DrawAll() {
        recorder.Clear();
        GetSpriteLayer().DrawAll();
        // Draws may still be waiting in the 2D layer, so they are flushed before the record is
        // read.
        draw2d::FlushDraws();
        return recorder.draws;
    }
    static std::array<uint8_t, 4> Colour(const Vertex2D& v) {
        std::array<uint8_t, 4> bytes{};
        // Copying the packed colour's bytes gives them in memory order, which the tests compare as
        // red, green, blue, alpha.
        std::memcpy(bytes.data(), &v.color, sizeof v.color);
        return bytes;
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(SpriteDrawTest, ABucketDrawsInRegistrationOrderEachSpriteAStepAboveTheLast) {
    const TransformNode node = DesignNode(0);  // bucket 128
    const TransformNode nearer = DesignNode(1);
    LibGpu::Sprite first = Quad(-10, -10, 10, 10, 0x4000);
    LibGpu::Sprite second = Quad(-20, -20, 20, 20, 0x4000);
    LibGpu::Sprite third = Quad(-30, -30, 30, 30, 0x4000);
    third.extra = 64;  // a quarter of a bucket, on its own depth only
    LibGpu::Sprite front = Quad(-40, -40, 40, 40, 0x4000);
    SpriteLayer& layer = GetSpriteLayer();
    // The nearer sprite is registered first but is expected last, since buckets are drawn from low
    // to high whatever the order of registration.
    layer.AddSprite(nearer, front);
    layer.AddSprite(node, first);
    layer.AddSprite(node, second);
    layer.AddSprite(node, third);

    const auto draws = DrawAll();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].x, 10.0f * 3 * 2 / 1920);  // first: its right edge, in normalised units
    EXPECT_EQ(draws[0].vertices[0].z, -0.5f);  // 128 / 256 - 1
    EXPECT_EQ(draws[1].vertices[0].z, -0.5f + kStep);
    // As the third in its bucket it stands two steps up, and its extra of 64 adds 64 / 256 = 0.25.
    // The exact comparison works because these sums fit a float without rounding.
    EXPECT_EQ(draws[2].vertices[0].z, -0.5f + 2 * kStep + 0.25f);
    // 129 / 256 - 1, with no steps added: the step count restarts with each bucket, and neither
    // the earlier sprites nor the third one's extra carry over.
    EXPECT_EQ(draws[3].vertices[3].z, -0.49609375f);  // bucket 129 starts afresh

    // The next frame starts afresh too: a still picture keeps its depths.
    layer.Clear();
    layer.AddSprite(nearer, front);
    EXPECT_EQ(DrawAll()[0].vertices[0].z, -0.49609375f);
}

TEST_F(SpriteDrawTest, AnOutlineNeedsAnUntexturedQuad) {
    const TransformNode node = DesignNode(0);
    // Gives the textured sprite below a group to draw with; otherwise its single draw could not be
    // expected.
    GetTextureBank(0)->Allocate(1);
    // Bit 30 asks for the outline and bit 14 makes the quad untextured. The second sprite has bit
    // 30 alone and must come out as a plain quad.
    LibGpu::Sprite outlined = Quad(-10, -10, 10, 10, 0x40004000);
    LibGpu::Sprite texturedWithBit = Quad(-10, -10, 10, 10, 0x40000000);
    GetSpriteLayer().AddSprite(node, outlined);
    auto draws = DrawAll();
    ASSERT_EQ(draws.size(), 5u);  // the quad and four grey lines
    EXPECT_EQ(draws[0].topology, kTopologyTriangleStrip);
    const float l = -10.0f * 3 * 2 / 1920, r = -l, t = -10.0f * 3 * 2 / 1080, b = -t;
    // The lines run clockwise from the top-left corner, each starting where the one before ended:
    // top, right, bottom, left.
    const std::vector<std::array<float, 4>> edges{{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& v = draws[i + 1].vertices;
        ASSERT_EQ(v.size(), 2u);
        const std::array<float, 4> drawn{v[0].x, v[0].y, v[1].x, v[1].y};
        for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(drawn[k], edges[i][k], 1e-6f) << "edge " << i;
        EXPECT_EQ(Colour(v[0]), (std::array<uint8_t, 4>{96, 96, 96, 255}));
    }

    GetSpriteLayer().Clear();
    GetSpriteLayer().AddSprite(node, texturedWithBit);
    EXPECT_EQ(DrawAll().size(), 1u);
}

TEST_F(SpriteDrawTest, BlendByte0x50ColoursTheFirstAndThirdFanCorners) {
    TransformNode node = DesignNode(0);
    node.c = {1.0f, 0.5f, 1.0f, 1.0f};  // the owner halves green
    LibGpu::Sprite sprite = Quad(-10, -20, 30, 40, 0x4000 | 0x8000 | 0x10000);
    sprite.bytes4[0] = 0x50;
    sprite.colour2 = {10, 20, 30, 40};
    sprite.colour3 = {200, 101, 0, 255};
    GetSpriteLayer().AddSprite(node, sprite);
    const auto draws = DrawAll();
    ASSERT_EQ(draws.size(), 1u);
    // The fan is drawn as a list of two triangles: 0 1 2 and 0 2 3.
    const auto& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // The owner's colour multiplies each channel and the fraction is cut off: green 101 x 0.5 =
    // 50.5 becomes 50, and 20 becomes 10.
    const std::array<uint8_t, 4> c3{200, 50, 0, 255}, c2{10, 10, 30, 40};
    EXPECT_EQ(Colour(v[0]), c3);  // top-left
    EXPECT_EQ(Colour(v[1]), c2);  // top-right
    EXPECT_EQ(Colour(v[2]), c3);  // bottom-right
    // Vertices 3 and 4 repeat corners 0 and 2 for the second triangle, so the fourth corner is at
    // index 5.
    EXPECT_EQ(Colour(v[5]), c2);  // bottom-left
    EXPECT_FLOAT_EQ(v[2].x, 30.0f * 3 * 2 / 1920);
    EXPECT_FLOAT_EQ(v[2].y, 40.0f * 3 * 2 / 1080);
    EXPECT_FLOAT_EQ(v[5].x, -10.0f * 3 * 2 / 1920);
}

TEST_F(SpriteDrawTest, AnOffScreenSourceMapsOntoItsTargetsViewport) {
    // The viewport's last column and row are inclusive: 8 to 39 is 32 wide and 4 to 23 is 20 high,
    // so its far edges lie at 40 and 24.
    GetGLib()->targets[2].viewports[0] = KZT_ViewPortInfo(8, 4, 0, 39, 23, 0);  // of 64 x 36
    GetTextureBank(3)->Allocate(2);
    const TransformNode node = DesignNode(0);
    LibGpu::Sprite sprite = Quad(-320, -180, 320, 180, 0x400000);
    sprite.textureSet = 3;
    sprite.bytes4 = {0, 0, 1, 2};
    // The source rectangle spans the whole 640 x 360 design screen, so it maps onto the whole
    // viewport: u runs from 8 / 64 to 40 / 64.
    sprite.rectA = {0, 0, 640, 360};
    GetSpriteLayer().AddSprite(node, sprite);
    auto draws = DrawAll();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].u, 8.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 4.0f / 36);
    EXPECT_FLOAT_EQ(v[3].u, 40.0f / 64);
    EXPECT_FLOAT_EQ(v[3].v, 24.0f / 36);

    // Target numbers name only the four targets; a group past the set's count names nothing either.
    for (const auto& bytes : {std::array<uint8_t, 4>{0, 0, 1, 4}, std::array<uint8_t, 4>{0, 0, 2, 2}}) {
        // The first case names target 4, one past the last; the second names group 2 of a set that
        // holds groups 0 and 1. Either alone is enough to suppress the draw.
        sprite.bytes4 = bytes;
        GetSpriteLayer().Clear();
        GetSpriteLayer().AddSprite(node, sprite);
        EXPECT_TRUE(DrawAll().empty());
    }
}

TEST_F(SpriteDrawTest, TexturedAndUntexturedSpritesReachThePixels) {
    BattleTextureSet& set = *GetTextureBank(5);
    ASSERT_TRUE(set.Allocate(1));
    // A set that already has groups refuses another allocation, so the group loaded next is still
    // one of the first call's.
    EXPECT_FALSE(set.Allocate(3));  // keeps its groups
    const std::vector<uint8_t> image = contentkit::MakeDemoPicture(32, 32, 0xFF0000FFu, 0x0000FFFFu);
    ASSERT_EQ(LoadTextureGroupFromMemory(image.data(), image.size(), &set.groups[0]), 0);

    SetRenderTarget2D(0);
    ClearRenderTarget2D(0, 0, 0, 255);
    draw2d::ClearDepthStencil(0.0f, 0);  // nothing drawn yet: every depth passes greater-or-equal
    const TransformNode node = DesignNode(0);
    // The left half: the picture's inside, red rows over blue rows; the right half: a green quad.
    LibGpu::Sprite picture = Quad(-320, -180, 0, 180, 0);
    picture.textureSet = 5;
    // Staying 4 texels inside the 32 x 32 picture keeps its border out of the sampled area.
    picture.rectA = {4, 4, 28, 28};
    picture.bytes4[0] = 1;
    LibGpu::Sprite green = Quad(0, -180, 320, 180, 0x4000);
    green.colour2 = {0, 255, 0, 255};
    green.bytes4[0] = 1;
    GetSpriteLayer().AddSprite(node, picture);
    GetSpriteLayer().AddSprite(node, green);
    SetDepthRemap2D(true);
    GetSpriteLayer().DrawAll();
    SetDepthRemap2D(false);

    // Both probes lie in the middle of the left half, one row in from the top and bottom edges,
    // where the picture should be clearly red and clearly blue. The limits leave room for small
    // colour differences.
    const draw2dtest::Pixel top = draw2dtest::TargetPixel(0, kWidth / 4, 1);
    const draw2dtest::Pixel bottom = draw2dtest::TargetPixel(0, kWidth / 4, kHeight - 2);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
    const draw2dtest::Pixel right = draw2dtest::TargetPixel(0, kWidth * 3 / 4, kHeight / 2);
    EXPECT_LT(right[0], 10);
    EXPECT_GT(right[1], 245);
    EXPECT_LT(right[2], 10);
}

}  // namespace

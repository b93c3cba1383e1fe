// Consecutive 2D draws of one state reach the graphics context as one draw; any state change between them keeps
// them apart, and the picture is the one the separate draws make.
#include "draw2d/draw2d_fixture.h"

#include "base/memory.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "support/recording_context_2d.h"

#include <algorithm>
#include <functional>
#include <string>

namespace draw2dtest {
namespace {

class DrawMergeTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        const std::vector<uint8_t> red = contentkit::MakeDemoPicture(16, 16, 0xFF0000FFu, 0xFF0000FFu);
        const std::vector<uint8_t> green = contentkit::MakeDemoPicture(16, 16, 0x00FF00FFu, 0x00FF00FFu);
        ASSERT_EQ(LoadTextureGroupFromMemory(red.data(), red.size(), &red_), 0);
        ASSERT_EQ(LoadTextureGroupFromMemory(green.data(), green.size(), &green_), 0);
        SetDrawTextured();
        SetColorOperation2D(0);
        BindTextureGroupTexture(&red_, 0);
        draw2d::FlushDraws();
    }

    void TearDown() override {
        draw2d::FlushDraws();
        ReleaseTextureGroup(&red_);
        ReleaseTextureGroup(&green_);
        Draw2DTest::TearDown();
    }

    // One 480 x 270 quad at virtual pixel (x, y) of the 1920 x 1080 screen, as a triangle list or a strip.
    static void DrawQuad(float x, float y, int topology = kTopologyTriangles) {
        const bool list = topology == kTopologyTriangles;
        Vertex2D* v = GetPrimitiveVertices(list ? 6 : 4);
        ASSERT_NE(v, nullptr);
        const Vertex2D corners[4] = {{x, y, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                                     {x + 480, y, 0.5f, 0, 0xFFFFFFFFu, 16, 0},
                                     {x, y + 270, 0.5f, 0, 0xFFFFFFFFu, 0, 16},
                                     {x + 480, y + 270, 0.5f, 0, 0xFFFFFFFFu, 16, 16}};
        if (list) {
            const int order[6] = {0, 1, 2, 1, 3, 2};
            for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
        } else {
            for (int i = 0; i < 4; ++i) v[i] = corners[i];
        }
        DrawPrimitive2D(v, topology, list ? 6 : 4);
    }

    // GL draws made since `before`, the held one included.
    static uint64_t DrawsSince(uint64_t before) {
        draw2d::FlushDraws();
        return draw2d::Submitted().draws - before;
    }

    TextureGroup red_;
    TextureGroup green_;
};

TEST_F(DrawMergeTest, QuadsOfOneStateAreOneDrawWithTheSamePicture) {
    testsupport::RecordingGraphicsContext2D recorder;
    const uint64_t draws = draw2d::Submitted().draws;
    const uint64_t uploads = draw2d::Submitted().constantUploads;
    // Four quads in the four corners of the 64 x 36 target (one pixel = 30 virtual pixels).
    DrawQuad(0, 0);
    DrawQuad(1440, 0);
    DrawQuad(0, 810);
    DrawQuad(1440, 810);
    EXPECT_EQ(DrawsSince(draws), 1u);
    // The constants are the same for all four: written for the first only.
    EXPECT_LE(draw2d::Submitted().constantUploads - uploads, 1u);
    // The layer still reports each call with its vertices.
    ASSERT_EQ(recorder.draws.size(), 4u);
    EXPECT_EQ(recorder.draws[3].firstVertex, recorder.draws[0].firstVertex + 18);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{60, 4}, std::pair{4, 32}, std::pair{60, 32}}) {
        EXPECT_EQ(TargetPixel(0, x, y), (Pixel{255, 0, 0, 255})) << x << ", " << y;
    }
    EXPECT_EQ(TargetPixel(0, kWidth / 2, kHeight / 2), (Pixel{0, 0, 0, 255}));
}

TEST_F(DrawMergeTest, AnyStateChangeBetweenTwoQuadsKeepsThemApart) {
    // The matrix program's own defaults, which later users of the program take for granted.
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        std::function<void()> between;
        int secondTopology;
        uint64_t draws;
    };
    const Case cases[] = {
        {"the same state asked again", [] { SetColorOperation2D(0); }, kTopologyTriangles, 1},
        {"the same texture bound again", [this] { BindTextureGroupTexture(&red_, 0); }, kTopologyTriangles, 1},
        {"blend preset", [] { SetColorOperation2D(1); }, kTopologyTriangles, 2},
        {"texture", [this] { BindTextureGroupTexture(&green_, 0); }, kTopologyTriangles, 2},
        {"fragment program", [] { SetTextureMode2D(3); }, kTopologyTriangles, 2},
        {"vertex program", [&matrix] { SetPrimitiveTransform(true, false, matrix); }, kTopologyTriangles, 2},
        {"constants", [] { SetVirtualScreen(2); }, kTopologyTriangles, 2},
        {"depth", [] { SetDepthMode2D(0, 3, 0); }, kTopologyTriangles, 2},
        {"stencil", [] { SetStencilMode3(); }, kTopologyTriangles, 2},
        {"a strip after a list", [] {}, kTopologyTriangleStrip, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginFrame2D();
        BeginOffScreenDraw();
        SetVirtualScreen(4);
        SetDrawTextured();
        SetColorOperation2D(0);
        BindTextureGroupTexture(&red_, 0);
        draw2d::FlushDraws();
        const uint64_t draws = draw2d::Submitted().draws;
        DrawQuad(0, 0);
        c.between();
        DrawQuad(1440, 0, c.secondTopology);
        EXPECT_EQ(DrawsSince(draws), c.draws);
        SetPrimitiveTransform(false, false, nullptr);
        ClearStencilMode();
    }
}

TEST_F(DrawMergeTest, ShortStripsJoinAndDrawWhatTheStripDraws) {
    const uint64_t draws = draw2d::Submitted().draws;
    DrawQuad(0, 0, kTopologyTriangleStrip);
    DrawQuad(1440, 0, kTopologyTriangleStrip);
    EXPECT_EQ(DrawsSince(draws), 1u);
    EXPECT_EQ(TargetPixel(0, 4, 4), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, 60, 4), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, kWidth / 2, 4), (Pixel{0, 0, 0, 255}));

    // Colours that differ at every corner show the interpolation: a 4-vertex strip (written as a list) against the
    // same strip followed by 62 vertices that add only empty triangles (too long to be written as a list, so it goes
    // to the driver as a strip). The pictures are the same pixel for pixel.
    const auto drawStrip = [](int n) {
        Vertex2D* v = GetPrimitiveVertices(n);
        ASSERT_NE(v, nullptr);
        const Vertex2D corners[4] = {{100, 50, 0.5f, 0, 0xFF2040FFu, 0, 0},
                                     {1800, 120, 0.5f, 0, 0x20FF60FFu, 0, 0},
                                     {60, 1000, 0.5f, 0, 0x4020FFFFu, 0, 0},
                                     {1700, 1040, 0.5f, 0, 0xF0F0F0FFu, 0, 0}};
        for (int i = 0; i < n; ++i) v[i] = corners[std::min(i, 3)];
        DrawPrimitive2D(v, kTopologyTriangleStrip, n);
    };
    const auto picture = [&drawStrip](int n) {
        BeginFrame2D();
        BeginOffScreenDraw();
        SetVirtualScreen(4);
        SetDrawUntextured();
        drawStrip(n);
        draw2d::FlushDraws();
        return ReadTexture(GetOffScreenTexture(0));
    };
    const std::vector<Pixel> asList = picture(4);
    const std::vector<Pixel> asStrip = picture(66);
    ASSERT_EQ(asList.size(), asStrip.size());
    EXPECT_NE(asList[static_cast<std::size_t>(kWidth * kHeight / 2 + kWidth / 2)], (Pixel{0, 0, 0, 255}));
    EXPECT_TRUE(asList == asStrip);
}

TEST_F(DrawMergeTest, AFrameWritingPastTheBufferStorageKeepsEveryQuadAndTheNextFrameHasRoom) {
    // The graphics driver's first draw of the program allocates for itself (it builds its shaders): done here, before
    // the span whose allocations are counted, whichever case ran first.
    DrawQuad(0, 0);
    draw2d::FlushDraws();
    KZT_GLib* glib = GetGLib();
    VertexBatch& batch = glib->batches[static_cast<std::size_t>(glib->currentBatch)];
    EXPECT_EQ(glib->batches[1 - static_cast<std::size_t>(glib->currentBatch)].buffer, nullptr)
        << "a batch never current has no buffer";
    const int32_t stored = batch.stored;
    ASSERT_GE(stored, kVertexBatchFirstStorage);
    sce::SampleUtil::Graphics::VertexBuffer* const buffer = batch.buffer;
    DrawQuad(0, 0);
    // The next quad's six vertices would start three before the end of the storage: they go to its start, after the
    // held draw, and no buffer is made within the frame.
    batch.position = stored - 3;
    batch.written = stored - 3;
    batch.reserved = stored - 3;
    const uint64_t allocations = CountHeapAllocations();
    DrawQuad(1440, 810);
    EXPECT_EQ(batch.buffer, buffer);
    EXPECT_EQ(batch.position, 6);
    DrawQuad(1440, 0);
    EXPECT_EQ(CountHeapAllocations(), allocations);
    EXPECT_EQ(TargetPixel(0, 4, 4), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, 60, 32), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, 60, 4), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(TargetPixel(0, kWidth / 2, kHeight / 2), (Pixel{0, 0, 0, 255}));

    // The frame wrote stored + 9 vertices: the next one begins with room for twice that, and a frame that fits
    // keeps the storage.
    BeginFrame2D();
    EXPECT_EQ(batch.stored, 2 * (stored + 9));
    EXPECT_EQ(batch.position, 0);
    BeginFrame2D();
    EXPECT_EQ(batch.stored, 2 * (stored + 9));
}

}  // namespace
}  // namespace draw2dtest

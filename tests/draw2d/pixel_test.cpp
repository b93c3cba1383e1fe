// What the 2D layer draws, read back from its targets: programs, composition, blend presets, stencil masks,
// multisampled targets and the post-effect commands.
#include "draw2d/draw2d_fixture.h"

#include "draw2d/context2d.h"
#include "platform/gpu/device.h"
#include "support/log_capture.h"

#include <cstdlib>

namespace draw2dtest {
namespace {

constexpr int kMidX = Draw2DTest::kWidth / 2;
constexpr int kMidY = Draw2DTest::kHeight / 2;

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult Near(const Pixel& actual, const Pixel& expected, int tolerance = 2) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << +actual[0] << ", " << +actual[1] << ", " << +actual[2] << ", " << +actual[3]
                   << ") instead of (" << +expected[0] << ", " << +expected[1] << ", " << +expected[2] << ", "
                   << +expected[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class PixelTest : public Draw2DTest {
protected:
    static void ClearTarget(int target, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        SetRenderTarget2D(target);
        ClearRenderTarget2D(r, g, b, a);
    }
    Pixel BackBufferPixel(int x, int y) {
        gfx::RenderTarget* backBuffer = context_->GetFrameBuffer().GetBackBufferTarget();
        const std::vector<Pixel> pixels = ReadTexture(backBuffer != nullptr ? backBuffer->GetTexture() : nullptr);
        const std::size_t index = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
        return index < pixels.size() ? pixels[index] : Pixel{};
    }
};

TEST_F(PixelTest, EveryProgramBuildsAndDraws) {
    const ShaderSet& set = *GetGLib()->shaders;
    for (int n = 0; n < kVertexShaderCount; ++n) {
        EXPECT_NE(static_cast<KZT_VertexShader*>(set.Item(kShaderListVertex, n))->program, nullptr) << n;
    }
    for (int n = 0; n < kFragmentShaderCount; ++n) {
        EXPECT_NE(static_cast<KZT_FragmentShader*>(set.Item(kShaderListFragment, n))->program, nullptr) << n;
    }
    TextureGroup white;
    const std::vector<uint8_t> image = contentkit::MakeDemoPicture(16, 16, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_EQ(LoadTextureGroupFromMemory(image.data(), image.size(), &white), 0);
    KZT_GLib* glib = GetGLib();
    // Each vertex program with the colour program: a white quad over the whole target.
    for (int n = 0; n < kVertexShaderCount; ++n) {
        SCOPED_TRACE("vertex " + std::to_string(n));
        ClearTarget(1, 0, 0, 0, 0);
        glib->ResetShaders();
        const float pixelSpace[4] = {static_cast<float>(kWidth), static_cast<float>(kHeight), 1, 1};
        glib->SelectVertexShader(n, n == 7 ? pixelSpace : nullptr);
        glib->SelectFragmentShader(0, 0);
        const float far = n == 7 ? static_cast<float>(kWidth) : 1.0f;
        const float near = n == 7 ? 0.0f : -1.0f;
        const float bottom = n == 7 ? static_cast<float>(kHeight) : 1.0f;
        DrawTexturedRect(0, 0, 1, 1, near, near, far, bottom, 255, 255, 255, 255, 0);
        EXPECT_TRUE(Near(TargetPixel(1, kMidX, kMidY), {255, 255, 255, 255}));
    }
    // Each fragment program over the white texture (the movie programs read it as every plane).
    for (int n = 0; n < kFragmentShaderCount; ++n) {
        SCOPED_TRACE("fragment " + std::to_string(n));
        ClearTarget(1, 0, 0, 0, 0);
        glib->ResetShaders();
        SetTexture2D(&white, 0);
        for (uint32_t unit = 1; unit < 4; ++unit) context_->SetTexture(1, white.textures[0], unit);
        glib->SelectFragmentShader(n, 0);
        DrawTexturedRect(0.25f, 0.25f, 0.75f, 0.75f, -1, -1, 1, 1, 255, 255, 255, 255, 0);
        EXPECT_NE(TargetPixel(1, kMidX, kMidY), (Pixel{0, 0, 0, 0}));
    }
    ReleaseTextureGroup(&white);
}

TEST_F(PixelTest, ThePrimitivePathMapsVirtualPixelsAndTexelsTopRowFirst) {
    // Red at the top of the image, blue at the bottom (inside a white frame); the left half of the screen.
    TextureGroup image;
    const std::vector<uint8_t> bytes = contentkit::MakeDemoPicture(32, 32, 0xFF0000FFu, 0x0000FFFFu);
    ASSERT_EQ(LoadTextureGroupFromMemory(bytes.data(), bytes.size(), &image), 0);
    ClearTarget(0, 0, 0, 0, 255);
    SetVirtualScreen(4);
    SetDrawTextured();
    SetColorOperation2D(0);
    BindTextureGroupTexture(&image, 0);
    Quad2D* quad = GetPrimitiveBuffer(4);
    SetQuadRect(quad, 0.0f, 0.0f, 960.0f, 1080.0f, 0.5f);
    quad->SetUvRect(4.0f, 4.0f, 24.0f, 24.0f);  // inside the frame
    quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    const Pixel top = TargetPixel(0, kWidth / 4, 1);
    const Pixel bottom = TargetPixel(0, kWidth / 4, kHeight - 2);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
    EXPECT_TRUE(Near(TargetPixel(0, kWidth * 3 / 4, kMidY), {0, 0, 0, 255}));
    ReleaseTextureGroup(&image);
}

TEST_F(PixelTest, TargetZeroIsComposedOntoTheBackBufferAtTheOutputScale) {
    for (const float scale : {1.0f, 0.9f}) {
        SCOPED_TRACE(scale);
        ClearTarget(0, 255, 0, 0, 255);
        EndFrame2D(scale, 1);
        EXPECT_TRUE(Near(BackBufferPixel(kMidX, kMidY), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(BackBufferPixel(kWidth - 1, 0), scale == 1.0f ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 0, 255}));
        EXPECT_TRUE(Near(BackBufferPixel(0, kHeight - 1), scale == 1.0f ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 0, 255}));
        BeginFrame2D();
    }
}

// On a driver whose textures are smaller than the client, the off-screen targets are as large as it allows and the
// composition stretches them over the back buffer: the left half of target 0 covers the left half of the screen.
TEST_F(PixelTest, OffScreenTargetsAreCutToTheDriversLimitAndStretchedWhenComposed) {
    struct SideLimit {
        plat::gpu::Device& device;
        ~SideLimit() { device.LimitTextureSide(0); }
    } limit{*context_->GetLoaderImpl().GetDevice()};
    limit.device.LimitTextureSide(32);
    testsupport::CaptureLog();
    StartLayer(kWidth, kHeight, 1);  // 64 x 36 client, back buffer made before the limit
    const testsupport::CapturedLogs logs = testsupport::TakeCapturedLogs();
    EXPECT_EQ(logs.output + logs.error, "");
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(GetOffScreenTargetWidth(n), 32) << n;
        EXPECT_EQ(GetOffScreenTargetHeight(n), 32) << n;
        EXPECT_NE(GetOffScreenTexture(n), nullptr) << n;
    }
    ClearTarget(0, 0, 0, 0, 255);
    DrawColorRect(-1, -1, 0, 1, 255, 0, 0, 255, 0, 0);
    EXPECT_TRUE(Near(TargetPixel(0, 15, 16), {255, 0, 0, 255}));  // target 0 read at its own width of 32
    EndFrame2D(1.0f, 1);
    for (const int y : {0, kMidY, kHeight - 1}) {
        EXPECT_TRUE(Near(BackBufferPixel(0, y), {255, 0, 0, 255})) << y;
        EXPECT_TRUE(Near(BackBufferPixel(29, y), {255, 0, 0, 255})) << y;
        EXPECT_TRUE(Near(BackBufferPixel(34, y), {0, 0, 0, 255})) << y;
        EXPECT_TRUE(Near(BackBufferPixel(kWidth - 1, y), {0, 0, 0, 255})) << y;
    }
    BeginFrame2D();
}

// Target 0 is drawn every frame and has its textures from the start; the others get theirs when first bound or
// sampled, at the size and sample level the targets were made for.
TEST_F(PixelTest, TargetsBesideTheFrameTargetGetTheirTexturesAtFirstUse) {
    StartLayer(kWidth, kHeight, 4);
    KZT_GLib* glib = GetGLib();
    EXPECT_NE(glib->targets[0].color, nullptr);
    EXPECT_NE(glib->targets[0].multisampled, nullptr);
    EXPECT_NE(glib->targets[0].depthStencil, nullptr);
    for (std::size_t n = 1; n < 4; ++n) {
        EXPECT_EQ(glib->targets[n].color, nullptr) << n;
        EXPECT_EQ(glib->targets[n].multisampled, nullptr) << n;
        EXPECT_EQ(glib->targets[n].depthStencil, nullptr) << n;
    }
    SetRenderTarget2D(2);
    ASSERT_NE(glib->targets[2].color, nullptr);
    ASSERT_NE(glib->targets[2].multisampled, nullptr);
    EXPECT_NE(glib->targets[2].depthStencil, nullptr);
    EXPECT_EQ(glib->targets[2].color->GetTexture()->GetWidth(), static_cast<uint32_t>(kWidth));
    EXPECT_EQ(glib->targets[2].color->GetTexture()->GetHeight(), static_cast<uint32_t>(kHeight));
    EXPECT_NE(GetOffScreenTexture(3), nullptr);
    EXPECT_NE(glib->targets[3].depthStencil, nullptr);
    EXPECT_EQ(glib->targets[1].color, nullptr);
    // A target made late draws like the others.
    ClearTarget(3, 0, 0, 255, 255);
    DrawColorRect(-1, -1, 0, 1, 255, 0, 0, 255, 0, 0);
    EXPECT_TRUE(Near(TargetPixel(3, 4, kMidY), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(3, kWidth - 4, kMidY), {0, 0, 255, 255}));
}

TEST_F(PixelTest, BlendPresetsOverAKnownDestination) {
    // Source (200, 100, 50, 64) over destination (64, 128, 192, 128).
    const std::array<Pixel, kBlendPresetCount> expected = {{
        {200, 100, 50, 64},   // 0 no blending
        {98, 121, 156, 192},  // 1 alpha blending, alpha accumulates
        {114, 153, 205, 192}, // 2 additive
        {14, 103, 179, 192},  // 3 subtractive
        {64, 100, 50, 192},   // 4 darken
        {200, 128, 192, 192}, // 5 lighten
        {136, 0, 0, 192},     // 6 source minus destination
        {132, 114, 121, 128}, // 7 weighted by the destination alpha, alpha kept
        {64, 128, 192, 64},   // 8 colour kept, alpha replaced
        {64, 128, 192, 64},   // 9 colour kept, destination alpha minus source alpha
        {164, 178, 217, 128}, // 10 added in proportion to the destination alpha
        {0, 78, 167, 128},    // 11 subtracted in proportion to the destination alpha
        {64, 128, 192, 64},   // 12 colour kept, the smaller alpha
    }};
    for (int preset = 0; preset < kBlendPresetCount; ++preset) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        ClearTarget(1, 64, 128, 192, 128);
        DrawColorRect(-1, -1, 1, 1, 200, 100, 50, 64, preset, 0);
        EXPECT_TRUE(Near(TargetPixel(1, kMidX, kMidY), expected[static_cast<std::size_t>(preset)]));
    }
}

TEST_F(PixelTest, StencilModesClipContentToAShape) {
    ClearTarget(1, 0, 0, 0, 255);
    BeginStencilMask2D();
    SetStencilMode2();
    DrawColorRect(-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 2, 0);  // the shape, drawn additively with colour 0
    SetStencilMode3();
    DrawColorRect(-1, -1, 1, 1, 0, 255, 0, 255, 0, 0);
    ClearStencilMode();
    EXPECT_TRUE(Near(TargetPixel(1, kMidX, kMidY), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(1, 2, 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(1, kWidth - 3, kHeight - 3), {0, 0, 0, 255}));
    // With the mode cleared, drawing reaches every pixel again.
    DrawColorRect(-1, -1, 1, 1, 0, 0, 255, 255, 0, 0);
    EXPECT_TRUE(Near(TargetPixel(1, 2, 2), {0, 0, 255, 255}));
}

// Counts what a stencil mask submits.
struct MaskCounter : draw2d::ContextObserver {
    int draws = 0;
    int stencilClears = 0;
    void OnDraw(int32_t, std::span<const Vertex2D>, uint32_t) override { ++draws; }
    void OnClearStencilInViewport(uint8_t) override { ++stencilClears; }
};

TEST_F(PixelTest, AStencilMaskWipesEarlierShapesWithoutDrawingAQuad) {
    MaskCounter counter;
    draw2d::SetContextObserver(&counter);
    // Right after a clear no shape exists: the mask submits nothing.
    ClearTarget(1, 0, 0, 0, 255);
    BeginStencilMask2D();
    EXPECT_EQ(counter.draws, 0);
    EXPECT_EQ(counter.stencilClears, 0);
    SetStencilMode2();
    DrawColorRect(-1, -1, 1, 1, 0, 0, 0, 0, 2, 0);  // a shape over the whole target
    // Now the mask has a shape to wipe: a stencil clear of the viewport, still no quad.
    counter.draws = 0;
    BeginStencilMask2D();
    EXPECT_EQ(counter.draws, 0);
    EXPECT_EQ(counter.stencilClears, 1);
    draw2d::SetContextObserver(nullptr);
    SetStencilMode3();
    DrawColorRect(-1, -1, 1, 1, 0, 255, 0, 255, 0, 0);
    ClearStencilMode();
    for (const auto& [x, y] : {std::pair{2, 2}, {kMidX, kMidY}, {kWidth - 3, kHeight - 3}}) {
        EXPECT_TRUE(Near(TargetPixel(1, x, y), {0, 0, 0, 255})) << x << ", " << y;
    }

    // Inside a smaller viewport the mask wipes only what the viewport covers, as its quad did.
    SetStencilMode2();
    DrawColorRect(-1, -1, 1, 1, 0, 0, 0, 0, 2, 0);
    draw2d::SetViewport(0, 0, kWidth / 2, kHeight);
    BeginStencilMask2D();
    SelectViewport2D(0);
    SetStencilMode3();
    DrawColorRect(-1, -1, 1, 1, 0, 255, 0, 255, 0, 0);
    ClearStencilMode();
    EXPECT_TRUE(Near(TargetPixel(1, kWidth / 2 - 1, kMidY), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(1, kWidth / 2, kMidY), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(1, kWidth - 1, kMidY), {0, 255, 0, 255}));
}

TEST_F(PixelTest, AMultisampledTargetIsResolvedBeforeItIsSampled) {
    StartLayer(kWidth, kHeight, 4);
    ClearTarget(1, 0, 0, 0, 255);
    ASSERT_NE(GetGLib()->targets[1].multisampled, nullptr);
    DrawColorRect(-1, -1, 0, 1, 255, 0, 0, 255, 0, 0);  // the left half red
    ClearTarget(2, 0, 0, 255, 255);
    DrawOffScreenTexture(1, 2, 0, 255, 1.0f, 1, nullptr);
    EXPECT_TRUE(Near(TargetPixel(2, 4, kMidY), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(TargetPixel(2, kWidth - 4, kMidY), {0, 0, 0, 255}));
}

TEST_F(PixelTest, BlurCommandShrinksTheFrameIntoTheScratchTargetAndTintsItOnTheWayBack) {
    ClearTarget(0, 0, 0, 255, 255);
    DrawColorRect(-1, -1, 0, 1, 255, 0, 0, 255, 0, 0);  // left half red, right half blue
    DrawCommand2D blur{};
    blur.r = 255;
    blur.g = 255;
    blur.b = 0;
    blur.a = 255;
    blur.kind = 1;
    blur.blur.passes = 1;
    blur.blur.factor = 0.5f;
    RunDrawCommand2D(&blur);
    // Target 3: the frame at half size in its top-left quarter, the rest cleared.
    EXPECT_TRUE(Near(TargetPixel(3, 4, 4), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(TargetPixel(3, kMidX - 4, 4), {0, 0, 255, 255}, 8));
    EXPECT_TRUE(Near(TargetPixel(3, kWidth - 4, kHeight - 4), {0, 0, 0, 0}));
    // Target 0: back at full size through the record's colour (blue times 0 is black).
    EXPECT_TRUE(Near(TargetPixel(0, 4, kMidY), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(TargetPixel(0, kWidth - 4, kMidY), {0, 0, 0, 255}, 8));

    // A shader effect: the frame redrawn through preset 5 (grey scale).
    ClearTarget(0, 255, 0, 0, 255);
    DrawCommand2D grey{};
    grey.r = grey.g = grey.b = grey.a = 255;
    grey.kind = 11;
    grey.constants[0] = 1.0f;
    RunDrawCommand2D(&grey);
    EXPECT_TRUE(Near(TargetPixel(0, kMidX, kMidY), {76, 76, 76, 255}));
    RunDrawCommand2D(nullptr);
}

}  // namespace
}  // namespace draw2dtest

/*
 * Checks which message a failed device check gives, then drives the graphics context through fixed
 * answers, a drawn frame, resizing, the driver's texture limit and a quit request. The message
 * checks need no context, since they pass in made-up format answers. The other cases work on the
 * context that Context() returns, so its bound targets and frame buffer size are shared state.
 * Cases that resize the frame buffer therefore end by setting it back to kBackBufferWidth by
 * kBackBufferHeight, which the size checks elsewhere rely on.
 */
#include "graphics/core/device_check.h"
#include "graphics/graphics_fixture.h"
#include "platform/gpu/device.h"
#include "platform/gpu/types.h"
#include "platform/window/events.h"
#include "platform/window/window.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

using sce::SampleUtil::Graphics::kStatusRefused;
using sce::SampleUtil::Graphics::kStatusNullArgument;

namespace {

using namespace graphicstest;

TEST(DeviceCheck, FailsWithTheMessageOfTheFirstFailedCheck) {
    using plat::gpu::support::kDepthStencil;
    using plat::gpu::support::kRenderTarget;
    using plat::gpu::support::kTexture2d;
    // Both answers start out complete, so each failing row below spoils only what it is about. A
    // false first member fails the check even when the support bits are all there.
    const G::FormatQuery good{true, kTexture2d | kRenderTarget};
    const G::FormatQuery goodDepth{true, kTexture2d | kDepthStencil};
    // The rows also fix the order of the checks: device, then colour format, then depth format.
    // The last row has no support bits for either format and expects the colour message. The
    // colour format passes with either the texture or the render target bit, while a depth format
    // with the texture bit alone fails.
    const struct {
        bool device;
        G::FormatQuery rgba8;
        G::FormatQuery depth;
        const char* expected;
    } cases[] = {
        {true, good, goodDepth, nullptr},
        {false, good, goodDepth, G::kDeviceFailureMessage},
        {true, {true, kTexture2d}, goodDepth, nullptr},  // a 2D texture is enough
        {true, {true, kRenderTarget}, goodDepth, nullptr},
        {true, {true, 0}, goodDepth, G::kBufferFormatFailureMessage},
        {true, {false, kTexture2d | kRenderTarget}, goodDepth, G::kBufferFormatFailureMessage},
        {true, good, {true, kTexture2d}, G::kDepthFormatFailureMessage},
        {true, good, {false, kDepthStencil}, G::kDepthFormatFailureMessage},
        {true, {true, 0}, {true, 0}, G::kBufferFormatFailureMessage},
    };
    for (const auto& c : cases) {
        const char* got = G::DeviceCheckFailure(c.device, c.rgba8, c.depth);
        // Null means that the device passed. Comparing for null first, and the text only when both
        // sides have one, gives a single failure for a wrong null instead of two.
        EXPECT_EQ(got == nullptr, c.expected == nullptr);
        if (got != nullptr && c.expected != nullptr) {
            EXPECT_STREQ(got, c.expected);
        }
    }
    // On Linux the messages name the GL driver, and a missing display as the likely cause of a missing context.
    for (const char* message : {G::kDeviceFailureMessage, G::kBufferFormatFailureMessage,
                                G::kDepthFormatFailureMessage}) {
        EXPECT_NE(std::string(message).find("GL driver"), std::string::npos) << message;
        EXPECT_EQ(std::string(message).find("DirectX"), std::string::npos) << message;
    }
    EXPECT_NE(std::string(G::kDeviceFailureMessage).find("no display"), std::string::npos);
}

TEST(GraphicsContext, SmallSlotsAnswerAsFixed) {
    G::Impl::GraphicsContextImpl& context = Context();
    EXPECT_TRUE(context.ReservedQuery19(0));
    EXPECT_FALSE(context.ReservedQuery19(1));
    EXPECT_EQ(context.ReservedQuery20(0), 0);
    EXPECT_EQ(context.ReservedQuery20(5), kStatusRefused);
    G::DisplayInfo info;
    // The call fills the caller's struct and returns the same pointer. The width and height follow
    // the current frame buffer, so this case needs it at its standard size.
    EXPECT_EQ(context.GetDisplayInfo(&info), &info);
    EXPECT_EQ(info.reserved0, 0);
    EXPECT_EQ(info.reserved1, 2);
    EXPECT_EQ(info.width, kBackBufferWidth);
    EXPECT_EQ(info.height, kBackBufferHeight);
    EXPECT_EQ(info.window, plat::window::MainWindow());
    EXPECT_EQ(context.GetWindowHandle(), plat::window::MainWindow());
    EXPECT_FALSE(context.IsFullscreen());
    testsupport::CaptureLog();
    EXPECT_EQ(context.saveBackBufferAsBmp("shot.bmp"), 0);
    EXPECT_EQ(testsupport::TakeCapturedLog(), "saveBackBufferAsBmp is not yet implemented\n");
    int buffer = 0;
    EXPECT_EQ(context.ReadBack(nullptr, nullptr, 0, 4), kStatusNullArgument);
    // A null second argument is enough for this status, whatever the first one is. A buffer that
    // exists but is of the wrong kind gets kStatusRefused instead, as below.
    EXPECT_EQ(context.ReadBack(&buffer, nullptr, 0, 4), kStatusNullArgument);
    Held<G::Buffer> plain;
    ASSERT_EQ(context.CreateBuffer(plain.Out(), 16, 0, 8, 0), 0);
    EXPECT_EQ(context.ReadBack(&buffer, plain.get(), 0, 4), kStatusRefused);  // not a read-write structured buffer
}

TEST(GraphicsContext, AFrameDrawsIntoTheBackBufferAndFlips) {
    G::Impl::GraphicsContextImpl& context = Context();
    G::RenderTarget* target = context.GetDefaultRenderTarget();
    G::DepthStencilSurface* surface = context.GetDefaultDepthStencilSurface();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(target->GetWidth(), kBackBufferWidth);
    EXPECT_EQ(target->GetHeight(), kBackBufferHeight);
    // The target and the surface must both be given. Unbinding goes through ResetRenderTarget, not
    // through null arguments here.
    EXPECT_EQ(context.SetRenderTarget(nullptr, surface), kStatusNullArgument);
    EXPECT_EQ(context.SetRenderTarget(target, nullptr), kStatusNullArgument);
    ASSERT_EQ(context.SetRenderTarget(target, surface), 0);
    EXPECT_EQ(context.GetRenderTarget(), target);
    EXPECT_EQ(context.GetDepthStencilSurface(), surface);
    context.Clear(0x00FF00FF);
    EXPECT_EQ(context.ResetRenderTarget(), 0);
    EXPECT_EQ(context.GetRenderTarget(), nullptr);
    context.Clear(0xFF0000FF);  // nothing is bound: nothing happens
    // Flip succeeds with no target bound, and with either argument.
    EXPECT_EQ(context.Flip(1), 0);
    EXPECT_EQ(context.Flip(0), 0);
    // The back buffer is the default target's storage; it cannot be sampled.
    auto* storage = static_cast<G::Impl::TextureImpl*>(target->GetTexture());
    EXPECT_EQ(storage->GetView(), nullptr);
}

TEST(GraphicsContext, ResizeMakesNewDefaultTargets) {
    G::Impl::GraphicsContextImpl& context = Context();
    // Binding the old defaults first gives the null checks after the resize their meaning: with
    // nothing bound they would pass anyway.
    ASSERT_EQ(context.SetRenderTarget(context.GetDefaultRenderTarget(), context.GetDefaultDepthStencilSurface()), 0);
    const G::Impl::FrameBufferParameters parameters{0, 2, {}};
    ASSERT_EQ(context.ResizeFrameBuffer(32, 24, &parameters), 0);
    // The context no longer points at the old defaults.
    EXPECT_EQ(context.GetRenderTarget(), nullptr);
    EXPECT_EQ(context.GetDepthStencilSurface(), nullptr);
    G::RenderTarget* target = context.GetDefaultRenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 32u);
    EXPECT_EQ(target->GetHeight(), 24u);
    EXPECT_EQ(target->GetTexture()->GetWidth(), 32u);
    G::DisplayInfo info;
    context.GetDisplayInfo(&info);
    EXPECT_EQ(info.width, 32u);
    EXPECT_EQ(info.height, 24u);
    // The resize left nothing bound, so the new targets have to be bound before Clear can have an
    // effect.
    ASSERT_EQ(context.SetRenderTarget(target, context.GetDefaultDepthStencilSurface()), 0);
    context.Clear(0x0000FFFF);
    // The clear colour is packed with red in the highest byte and alpha in the lowest, so
    // 0x0000FFFF reads back as opaque blue. Index 32 * 24 - 1 = 767 is the last pixel, which shows
    // that the clear covered the whole new size.
    EXPECT_EQ(ReadPixels(target->GetTexture())[32 * 24 - 1], (Pixel{0, 0, 255, 255}));
    context.ResetRenderTarget();

    ASSERT_EQ(context.ResizeFrameBuffer(kBackBufferWidth, kBackBufferHeight, nullptr), 0);  // null: 0 and 2
    EXPECT_EQ(context.GetDefaultRenderTarget()->GetWidth(), kBackBufferWidth);
    EXPECT_EQ(context.ResizeFrameBuffer(0, 0, nullptr) < 0, true);  // refused, and the frame buffer is gone
    EXPECT_EQ(context.GetDefaultRenderTarget(), nullptr);
    // Flip still answers 0 without a frame buffer. The resize after it must succeed, or later
    // cases would find no default targets.
    EXPECT_EQ(context.Flip(1), 0);
    ASSERT_EQ(context.ResizeFrameBuffer(kBackBufferWidth, kBackBufferHeight, nullptr), 0);
}

// Limits the texture side the test context's device reports for the life of the object.
struct TextureSideLimit {
    explicit TextureSideLimit(uint32_t limit) { Context().GetLoaderImpl().GetDevice()->LimitTextureSide(limit); }
    // A limit of 0 lifts the restriction. Doing it in the destructor covers a failed ASSERT too,
    // which returns from the test early.
    ~TextureSideLimit() { Context().GetLoaderImpl().GetDevice()->LimitTextureSide(0); }
};

// A client wider than any texture (the window of a hand-edited size): the frame buffer is made as large as the
// driver allows, and a target that cannot be made says why, in words, on standard error.
TEST(GraphicsContext, TargetsBeyondTheDriversLimitAreCutOrRefusedInWords) {
    G::Impl::GraphicsContextImpl& context = Context();
    // Read before any artificial limit is set. The upper bound checked below makes sure that the
    // width of 100000 really exceeds it.
    const uint32_t driverSide = context.GetLoaderImpl().GetDevice()->MaxTextureSide();
    ASSERT_GE(driverSide, 2048u);  // every GL 3.3 driver
    ASSERT_LE(driverSide, 16384u);
    testsupport::CaptureLog();
    ASSERT_EQ(context.ResizeFrameBuffer(100000, 8, nullptr), 0);
    // Each side is cut on its own and the proportions are not kept: the width drops to the limit
    // while the height stays 8.
    EXPECT_EQ(context.GetDefaultRenderTarget()->GetWidth(), driverSide);
    EXPECT_EQ(context.GetDefaultRenderTarget()->GetHeight(), 8u);
    EXPECT_NE(context.GetDefaultDepthStencilSurface(), nullptr);
    testsupport::CapturedLogs logs = testsupport::TakeCapturedLogs();
    // Cutting the frame buffer to fit is silent; only a refused target writes a message.
    EXPECT_EQ(logs.output, "");
    EXPECT_EQ(logs.error, "");

    {
        // The limit ends with this block, so the final resize runs without it.
        TextureSideLimit limit(16);
        ASSERT_EQ(context.ResizeFrameBuffer(40, 12, nullptr), 0);
        EXPECT_EQ(context.GetDefaultRenderTarget()->GetWidth(), 16u);
        EXPECT_EQ(context.GetDefaultRenderTarget()->GetHeight(), 12u);
        G::DisplayInfo info;
        context.GetDisplayInfo(&info);
        EXPECT_EQ(info.width, 16u);

        G::Impl::GraphicsLoaderImpl& loader = context.GetLoaderImpl();
        // The loader applies the same rule when asked directly: 40 x 12 under a limit of 16 gives
        // 16 x 12.
        const G::Impl::TargetSize fitted = loader.FitTargetSize(40, 12);
        EXPECT_EQ(fitted.width, 16u);
        EXPECT_EQ(fitted.height, 12u);
        Held<G::RenderTarget> target;
        Held<G::DepthStencilSurface> surface;
        testsupport::CaptureLog();
        // Creating a target directly does not cut the size as a resize does: 40 is over 16, so the
        // call is refused. The surface below fails by its height alone, 17 against 16.
        EXPECT_EQ(context.CreateRenderTarget(target.Out(), 40, 12), kStatusRefused);
        EXPECT_NE(loader.CreateDepthStencilSurfaceAt(surface.Out(), 12, 17, 0), 0);
        logs = testsupport::TakeCapturedLogs();
        EXPECT_EQ(logs.output, "");
        EXPECT_EQ(logs.error,
                  "graphics: a 40 x 12 render target was not made: the GL driver allows 16 x 16 at most.\n"
                  "graphics: a 12 x 17 depth-stencil surface was not made: the GL driver allows 16 x 16 at most.\n");
        EXPECT_EQ(target.get(), nullptr);
        EXPECT_EQ(surface.get(), nullptr);
    }
    ASSERT_EQ(context.ResizeFrameBuffer(kBackBufferWidth, kBackBufferHeight, nullptr), 0);
}

TEST(GraphicsContextDeathTest, AQuitRequestDuringFlipEndsTheProcess) {
    // The statement runs in a child process, so the quit request does not end the test program
    // itself. If Flip returned, the exit code would be 3 and the expected 0 would not match. The
    // empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            G::Impl::GraphicsContextImpl& context = Context();
            plat::window::PostQuit();
            context.Flip(1);
            std::exit(3);  // not reached
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

// The fixture of the 2D layer's tests: the test program's shared GL graphics context given to the layer, a data
// folder whose shader pack holds the 2D programs, a client size, and a fresh 2D library with a frame begun.
#pragma once
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/shader_2d_sources.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/shader_set.h"
#include "draw2d/state2d.h"
#include "draw2d/texture_group.h"
#include "draw2d/texture_group_internal.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/texture.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace draw2dtest {

namespace gfx = sce::SampleUtil::Graphics;
using Pixel = std::array<uint8_t, 4>;

// Reads a single-sampled texture, top row first, after the 2D layer's held draw.
inline std::vector<Pixel> ReadTexture(gfx::Texture* texture) {
    draw2d::FlushDraws();
    auto* impl = dynamic_cast<gfx::Impl::TextureImpl*>(texture);
    if (impl == nullptr || impl->GetStorage() == nullptr || impl->GetStorage()->GetGpuTexture() == nullptr) return {};
    plat::gpu::Texture& storage = *impl->GetStorage()->GetGpuTexture();
    std::vector<Pixel> pixels(static_cast<std::size_t>(storage.Desc().width) * storage.Desc().height);
    EXPECT_EQ(storage.ReadPixels(0, pixels.data(), 0), plat::gpu::kOk);
    return pixels;
}

// The pixel (x, y) of an off-screen target.
inline Pixel TargetPixel(int target, int x, int y) {
    const std::vector<Pixel> pixels = ReadTexture(GetOffScreenTexture(target));
    const std::size_t width = static_cast<std::size_t>(GetOffScreenTargetWidth(target));
    const std::size_t index = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    return index < pixels.size() ? pixels[index] : Pixel{};
}

// A graphics context with its own window, device and a 64 x 36 back buffer, made on first use and kept for the
// program (the shared test context of tests/support creates resources but has no immediate context to draw with).
gfx::Impl::GraphicsContextImpl* DrawingContext();

// The program's drawing context made the 2D layer's, and the 2D programs' shader pack written into the data folder
// with the file layer restarted on it; false with what failed.
inline bool UseDrawingContext(const testsupport::DataFolder& data, std::string& error) {
    gfx::Impl::GraphicsContextImpl* context = DrawingContext();
    if (context == nullptr) {
        error = "no drawing context";
        return false;
    }
    SetGraphicsContextOverride(context);
    contentkit::ArchiveWriter pack;
    contentkit::AddShader2dEntries(pack);
    if (!pack.WriteFile(data.Dir() / "data/shaders/shaders.cpk", error)) return false;
    testsupport::DataFolder::RestartFileLayer();
    return true;
}

// The 2D library (its shader set made once for the program) with off-screen targets for a client of the size and
// sample count, a frame begun and target 0 bound.
inline void StartDrawingLayer(int32_t width, int32_t height, int32_t msaa) {
    GameOptions& options = GetGameOptions();
    options.clientWidth = width;
    options.clientHeight = height;
    options.msaa = msaa;
    KZT_GLib& glib = CreateGLibInstance();
    glib.ReleaseOffScreenTargets();
    glib.CreateOffScreenTargets();
    glib.composeOnEndFrame = 1;
    glib.useShader9 = 0;
    glib.textured = 1;
    glib.colored = 1;
    BeginFrame2D();
    BeginOffScreenDraw();
    SetVirtualScreen(4);
}

// The client options a drawing test changes, as they stood when it began.
struct SavedClientOptions {
    int32_t width = GetGameOptions().clientWidth;
    int32_t height = GetGameOptions().clientHeight;
    int32_t msaa = GetGameOptions().msaa;
};

// Every program's constants back to its defaults: the shader set lives as long as the test program, and a
// program selected without constants keeps the last ones a case gave it.
inline void ResetShaderConstants() {
    const ShaderSet& set = *GetGLib()->shaders;
    for (const auto& [list, count] : {std::pair{kShaderListVertex, kVertexShaderCount},
                                     std::pair{kShaderListFragment, kFragmentShaderCount}}) {
        for (int n = 0; n < count; ++n) {
            if (KZT_ShaderBase* program = set.Item(list, n)) program->currentConstants = program->defaultConstants;
        }
    }
}

// The layer's state, common textures and texture groups released, the programs' constants, the client options
// given back and the drawing context no longer the layer's. Constants a case wrote without drawing them leave their
// buffers mapped in the drawing context: unmapped here, since the context outlives the shader set that owns them
// (the program's end releases the set first, and so do the suites that start with a fresh 2D library).
inline void EndDrawingLayer(const SavedClientOptions& saved) {
    draw2d::FlushDraws();
    DrawingContext()->UnmapPendingUniformBuffers();
    ResetShaderConstants();
    ResetState2D();
    ReleaseCommonTextures();
    ResetTextureGroupTable();
    GameOptions& options = GetGameOptions();
    options.clientWidth = saved.width;
    options.clientHeight = saved.height;
    options.msaa = saved.msaa;
    SetGraphicsContextOverride(nullptr);
}

class Draw2DTest : public testing::Test {
public:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 36;

protected:
    void SetUp() override {
        context_ = DrawingContext();
        ASSERT_NE(context_, nullptr);
        std::string error;
        ASSERT_TRUE(UseDrawingContext(data_, error)) << error;
        StartLayer(kWidth, kHeight, 1);
    }

    void TearDown() override { EndDrawingLayer(saved_); }

    static void StartLayer(int32_t width, int32_t height, int32_t msaa) { StartDrawingLayer(width, height, msaa); }

    gfx::Impl::GraphicsContextImpl* context_ = nullptr;
    testsupport::DataFolder data_;
    SavedClientOptions saved_;
};

}  // namespace draw2dtest

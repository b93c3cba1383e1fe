// Helpers of the shader-program, effect and model-loader tests: the graphics context they draw through, stage
// programs compiled through its loader, draw targets, and a context that records the calls an effect makes while
// it applies.
#pragma once
#include "graphics/core/graphics_context.h"
#include "graphics/shaders/program.h"
#include "graphics/core/render_target.h"
#include "graphics/held_resource.h"
#include "platform/gpu/texture.h"

#include <gtest/gtest.h>

#if __has_include("graphics/graphics_fixture.h")
#include "graphics/graphics_fixture.h"
#endif

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shadertest {

namespace gfx = sce::SampleUtil::Graphics;

#if __has_include("graphics/graphics_fixture.h")
// The graphics tests' fixture owns the main window and the context of this test program.
inline gfx::Impl::GraphicsContextImpl* Context() { return &graphicstest::Context(); }
#else
// The context of this test program: device, hidden main window, made on first use and kept until the end.
inline gfx::Impl::GraphicsContextImpl* Context() {
    // The lambda runs once, on the first call, and later calls get the same object. The static
    // keeps ownership, so callers borrow the pointer and must not delete it; the context is
    // destroyed with the other statics at program exit.
    static const std::unique_ptr<gfx::Impl::GraphicsContextImpl> context = [] {
        auto made = std::make_unique<gfx::Impl::GraphicsContextImpl>();
        made->InitGraphicsDevice(64, 64);  // ends the program when no usable device can be made
        return made;
    }();
    return context.get();
}
#endif

// The context as the graphics loader that model code is given.
inline gfx::GraphicsLoader* Loader() { return static_cast<gfx::GraphicsContext*>(Context()); }

// Compiles the source for the vertex stage or the fragment stage and returns the raw program
// pointer. Nothing here releases it, so that is left to the caller. A failed compile is recorded
// as a test failure, and the return value is then null unless the loader wrote something to it.
inline gfx::Program* CompileStage(bool vertexStage, const std::string& source) {
    gfx::Program* program = nullptr;
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context == nullptr) return nullptr;
    // The text is passed as pointer and length, and size() does not count the terminating zero.
    const int32_t result = vertexStage
                               ? context->CreateVertexStageProgram(&program, source.data(),
                                                                   static_cast<uint32_t>(source.size()), 0)
                               : context->CreateFragmentStageProgram(&program, source.data(),
                                                                     static_cast<uint32_t>(source.size()), 0);
    // An ASSERT cannot be used in a function that returns a value, so the test carries on after a
    // failure here. The source is printed to show which shader was refused.
    EXPECT_EQ(result, 0) << source;
    return program;
}

// Gives null both for a null program and for one that is not a ProgramImpl. The result is the same
// object seen through another type, with no change of ownership.
inline gfx::Impl::ProgramImpl* Impl(gfx::Program* program) { return dynamic_cast<gfx::Impl::ProgramImpl*>(program); }

using graphicstest::Held;

// A render target with its depth-stencil surface, and its pixels read back (RGBA8, top row first).
class DrawTarget {
public:
    // Creates colour target and depth-stencil surface in the same size, so that they can be bound
    // together. Without a context both stay unset, and a failed creation is recorded without
    // stopping the test.
    DrawTarget(uint32_t width, uint32_t height) : width_(width), height_(height) {
        gfx::Impl::GraphicsContextImpl* context = Context();
        if (context == nullptr) return;
        EXPECT_EQ(context->CreateRenderTarget(target_.Out(), width, height), 0);
        EXPECT_EQ(context->CreateDepthStencilSurface(surface_.Out(), width, height), 0);
    }
    // Both accessors lend the pointer; this object goes on holding the resource, so the pointer
    // should not outlive it.
    gfx::RenderTarget* target() const { return target_.get(); }
    gfx::DepthStencilSurface* surface() const { return surface_.get(); }
    // Binds both and clears them.
    void Begin(uint32_t clearRgba) {
        // Binding has to come first, since Clear takes no target and works on what is bound. If
        // binding fails, ASSERT_EQ leaves Begin before the clear, but the calling test itself
        // continues. The targets stay bound afterwards.
        ASSERT_EQ(Context()->SetRenderTarget(target_.get(), surface_.get()), 0);
        Context()->Clear(clearRgba);
    }
    // Reads the whole target back into a tightly sized buffer of four bytes per pixel. The cast to
    // size_t comes before the multiplication, so the product is not computed in 32 bits. The
    // target must have been created, because the read goes through its implementation object.
    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
        auto* impl = dynamic_cast<gfx::Impl::RenderTargetImpl*>(target_.get());
        EXPECT_EQ(impl->GetTargetView()->ReadPixels(0, pixels.data(), 0), plat::gpu::kOk);
        return pixels;
    }
    // Takes the buffer returned by Pixels(), so that one readback can serve many lookups. With a
    // width of 64, x = 3 and y = 2 start at (2 * 64 + 3) * 4 = 524 and give bytes 524 to 527. Both
    // coordinates must lie inside the target; an x that is too large would land in the next row.
    std::vector<uint8_t> Pixel(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    }

private:
    uint32_t width_;
    uint32_t height_;
    Held<gfx::RenderTarget> target_;
    Held<gfx::DepthStencilSurface> surface_;
};

// A context that draws nothing: it logs the binding calls of an apply and hands out its own memory as the mapped
// default uniform buffers (filled with 0xEE before each map).
class RecordingContext : public gfx::GraphicsContext {
public:
    // Entries are in call order and pile up until a test clears them. Their exact text matters to
    // comparisons, for example "SetTexture 1 0 null" for stage 1, unit 0 and no texture.
    std::vector<std::string> calls;
    // One 512-byte block for each of the two stages. Uniform data written through a mapped pointer
    // has to fit into that size.
    std::array<std::array<uint8_t, 512>, 2> mapped{};
    // When set, mapping fails with null, which lets a test follow the path of an apply that gets
    // no uniform memory.
    bool mapsReturnNull = false;

    // The log tells a null program from a real one but not which program was bound.
    int32_t SetVertexProgram(gfx::VertexProgram* program) override {
        calls.push_back(program != nullptr ? "SetVertexProgram" : "SetVertexProgram null");
        return 0;
    }
    int32_t SetFragmentProgram(gfx::FragmentProgram* program) override {
        calls.push_back(program != nullptr ? "SetFragmentProgram" : "SetFragmentProgram null");
        return 0;
    }
    // Only the stream number is logged; the buffer pointer is dropped, null or not.
    int32_t SetVertexBuffer(gfx::VertexBuffer* /*buffer*/, uint32_t stream) override {
        calls.push_back("SetVertexBuffer " + std::to_string(stream));
        return 0;
    }
    // The log shows stage, unit and whether the texture was null, while the pointer itself goes
    // into textures. Null pointers are stored as well, so entry i of textures belongs to the i-th
    // SetTexture call.
    void* SetTexture(int32_t stage, gfx::Texture* texture, uint32_t unit) override {
        calls.push_back("SetTexture " + std::to_string(stage) + " " + std::to_string(unit) +
                        (texture != nullptr ? "" : " null"));
        textures.push_back(texture);
        return nullptr;
    }
    void* MapDefaultUniformBuffer(int32_t stage) override {
        // Logged before the null check, so a refused map still appears in the calls.
        calls.push_back("MapDefaultUniformBuffer " + std::to_string(stage));
        if (mapsReturnNull) return nullptr;
        // Stage 0 gets the first block and any other value the second.
        auto& memory = mapped[stage == 0 ? 0 : 1];
        // Bytes that still read 0xEE afterwards were most likely not written. The refill also
        // wipes what an earlier map of the same stage received, so a test sees only the data of
        // the latest one.
        memory.fill(0xEE);
        return memory.data();
    }
    // Borrowed pointers, in the order of the SetTexture calls.
    std::vector<gfx::Texture*> textures;

    // Everything else is not used by an apply.
    int32_t CreateVertexStageProgram(gfx::Program**, const void*, uint32_t, int32_t) override {
        // Like the other Create and Clone overrides, this one refuses without touching the output
        // pointer, so callers keep the value they had put there.
        return gfx::kStatusRefused;
    }
    int32_t CreateFragmentStageProgram(gfx::Program**, const void*, uint32_t, int32_t) override {
        return gfx::kStatusRefused;
    }
    int32_t CreateVertexProgram(gfx::VertexProgram**, gfx::Program*, const gfx::VertexAttribute*, uint32_t,
                                const uint32_t*, uint32_t) override {
        return gfx::kStatusRefused;
    }
    int32_t CreateFragmentProgram(gfx::FragmentProgram**, gfx::Program*, gfx::Program*,
                                  const gfx::BlendPreset*) override {
        return gfx::kStatusRefused;
    }
    int32_t CloneVertexProgram(gfx::VertexProgram**, gfx::VertexProgram*) override { return gfx::kStatusRefused; }
    int32_t CloneFragmentProgram(gfx::FragmentProgram**, gfx::FragmentProgram*) override { return gfx::kStatusRefused; }
    int32_t CreateIndexBuffer(gfx::IndexBuffer**, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateVertexBuffer(gfx::VertexBuffer**, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateUniformBuffer(gfx::UniformBuffer**, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateBuffer(gfx::Buffer**, uint32_t, int32_t, uint32_t, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateTexture2dBuffer(gfx::Texture2dBuffer**, int32_t, uint32_t, uint32_t, uint32_t, int32_t, uint32_t,
                                  int32_t) override {
        return gfx::kStatusRefused;
    }
    int32_t CreateRenderTarget(gfx::RenderTarget**, uint32_t, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateDepthStencilSurface(gfx::DepthStencilSurface**, uint32_t, uint32_t) override {
        return gfx::kStatusRefused;
    }
    int32_t CreateTextureFromFile(gfx::Texture**, const char*) override { return gfx::kStatusRefused; }
    int32_t CreateTextureFromMemory(gfx::Texture**, const void*, uint32_t) override { return gfx::kStatusRefused; }
    int32_t CreateTexture(gfx::Texture**, int32_t, uint32_t, uint32_t, uint32_t) override {
        return gfx::kStatusRefused;
    }
    void Clear(uint32_t) override {}
    // Hands back the caller's own pointer and leaves what it points to unchanged.
    gfx::DisplayInfo* GetDisplayInfo(gfx::DisplayInfo* out) override { return out; }
    bool ReservedQuery19(int32_t value) override { return value == 0; }
    int32_t ReservedQuery20(int32_t value) override { return value == 0 ? 0 : -1; }
    gfx::RenderTarget* GetDefaultRenderTarget() override { return nullptr; }
    gfx::DepthStencilSurface* GetDefaultDepthStencilSurface() override { return nullptr; }
    // Reports success but stores nothing, so GetRenderTarget and GetDepthStencilSurface below
    // return null even after this call.
    int32_t SetRenderTarget(gfx::RenderTarget*, gfx::DepthStencilSurface*) override { return 0; }
    int32_t ResetRenderTarget() override { return 0; }
    int32_t Flip(int32_t) override { return 0; }
    void SetDepthFunc(int32_t) override {}
    void SetDepthEnable(uint8_t) override {}
    void SetFillMode(int32_t) override {}
    void SetCullMode(int32_t) override {}
    // Succeeds without adding to calls, so a test cannot see from the log that a draw was issued.
    int32_t Draw(int32_t, gfx::IndexBuffer*, uint32_t) override { return 0; }
    void* SetUniformBuffer(int32_t, gfx::UniformBuffer*, uint32_t) override { return nullptr; }
    void SetViewport(uint32_t, uint32_t, uint32_t, uint32_t, float, float) override {}
    void SetScissor(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void SetStencil(uint8_t, uint8_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    uint8_t) override {}
    gfx::RenderTarget* GetRenderTarget() override { return nullptr; }
    gfx::DepthStencilSurface* GetDepthStencilSurface() override { return nullptr; }
    void Reserved42() override {}
    void Reserved43() override {}
    int32_t saveBackBufferAsBmp(const char*) override { return 0; }
};

}  // namespace shadertest

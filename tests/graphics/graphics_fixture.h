// The graphics context of the graphics tests (one per test program) and small helpers to draw through it with
// GLSL programs written in the tests.
#pragma once
#include "graphics/core/buffer.h"
#include "graphics/core/graphics_context.h"
#include "graphics/held_resource.h"
#include "graphics/shaders/program.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphicstest {

namespace G = sce::SampleUtil::Graphics;

inline constexpr uint32_t kBackBufferWidth = 64;
inline constexpr uint32_t kBackBufferHeight = 48;

// The context: device, window and a 64x48 frame buffer, made on first use.
G::Impl::GraphicsContextImpl& Context();

// Binds the context to no render target when it goes; declared after the Held target a test binds, it unbinds
// before the target is given back, however the test ends.
struct UnbindTargetAtExit {
    UnbindTargetAtExit() = default;
    UnbindTargetAtExit(const UnbindTargetAtExit&) = delete;
    UnbindTargetAtExit& operator=(const UnbindTargetAtExit&) = delete;
    ~UnbindTargetAtExit() { Context().ResetRenderTarget(); }
};

using Pixel = std::array<uint8_t, 4>;

// Reads a single-sampled texture's storage, top row first.
std::vector<Pixel> ReadPixels(G::Texture* texture);

// A vertex of the colour programs: clip-space position and an RGBA8 colour.
struct ColorVertex {
    float x, y, z, w;
    uint8_t r, g, b, a;
};

// A strip of four vertices covering the rectangle at depth z.
std::vector<ColorVertex> Quad(float left, float top, float right, float bottom, float z, Pixel color);

// Programs built straight from GLSL, as the shader programs will build them.
struct Programs {
    G::Impl::ProgramImpl* vertexStage = nullptr;
    G::Impl::ProgramImpl* fragmentStage = nullptr;
    G::Impl::VertexProgramImpl* vertex = nullptr;
    G::Impl::FragmentProgramImpl* fragment = nullptr;
    Programs() = default;
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    ~Programs();
};

// Vertex colour from a ColorVertex stream 0; the fragment stage multiplies it by the vec4 of its default uniform
// buffer when `tinted` (16 bytes, mapped through MapDefaultUniformBuffer(1)).
void MakeColorPrograms(Programs& programs, bool tinted = false);

// A vertex buffer holding the vertices.
G::VertexBuffer* MakeVertexBuffer(const std::vector<ColorVertex>& vertices);

// One character a pixel: R, G, B, W (white) for full colours, '.' for black, '?' otherwise.
std::string Picture(const std::vector<Pixel>& pixels, uint32_t width);

}  // namespace graphicstest

// Render-state codes of the graphics library and the caches the graphics context keeps: the depth-stencil and
// rasterizer descriptions with the stencil reference, and the vertex-buffer and uniform-buffer bindings.
#pragma once
#include "platform/gpu/types.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace plat::gpu {
class Buffer;
class Context;
class Device;
}  // namespace plat::gpu

namespace sce::SampleUtil::Graphics {

class UniformBuffer;

// A blend preset: byte 0 the colour write mask (bit 0 alpha, bits 1-3 red, green, blue); bytes 1 and 2 the colour
// and alpha operations (0 no blending, 1 add, 2 subtract, 3 reverse subtract, 4 min, 5 max, other add); bytes 3-6
// the colour source and destination and the alpha source and destination factors (BlendFactor: 0 zero, 1 one,
// 2 source colour, 3 its inverse, 4 source alpha, 5 its inverse, 6 destination colour, 7 its inverse,
// 8 destination alpha, 9 its inverse; other zero).
struct BlendPreset {
    uint8_t writeMask;
    uint8_t colorOp;
    uint8_t alphaOp;
    uint8_t colorSrc;
    uint8_t colorDst;
    uint8_t alphaSrc;
    uint8_t alphaDst;
};
static_assert(sizeof(BlendPreset) == 7);

// The blend description of a preset (render target 0; targets 1-7 all zero).
plat::gpu::BlendDesc MakeBlendDesc(const BlendPreset& preset);

// CompareFunc: 0 never, 1 less, 2 equal, 3 less-equal, 4 greater, 5 not-equal, 6 greater-equal, 7 always. Codes
// above 7 are "never" as a depth function and "always" as a stencil function.
plat::gpu::Comparison DepthCompareFromCode(int32_t code);
plat::gpu::Comparison StencilCompareFromCode(int32_t code);
// StencilOp: 0 keep, 1 zero, 2 replace, 3 increment (wrapping), 4 decrement (wrapping), 5 invert, 6 increment
// (saturating), 7 decrement (saturating); other keep.
plat::gpu::StencilOp StencilOpFromCode(int32_t code);
// PrimitiveType: 0 point list, 1 line list, 3 triangle strip, 5 line strip; every other code triangle list.
plat::gpu::Topology TopologyFromCode(int32_t code);

// Process-wide values: whether the depth function change of SetDepthFunc writes depth (0 at start), and the
// primitive type meshes are drawn with (1 at start).
extern int32_t DepthWriteEnabled;
int32_t GetMeshPrimitiveType();
void SetMeshPrimitiveType(int32_t type);
// Back to the start values (tests and the soft reset).
void ResetRenderGlobals();

class RenderStateCache {
public:
    void Init(plat::gpu::Context* context, std::recursive_mutex* mutex);

    // Binds the depth-stencil description with the stored reference, under the mutex.
    void ApplyDepthStencil();
    // Binds the rasterizer description; under the mutex unless told otherwise.
    void ApplyRasterizer(bool underMutex);

    plat::gpu::Context* m_context = nullptr;
    plat::gpu::DepthStencilDesc m_depthStencilDesc;
    uint8_t m_stencilRef = 0;
    plat::gpu::RasterizerDesc m_rasterizerDesc;
    std::recursive_mutex* m_mutex = nullptr;
    uint32_t m_rasterizerBuilds = 0;  // how often the rasterizer state was rebuilt
    float m_requestedDepthBias = 0.0f;  // the last depth bias asked for, before truncation
};

class BindingCache {
public:
    void Init(plat::gpu::Context* context, std::recursive_mutex* mutex);
    // Binds streams 0..count-1 with the strides and offsets, under the mutex.
    void BindVertexBuffers(uint32_t count, const uint32_t* strides, const uint32_t* offsets);

    plat::gpu::Context* m_context = nullptr;
    std::recursive_mutex* m_mutex = nullptr;
    std::array<plat::gpu::Buffer*, 32> m_vertexBuffers{};
    std::array<UniformBuffer*, 14> m_vertexUniformBuffers{};
    std::array<UniformBuffer*, 14> m_fragmentUniformBuffers{};
};

}  // namespace sce::SampleUtil::Graphics

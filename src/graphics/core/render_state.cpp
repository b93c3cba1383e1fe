/*
 * Turns the library's small integer state codes into GPU descriptions and binds cached state to
 * the context. Codes go through constant tables with a fallback for values out of range, so a bad
 * code never indexes past a table. The caches hold descriptions and buffer pointers that other
 * code fills in directly; their Init has to run first, since without a context the apply and bind
 * calls do nothing.
 */
#include "graphics/core/render_state.h"

#include "platform/gpu/context.h"

namespace sce::SampleUtil::Graphics {

namespace {

using plat::gpu::Blend;
using plat::gpu::BlendOp;
using plat::gpu::Comparison;
using plat::gpu::StencilOp;
using plat::gpu::Topology;

// The position in each of these tables is the code itself, so entries cannot be reordered or
// removed without changing what stored presets mean.
constexpr std::array<Blend, 10> kBlendFactors = {
    Blend::Zero,      Blend::One,          Blend::SrcColor,  Blend::InvSrcColor,  Blend::SrcAlpha,
    Blend::InvSrcAlpha, Blend::DestColor, Blend::InvDestColor, Blend::DestAlpha, Blend::InvDestAlpha,
};

constexpr std::array<BlendOp, 6> kBlendOps = {
    BlendOp::Add,  // 0: no blending (not used as an operation)
    BlendOp::Add, BlendOp::Subtract, BlendOp::RevSubtract, BlendOp::Min, BlendOp::Max,
};

constexpr std::array<Comparison, 8> kComparisons = {
    Comparison::Never,   Comparison::Less,     Comparison::Equal,        Comparison::LessEqual,
    Comparison::Greater, Comparison::NotEqual, Comparison::GreaterEqual, Comparison::Always,
};

constexpr std::array<StencilOp, 8> kStencilOps = {
    StencilOp::Keep, StencilOp::Zero,   StencilOp::Replace, StencilOp::Incr,
    StencilOp::Decr, StencilOp::Invert, StencilOp::IncrSat, StencilOp::DecrSat,
};

// Codes 2 and 4 both give a triangle list, the same as the fallback of TopologyFromCode.
constexpr std::array<Topology, 6> kTopologies = {
    Topology::PointList,     Topology::LineList,     Topology::TriangleList,
    Topology::TriangleStrip, Topology::TriangleList, Topology::LineStrip,
};

// Rejects negative codes before the cast to an unsigned index. With the ten blend factors, 9 gives
// InvDestAlpha, while 10 and -1 give the fallback.
template <typename T, std::size_t N>
T RenderCodeFromTable(const std::array<T, N>& table, int32_t code, T fallback) {
    return code >= 0 && code < static_cast<int32_t>(N) ? table[static_cast<std::size_t>(code)] : fallback;
}

int32_t gMeshPrimitiveType = 1;

}  // namespace

int32_t DepthWriteEnabled = 0;

// Starts from targets that write nothing, then fills target 0 from the preset. For example colorOp
// 1, colorSrc 4 and colorDst 5 give SrcAlpha, InvSrcAlpha and Add, the usual transparency blend.
plat::gpu::BlendDesc MakeBlendDesc(const BlendPreset& preset) {
    plat::gpu::BlendDesc desc;
    desc.alphaToCoverage = false;
    desc.independentBlend = false;
    for (plat::gpu::RenderTargetBlendDesc& target : desc.renderTarget) {
        target = plat::gpu::RenderTargetBlendDesc{};
        target.writeMask = 0;
    }
    plat::gpu::RenderTargetBlendDesc& target = desc.renderTarget[0];
    // One switch covers colour and alpha, so when just one of them has an operation the other
    // still goes through the blender. It then gets One, Zero and Add below, which pass the source
    // value through unchanged.
    target.blendEnable = preset.colorOp != 0 || preset.alphaOp != 0;
    if (preset.colorOp != 0) {
        target.srcBlend = RenderCodeFromTable(kBlendFactors, preset.colorSrc, Blend::Zero);
        target.destBlend = RenderCodeFromTable(kBlendFactors, preset.colorDst, Blend::Zero);
        target.blendOp = RenderCodeFromTable(kBlendOps, preset.colorOp, BlendOp::Add);
    } else {
        target.srcBlend = Blend::One;
        target.destBlend = Blend::Zero;
        target.blendOp = BlendOp::Add;
    }
    if (preset.alphaOp != 0) {
        target.srcBlendAlpha = RenderCodeFromTable(kBlendFactors, preset.alphaSrc, Blend::Zero);
        target.destBlendAlpha = RenderCodeFromTable(kBlendFactors, preset.alphaDst, Blend::Zero);
        target.blendOpAlpha = RenderCodeFromTable(kBlendOps, preset.alphaOp, BlendOp::Add);
    } else {
        target.srcBlendAlpha = Blend::One;
        target.destBlendAlpha = Blend::Zero;
        target.blendOpAlpha = BlendOp::Add;
    }
    // The bits are moved one by one because the preset puts alpha first: 14 writes red, green and
    // blue but not alpha, and 15 writes all four. Higher bits are ignored.
    uint8_t mask = 0;
    if ((preset.writeMask & 1) != 0) mask |= plat::gpu::colorwrite::kAlpha;
    if ((preset.writeMask & 2) != 0) mask |= plat::gpu::colorwrite::kRed;
    if ((preset.writeMask & 4) != 0) mask |= plat::gpu::colorwrite::kGreen;
    if ((preset.writeMask & 8) != 0) mask |= plat::gpu::colorwrite::kBlue;
    target.writeMask = mask;
    return desc;
}

// Negative codes take the same fallback as codes above the table.
Comparison DepthCompareFromCode(int32_t code) { return RenderCodeFromTable(kComparisons, code, Comparison::Never); }
Comparison StencilCompareFromCode(int32_t code) { return RenderCodeFromTable(kComparisons, code, Comparison::Always); }
StencilOp StencilOpFromCode(int32_t code) { return RenderCodeFromTable(kStencilOps, code, StencilOp::Keep); }
Topology TopologyFromCode(int32_t code) { return RenderCodeFromTable(kTopologies, code, Topology::TriangleList); }

int32_t GetMeshPrimitiveType() { return gMeshPrimitiveType; }
void SetMeshPrimitiveType(int32_t type) { gMeshPrimitiveType = type; }

// Touches just the two process-wide values; descriptions and bindings held in the caches stay as
// they are.
void ResetRenderGlobals() {
    DepthWriteEnabled = 0;
    gMeshPrimitiveType = 1;
}

// Keeps both pointers without owning them. A non-null context needs a non-null mutex, because the
// locking paths dereference it unchecked.
void RenderStateCache::Init(plat::gpu::Context* context, std::recursive_mutex* mutex) {
    m_context = context;
    m_mutex = mutex;
}

void RenderStateCache::ApplyDepthStencil() {
    if (m_context == nullptr) return;
    // The mutex is recursive, so a thread that already holds it can call this without deadlock.
    const std::lock_guard lock(*m_mutex);
    m_context->SetDepthStencilState(m_depthStencilDesc, m_stencilRef);
}

void RenderStateCache::ApplyRasterizer(bool underMutex) {
    if (m_context == nullptr) return;
    ++m_rasterizerBuilds;
    // Passing false skips the lock, so keeping other threads off the context is then up to the
    // caller.
    if (!underMutex) {
        m_context->SetRasterizerState(m_rasterizerDesc);
        return;
    }
    const std::lock_guard lock(*m_mutex);
    m_context->SetRasterizerState(m_rasterizerDesc);
}

void BindingCache::Init(plat::gpu::Context* context, std::recursive_mutex* mutex) {
    m_context = context;
    m_mutex = mutex;
    // Forgets the recorded buffers without unbinding anything on the context.
    m_vertexBuffers.fill(nullptr);
    m_vertexUniformBuffers.fill(nullptr);
    m_fragmentUniformBuffers.fill(nullptr);
}

void BindingCache::BindVertexBuffers(uint32_t count, const uint32_t* strides, const uint32_t* offsets) {
    if (m_context == nullptr || count == 0) return;
    const std::lock_guard lock(*m_mutex);
    // Clamped to the 32 slots of m_vertexBuffers: a count of 40 binds 32, always starting at slot
    // 0.
    m_context->SetVertexBuffers(0, count < 32 ? count : 32, m_vertexBuffers.data(), strides, offsets);
}

}  // namespace sce::SampleUtil::Graphics

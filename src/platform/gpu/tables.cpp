// Every mapping from the layer's codes to OpenGL. A code outside a table maps to the table's fallback, so no
// caller can index past one.
#include "platform/gpu/tables.h"

#include <array>

namespace plat::gpu::gl {

namespace {

using K = FormatKind;

// Typeless formats map to the GL format their views read; the depth families map to GL depth formats (sampling one
// reads the depth in the red channel, as the matching single-channel view does).
constexpr FormatInfo kFormats[] = {
    {Format::R32G32B32A32_FLOAT, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, 4, K::Color, false, false, false},
    {Format::R32G32B32_FLOAT, GL_RGB32F, GL_RGB, GL_FLOAT, 12, 3, K::Color, false, false, false},
    {Format::R16G16B16A16_FLOAT, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, 4, K::Color, false, false, false},
    {Format::R16G16B16A16_UNORM, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, 4, K::Color, true, false, false},
    {Format::R16G16B16A16_UINT, GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, 8, 4, K::Color, false, true, false},
    {Format::R16G16B16A16_SNORM, GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, 8, 4, K::Color, true, false, false},
    {Format::R16G16B16A16_SINT, GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT, 8, 4, K::Color, false, true, false},
    {Format::R32G32_FLOAT, GL_RG32F, GL_RG, GL_FLOAT, 8, 2, K::Color, false, false, false},
    {Format::R32G8X24_TYPELESS, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, 2,
     K::DepthStencil, false, false, false},
    {Format::D32_FLOAT_S8X24_UINT, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8, 2,
     K::DepthStencil, false, false, false},
    {Format::R32_FLOAT_X8X24_TYPELESS, GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, 8,
     2, K::DepthStencil, false, false, false},
    {Format::R8G8B8A8_TYPELESS, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, K::Color, true, false, false},
    {Format::R8G8B8A8_UNORM, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, K::Color, true, false, false},
    {Format::R8G8B8A8_UINT, GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, 4, K::Color, false, true, false},
    {Format::R8G8B8A8_SNORM, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, 4, 4, K::Color, true, false, false},
    {Format::R8G8B8A8_SINT, GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE, 4, 4, K::Color, false, true, false},
    {Format::R16G16_FLOAT, GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, 2, K::Color, false, false, false},
    {Format::R16G16_UNORM, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, 2, K::Color, true, false, false},
    {Format::R16G16_UINT, GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT, 4, 2, K::Color, false, true, false},
    {Format::R16G16_SNORM, GL_RG16_SNORM, GL_RG, GL_SHORT, 4, 2, K::Color, true, false, false},
    {Format::R16G16_SINT, GL_RG16I, GL_RG_INTEGER, GL_SHORT, 4, 2, K::Color, false, true, false},
    {Format::R32_TYPELESS, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, 1, K::Depth, false, false, false},
    {Format::D32_FLOAT, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, 1, K::Depth, false, false, false},
    {Format::R32_FLOAT, GL_R32F, GL_RED, GL_FLOAT, 4, 1, K::Color, false, false, false},
    {Format::R24G8_TYPELESS, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 2, K::DepthStencil,
     false, false, false},
    {Format::D24_UNORM_S8_UINT, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 2, K::DepthStencil,
     false, false, false},
    {Format::R24_UNORM_X8_TYPELESS, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 2,
     K::DepthStencil, false, false, false},
    {Format::R8G8_UNORM, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, 2, K::Color, true, false, false},
    {Format::R8G8_UINT, GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE, 2, 2, K::Color, false, true, false},
    {Format::R8G8_SNORM, GL_RG8_SNORM, GL_RG, GL_BYTE, 2, 2, K::Color, true, false, false},
    {Format::R8G8_SINT, GL_RG8I, GL_RG_INTEGER, GL_BYTE, 2, 2, K::Color, false, true, false},
    {Format::R16_TYPELESS, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 1, K::Depth, false, false,
     false},
    {Format::R16_FLOAT, GL_R16F, GL_RED, GL_HALF_FLOAT, 2, 1, K::Color, false, false, false},
    {Format::D16_UNORM, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 1, K::Depth, false, false,
     false},
    {Format::R16_UNORM, GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, 1, K::Color, true, false, false},
    {Format::R16_UINT, GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2, 1, K::Color, false, true, false},
    {Format::R16_SNORM, GL_R16_SNORM, GL_RED, GL_SHORT, 2, 1, K::Color, true, false, false},
    {Format::R16_SINT, GL_R16I, GL_RED_INTEGER, GL_SHORT, 2, 1, K::Color, false, true, false},
    {Format::R8_TYPELESS, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 1, K::Color, true, false, false},
    {Format::R8_UNORM, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 1, K::Color, true, false, false},
    {Format::R8_UINT, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 1, 1, K::Color, false, true, false},
    {Format::R8_SNORM, GL_R8_SNORM, GL_RED, GL_BYTE, 1, 1, K::Color, true, false, false},
    {Format::R8_SINT, GL_R8I, GL_RED_INTEGER, GL_BYTE, 1, 1, K::Color, false, true, false},
    {Format::A8_UNORM, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 1, K::Color, true, false, true},
};

// Indexed by the code; entry 0 is the fallback for codes outside the table.
constexpr std::array<GLenum, 11> kBlendFactors = {
    GL_ZERO,                 // (fallback)
    GL_ZERO,                 // Zero
    GL_ONE,                  // One
    GL_SRC_COLOR,            // SrcColor
    GL_ONE_MINUS_SRC_COLOR,  // InvSrcColor
    GL_SRC_ALPHA,            // SrcAlpha
    GL_ONE_MINUS_SRC_ALPHA,  // InvSrcAlpha
    GL_DST_ALPHA,            // DestAlpha
    GL_ONE_MINUS_DST_ALPHA,  // InvDestAlpha
    GL_DST_COLOR,            // DestColor
    GL_ONE_MINUS_DST_COLOR,  // InvDestColor
};

// The position is the code, so entries must keep their order. GL ignores the blend factors for
// GL_MIN and GL_MAX, so these two compare the plain source and destination values.
constexpr std::array<GLenum, 6> kBlendEquations = {
    GL_FUNC_ADD,               // (fallback)
    GL_FUNC_ADD,               // Add
    GL_FUNC_SUBTRACT,          // Subtract: source - destination
    GL_FUNC_REVERSE_SUBTRACT,  // RevSubtract: destination - source
    GL_MIN,                    // Min
    GL_MAX,                    // Max
};

// Indexed by the comparison code. The fallback is GL_NEVER, so a code outside the table makes the
// test reject everything instead of letting everything through.
constexpr std::array<GLenum, 9> kCompareFuncs = {
    GL_NEVER,     // (fallback)
    GL_NEVER,     // Never
    GL_LESS,      // Less
    GL_EQUAL,     // Equal
    GL_LEQUAL,    // LessEqual
    GL_GREATER,   // Greater
    GL_NOTEQUAL,  // NotEqual
    GL_GEQUAL,    // GreaterEqual
    GL_ALWAYS,    // Always
};

// Indexed by the operation code. The saturating pair and the wrapping pair differ only at the ends
// of the range: with 8 stencil bits, GL_INCR leaves 255 at 255, while GL_INCR_WRAP takes it to 0.
// The fallback leaves the stored value alone.
constexpr std::array<GLenum, 9> kStencilOps = {
    GL_KEEP,       // (fallback)
    GL_KEEP,       // Keep
    GL_ZERO,       // Zero
    GL_REPLACE,    // Replace
    GL_INCR,       // IncrSat (GL's INCR saturates)
    GL_DECR,       // DecrSat
    GL_INVERT,     // Invert
    GL_INCR_WRAP,  // Incr (wrapping)
    GL_DECR_WRAP,  // Decr (wrapping)
};

// Indexed by the topology code. Unlike the blend, comparison and stencil tables, entry 0 does not
// repeat entry 1: an unknown topology draws as a triangle list, not as points.
constexpr std::array<GLenum, 6> kPrimitiveModes = {
    GL_TRIANGLES,       // (fallback)
    GL_POINTS,          // PointList
    GL_LINES,           // LineList
    GL_LINE_STRIP,      // LineStrip
    GL_TRIANGLES,       // TriangleList
    GL_TRIANGLE_STRIP,  // TriangleStrip
};

// Indexed by the addressing code, with edge clamping as the fallback. Read it through Wrap rather
// than directly, since the last entry is not available in every context.
constexpr std::array<GLenum, 6> kWraps = {
    GL_CLAMP_TO_EDGE,         // (fallback)
    GL_REPEAT,                // Wrap
    GL_MIRRORED_REPEAT,       // Mirror
    GL_CLAMP_TO_EDGE,         // Clamp
    GL_CLAMP_TO_BORDER,       // Border
    GL_MIRROR_CLAMP_TO_EDGE,  // MirrorOnce (core since 4.4; see Wrap)
};

// The table length is part of the argument's type, so the bound follows a table when entries are
// added. The enum type is deduced too, which lets one function serve all the tables; nothing
// checks that the code and the table belong together, so each caller must pair them correctly.
template <typename Enum, std::size_t N>
GLenum Lookup(const std::array<GLenum, N>& table, Enum code) {
    // A negative code would turn into a very large index here, so the single upper bound below
    // catches it as well.
    const auto index = static_cast<std::size_t>(code);
    // With the 6 entries of kPrimitiveModes, code 5 gives GL_TRIANGLE_STRIP, while code 6 is out
    // of range and gives entry 0, GL_TRIANGLES.
    return index < N ? table[index] : table[0];
}

}  // namespace

// Searches by the format field, so the order of the rows in kFormats has no meaning. The pointer
// refers to the constant table: it stays valid for the whole run and must not be freed. Unlike the
// code lookups below, there is no fallback row; a format without a row gives null, which callers
// have to test, as CreateInputLayout does.
const FormatInfo* FindFormat(Format format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

GLenum BlendFactor(Blend blend) { return Lookup(kBlendFactors, blend); }
GLenum BlendEquation(BlendOp op) { return Lookup(kBlendEquations, op); }
GLenum CompareFunc(Comparison comparison) { return Lookup(kCompareFuncs, comparison); }
GLenum StencilOperation(StencilOp op) { return Lookup(kStencilOps, op); }
GLenum PrimitiveMode(Topology topology) { return Lookup(kPrimitiveModes, topology); }

// Needs a current GL context, because the answer for the mirror-once mode depends on the context's
// version and extensions. The other modes come straight from the table.
GLenum Wrap(AddressMode mode) {
    const GLenum wrap = Lookup(kWraps, mode);
    // epoxy reports the version as ten times the major number plus the minor, so 3.3 is 33 and 4.4
    // is 44. Either extension is enough on an older context, and both are asked for only when the
    // version is too low.
    if (wrap == GL_MIRROR_CLAMP_TO_EDGE && epoxy_gl_version() < 44 &&
        !epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge") &&
        !epoxy_has_gl_extension("GL_EXT_texture_mirror_clamp")) {
        // Repeated mirroring gives the same result for coordinates from -1 to 1: -0.25 reads at
        // 0.25 either way. Beyond that they differ: 1.25 reads at 0.75 here, where mirroring once
        // would stay at the edge, 1.
        return GL_MIRRORED_REPEAT;
    }
    return wrap;
}

// GL folds the choice between mip levels into the minification filter, so two separate bits of the
// code pick one of four values. For example, 0x14 has the 0x10 bit but not the 0x01 bit and gives
// GL_LINEAR_MIPMAP_NEAREST: linear within a level, nearest level. All four results use mip levels,
// so a texture read with them must have every level in its level range, or GL treats it as
// incomplete.
GLenum MinFilter(Filter filter) {
    // Only the low 8 bits are kept; any higher bits of the code have no influence on the result.
    const auto bits = static_cast<uint8_t>(filter);
    const bool minLinear = (bits & 0x10) != 0;
    const bool mipLinear = (bits & 0x01) != 0;
    if (minLinear) return mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

// GL has no mipmapped magnification filters, so the 0x04 bit alone decides: 0x14 gives GL_LINEAR,
// 0x11 gives GL_NEAREST.
GLenum MagFilter(Filter filter) { return (static_cast<uint8_t>(filter) & 0x04) != 0 ? GL_LINEAR : GL_NEAREST; }

}  // namespace plat::gpu::gl

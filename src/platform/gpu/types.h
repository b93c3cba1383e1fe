// Vocabulary of the GPU layer: result codes, formats, usages, bind flags and the state descriptions.
//
// The layer keeps the contract of the device interface the graphics library was written for: its format numbers,
// usage and bind-flag values, blend, comparison and stencil codes, and its state descriptions with their defaults,
// so the library's tables keep their meaning. How each maps onto OpenGL is in tables.cpp.
#pragma once
#include <cfloat>
#include <cstdint>

namespace plat::gpu {

// Result of an operation: 0 on success, otherwise one of the codes below (the values the library prints).
using Status = uint32_t;
inline constexpr Status kOk = 0;
inline constexpr Status kFail = 0x80004005u;
inline constexpr Status kInvalidArg = 0x80070057u;
inline constexpr Status kOutOfMemory = 0x8007000Eu;
inline constexpr Status kUnsupported = 0x887A0004u;

// Pixel and vertex formats, numbered as the library knows them.
enum class Format : uint32_t {
    Unknown = 0,
    R32G32B32A32_FLOAT = 2,
    R32G32B32_FLOAT = 6,
    R16G16B16A16_FLOAT = 10,
    R16G16B16A16_UNORM = 11,
    R16G16B16A16_UINT = 12,
    R16G16B16A16_SNORM = 13,
    R16G16B16A16_SINT = 14,
    R32G32_FLOAT = 16,
    R32G8X24_TYPELESS = 19,
    D32_FLOAT_S8X24_UINT = 20,
    R32_FLOAT_X8X24_TYPELESS = 21,
    R8G8B8A8_TYPELESS = 27,
    R8G8B8A8_UNORM = 28,
    R8G8B8A8_UINT = 30,
    R8G8B8A8_SNORM = 31,
    R8G8B8A8_SINT = 32,
    R16G16_FLOAT = 34,
    R16G16_UNORM = 35,
    R16G16_UINT = 36,
    R16G16_SNORM = 37,
    R16G16_SINT = 38,
    R32_TYPELESS = 39,
    D32_FLOAT = 40,
    R32_FLOAT = 41,
    R24G8_TYPELESS = 44,
    D24_UNORM_S8_UINT = 45,
    R24_UNORM_X8_TYPELESS = 46,
    R8G8_UNORM = 49,
    R8G8_UINT = 50,
    R8G8_SNORM = 51,
    R8G8_SINT = 52,
    R16_TYPELESS = 53,
    R16_FLOAT = 54,
    D16_UNORM = 55,
    R16_UNORM = 56,
    R16_UINT = 57,
    R16_SNORM = 58,
    R16_SINT = 59,
    R8_TYPELESS = 60,
    R8_UNORM = 61,
    R8_UINT = 62,
    R8_SNORM = 63,
    R8_SINT = 64,
    A8_UNORM = 65,
};

// Who may read and write a resource: Default GPU only; Immutable GPU read, contents given at creation; Dynamic
// written by the CPU (write-discard maps); Staging read back by the CPU.
enum class Usage : uint8_t { Default = 0, Immutable = 1, Dynamic = 2, Staging = 3 };

// Bind flags (may be combined).
namespace bind {
inline constexpr uint32_t kVertexBuffer = 0x1;
inline constexpr uint32_t kIndexBuffer = 0x2;
inline constexpr uint32_t kUniformBuffer = 0x4;
inline constexpr uint32_t kShaderResource = 0x8;
inline constexpr uint32_t kRenderTarget = 0x20;
inline constexpr uint32_t kDepthStencil = 0x40;
inline constexpr uint32_t kUnorderedAccess = 0x80;
}  // namespace bind

// Format support bits reported by Device::CheckFormatSupport.
namespace support {
inline constexpr uint32_t kTexture2d = 0x20;
inline constexpr uint32_t kRenderTarget = 0x4000;
inline constexpr uint32_t kDepthStencil = 0x10000;
}  // namespace support

enum class MapMode : uint8_t { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

enum class Blend : uint8_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
};

enum class BlendOp : uint8_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

namespace colorwrite {
inline constexpr uint8_t kRed = 1;
inline constexpr uint8_t kGreen = 2;
inline constexpr uint8_t kBlue = 4;
inline constexpr uint8_t kAlpha = 8;
inline constexpr uint8_t kAll = 15;
}  // namespace colorwrite

enum class Comparison : uint8_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp : uint8_t { Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8 };

enum class DepthWriteMask : uint8_t { Zero = 0, All = 1 };
enum class FillMode : uint8_t { Wireframe = 2, Solid = 3 };
enum class CullMode : uint8_t { None = 1, Front = 2, Back = 3 };

enum class Topology : uint8_t { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5 };

// Sampler filters: bit 4 linear minification, bit 2 linear magnification, bit 0 linear between mip levels.
enum class Filter : uint8_t {
    MinMagMipPoint = 0x00,
    MinMagPointMipLinear = 0x01,
    MinPointMagLinearMipPoint = 0x04,
    MinPointMagMipLinear = 0x05,
    MinLinearMagMipPoint = 0x10,
    MinLinearMagPointMipLinear = 0x11,
    MinMagLinearMipPoint = 0x14,
    MinMagMipLinear = 0x15,
};

enum class AddressMode : uint8_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };

// The two programmable stages; their uniform-buffer slots and texture units are separate.
enum class Stage : uint8_t { Vertex = 0, Fragment = 1 };

inline constexpr uint32_t kUniformSlotsPerStage = 14;
inline constexpr uint32_t kTextureUnitsPerStage = 16;
inline constexpr uint32_t kVertexStreams = 32;

struct RenderTargetBlendDesc {
    bool blendEnable = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    BlendOp blendOp = BlendOp::Add;
    Blend srcBlendAlpha = Blend::One;
    Blend destBlendAlpha = Blend::Zero;
    BlendOp blendOpAlpha = BlendOp::Add;
    uint8_t writeMask = colorwrite::kAll;
    bool operator==(const RenderTargetBlendDesc&) const = default;
};

struct BlendDesc {
    bool alphaToCoverage = false;
    bool independentBlend = false;
    RenderTargetBlendDesc renderTarget[8];  // only target 0 is drawn to
    bool operator==(const BlendDesc&) const = default;
};

struct StencilFaceDesc {
    StencilOp failOp = StencilOp::Keep;
    StencilOp depthFailOp = StencilOp::Keep;
    StencilOp passOp = StencilOp::Keep;
    Comparison func = Comparison::Always;
};

struct DepthStencilDesc {
    bool depthEnable = true;
    DepthWriteMask depthWriteMask = DepthWriteMask::All;
    Comparison depthFunc = Comparison::Less;
    bool stencilEnable = false;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    StencilFaceDesc frontFace;  // clockwise on screen
    StencilFaceDesc backFace;
};

struct RasterizerDesc {
    FillMode fillMode = FillMode::Solid;
    CullMode cullMode = CullMode::Back;
    bool frontCounterClockwise = false;
    int32_t depthBias = 0;  // in units of the depth buffer's smallest step
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
    bool antialiasedLineEnable = false;  // not drawn differently: lines are always aliased
};

struct SamplerDesc {
    Filter filter = Filter::MinMagMipLinear;
    AddressMode addressU = AddressMode::Clamp;
    AddressMode addressV = AddressMode::Clamp;
    AddressMode addressW = AddressMode::Clamp;
    float mipLodBias = 0.0f;
    uint32_t maxAnisotropy = 1;  // only anisotropic filters use it; there are none here
    Comparison comparison = Comparison::Never;
    float borderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float minLod = -FLT_MAX;
    float maxLod = FLT_MAX;
};

struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct BufferDesc {
    uint32_t byteWidth = 0;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t structureStride = 0;  // not 0: a structured buffer of elements of this size
};

struct TextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1;
    Format format = Format::Unknown;
    uint32_t sampleCount = 1;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
};

// Initial contents of one mip level: rows top first, rowPitch bytes apart.
struct SubresourceData {
    const void* data = nullptr;
    uint32_t rowPitch = 0;
};

}  // namespace plat::gpu

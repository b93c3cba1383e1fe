/*
 * Translates the library's integer codes into GPU-layer values through constant tables indexed by
 * the code. Each table lookup checks the range first and has its own fallback, so a bad code gives
 * a usable default or a marker for the caller to test. Bind flags are a mask instead and are
 * translated bit by bit. The position of an entry is its code, so inserting one in the middle of a
 * table changes the meaning of the codes after it.
 */
#include "graphics/core/resource_codes.h"

#include <array>

namespace sce::SampleUtil::Graphics {

namespace {

using plat::gpu::Format;

constexpr std::array<plat::gpu::Usage, 4> kUsages = {
    plat::gpu::Usage::Default,
    plat::gpu::Usage::Immutable,
    plat::gpu::Usage::Dynamic,
    plat::gpu::Usage::Staging,
};

constexpr std::array<uint32_t, 7> kBindBits = {
    plat::gpu::bind::kShaderResource,   // bit 0
    plat::gpu::bind::kRenderTarget,     // bit 1
    plat::gpu::bind::kDepthStencil,     // bit 2
    plat::gpu::bind::kVertexBuffer,     // bit 3
    plat::gpu::bind::kIndexBuffer,      // bit 4
    plat::gpu::bind::kUniformBuffer,    // bit 5
    plat::gpu::bind::kUnorderedAccess,  // bit 6
};

// A gap such as code 2 gives Unknown just like a code out of range, and Texture2dBufferImpl::Init
// refuses both.
constexpr std::array<Format, 11> kStorageFormats = {
    Format::Unknown,            // 0
    Format::R8G8B8A8_TYPELESS,  // 1
    Format::Unknown,            // 2
    Format::R8_TYPELESS,        // 3
    Format::Unknown,            // 4
    Format::Unknown,            // 5
    Format::R16_TYPELESS,       // 6: storage of D16_UNORM
    Format::R32G8X24_TYPELESS,  // 7: storage of D32_FLOAT_S8X24_UINT
    Format::R32_TYPELESS,       // 8: storage of D32_FLOAT
    Format::R24G8_TYPELESS,     // 9: storage of D24_UNORM_S8_UINT
    Format::A8_UNORM,           // 10
};

// The values are indices into kStorageFormats, so the two tables must change together: texture
// format 2 gives 10, which is A8_UNORM there.
constexpr std::array<int32_t, 3> kStorageCodesOfTextureFormats = {1, 3, 10};

constexpr std::array<uint32_t, 4> kSampleLimits = {1, 2, 4, 8};

constexpr std::array<plat::gpu::AddressMode, 5> kAddressModes = {
    plat::gpu::AddressMode::Wrap,        // 0
    plat::gpu::AddressMode::Mirror,      // 1
    plat::gpu::AddressMode::Clamp,       // 2
    plat::gpu::AddressMode::Border,      // 3
    plat::gpu::AddressMode::MirrorOnce,  // 4
};

}  // namespace

plat::gpu::Usage UsageFromCode(int32_t usage) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    return usage >= 0 && usage < static_cast<int32_t>(kUsages.size()) ? kUsages[static_cast<std::size_t>(usage)]
                                                                        : plat::gpu::Usage::Default;
}

uint32_t GpuBindFlagsFromCode(uint32_t bindFlags) {
    uint32_t bits = 0;
    for (std::size_t bit = 0; bit < kBindBits.size(); ++bit) {
        // A mask of 5 has bits 0 and 2 set and gives kShaderResource combined with kDepthStencil.
        if ((bindFlags & (1u << bit)) != 0) bits |= kBindBits[bit];
    }
    return bits;
}

Format StorageFormatFromCode(int32_t format) {
    return format >= 0 && format < static_cast<int32_t>(kStorageFormats.size())
               ? kStorageFormats[static_cast<std::size_t>(format)]
               : Format::Unknown;
}

int32_t StorageCodeFromTextureFormat(int32_t textureFormat) {
    return textureFormat >= 0 && textureFormat < static_cast<int32_t>(kStorageCodesOfTextureFormats.size())
               ? kStorageCodesOfTextureFormats[static_cast<std::size_t>(textureFormat)]
               : -1;
}

uint32_t SampleLimitOfMsaaMode(int32_t msaaMode) {
    // The mode is an index, not a sample count: 3 gives 8, while 4 gives 32.
    return msaaMode >= 0 && msaaMode < static_cast<int32_t>(kSampleLimits.size())
               ? kSampleLimits[static_cast<std::size_t>(msaaMode)]
               : 32;
}

plat::gpu::AddressMode AddressModeFromCode(int32_t mode) {
    return mode >= 0 && mode < static_cast<int32_t>(kAddressModes.size()) ? kAddressModes[static_cast<std::size_t>(mode)]
                                                                          : plat::gpu::AddressMode::Clamp;
}

}  // namespace sce::SampleUtil::Graphics

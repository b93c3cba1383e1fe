// The library's resource codes and how each maps to the GPU layer: usages, bind flags, storage and texture
// formats, multisampling modes and sampler address modes.
#pragma once
#include "platform/gpu/types.h"

#include <cstdint>

namespace sce::SampleUtil::Graphics {

// ResourceUsage: 0 default, 1 immutable, 2 dynamic (CPU writes), 3 staging (CPU reads); other codes default.
plat::gpu::Usage UsageFromCode(int32_t usage);

// BindFlags: bit 0 shader resource, 1 render target, 2 depth-stencil, 3 vertex buffer, 4 index buffer, 5 uniform
// buffer, 6 unordered access; higher bits are ignored.
uint32_t GpuBindFlagsFromCode(uint32_t bindFlags);

// Texture2dFormat: 1 RGBA8, 3 R8, 6-9 the storage of the four depth formats, 10 A8. Unknown for other codes.
plat::gpu::Format StorageFormatFromCode(int32_t format);

// TextureFormat (0 RGBA8, 1 R8, 2 A8) to its Texture2dFormat code; -1 for other codes.
int32_t StorageCodeFromTextureFormat(int32_t textureFormat);

// The largest sample count an MsaaMode asks for: 1 for mode 0, 2, 4, 8, and 32 for any other mode.
uint32_t SampleLimitOfMsaaMode(int32_t msaaMode);

// AddressMode: 0 wrap, 1 mirror, 3 border, 4 mirror once; 2 and every other code clamp.
plat::gpu::AddressMode AddressModeFromCode(int32_t mode);

}  // namespace sce::SampleUtil::Graphics

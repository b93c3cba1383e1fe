// A 2D texture, single- or multisampled. Rows are stored top row first (see docs/graphics-conventions.md).
#pragma once
#include "platform/gpu/types.h"

#include <vector>

namespace plat::gpu {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const TextureDesc& Desc() const { return desc_; }
    uint32_t Name() const { return name_; }      // the GL texture
    uint32_t Target() const { return target_; }  // GL_TEXTURE_2D or GL_TEXTURE_2D_MULTISAMPLE
    bool IsMultisampled() const { return desc_.sampleCount > 1; }
    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;
    uint32_t BytesPerPixel() const { return bytesPerPixel_; }

    // Maps mip level 0 through CPU memory whose rows are rowPitch bytes apart. WriteDiscard needs a Dynamic texture
    // and uploads on Unmap; Read needs a Staging texture and delivers its current contents; Write and ReadWrite
    // (Staging) do both. Null (and pitch 0) when the mode does not fit or the texture is mapped already. The CPU
    // memory is kept for the next map, so steady mapping allocates nothing.
    void* Map(MapMode mode, uint32_t& rowPitch);
    void Unmap();
    bool IsMapped() const { return mapped_; }
    // Gives back the CPU memory kept for the next map (a texture written once need not keep it); not while mapped.
    void ReleaseMapMemory();

    // Copies a whole mip level to or from memory whose rows are rowPitch bytes apart (0: tightly packed).
    // Depth-stencil pixels of the 24+8 formats hold the depth in their low 24 bits and the stencil in the top 8.
    Status ReadPixels(uint32_t level, void* dest, uint32_t rowPitch) const;
    Status WritePixels(uint32_t level, const void* source, uint32_t rowPitch);
    // Copies rows firstRow .. firstRow + rowCount - 1 of mip level 0 from memory whose rows are rowPitch bytes apart
    // (0: tightly packed), `source` pointing at the first of them; the other rows keep their texels.
    Status WriteRows(uint32_t firstRow, uint32_t rowCount, const void* source, uint32_t rowPitch);

private:
    friend class Device;
    Status WriteLevelRows(uint32_t level, uint32_t firstRow, uint32_t rowCount, const void* source, uint32_t rowPitch);
    Texture(uint32_t name, uint32_t target, const TextureDesc& desc, uint32_t bytesPerPixel)
        : name_(name), target_(target), desc_(desc), bytesPerPixel_(bytesPerPixel) {}

    uint32_t name_ = 0;
    uint32_t target_ = 0;
    TextureDesc desc_;
    uint32_t bytesPerPixel_ = 0;
    std::vector<uint8_t> cpuCopy_;
    MapMode mapMode_ = MapMode::Read;
    bool mapped_ = false;
};

}  // namespace plat::gpu

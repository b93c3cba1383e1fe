// 2D texture storage (Texture2dBuffer) and textures as shaders see them (Texture: storage with a sampler).
//
// Storage format codes (Texture2dFormat): 1 RGBA8, 3 R8, 6-9 depth storage, 10 A8. Texture format codes
// (TextureFormat): 0 RGBA8, 1 R8, 2 A8. MsaaMode: 0 none, 1 up to 2 samples, 2 up to 4, 3 up to 8, other up to 32.
// Texture maps do not take the context mutex.
#pragma once
#include "graphics/core/buffer.h"
#include "graphics/core/resource.h"
#include "platform/gpu/types.h"

#include <cstdint>
#include <memory>

namespace plat::gpu {
class Sampler;
class Texture;
}  // namespace plat::gpu

namespace sce::SampleUtil::Graphics {

class Texture2dBuffer : public Resource, public BufferInterface {
public:
    ~Texture2dBuffer() override;
    virtual uint32_t GetBindFlags() = 0;
    virtual int32_t GetUsage() = 0;
    virtual int32_t GetFormat() = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual uint32_t GetMipLevels() = 0;
    virtual int32_t GetReserved() = 0;  // always 0
    virtual int32_t GetMsaaMode() = 0;
};

class Texture : public Resource, public BufferInterface {
public:
    ~Texture() override;
    virtual int32_t SetAddressMode(int32_t u, int32_t v) = 0;
    virtual int32_t SetFilter(int32_t min, int32_t mag, int32_t mip) = 0;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual int32_t GetReserved() = 0;  // the storage's GetReserved (0)
};

namespace Impl {

class Texture2dBufferImpl : public Texture2dBuffer, public ResourceImpl {
public:
    Texture2dBufferImpl();
    ~Texture2dBufferImpl() override;
    const char* GetTypeName() const override { return "Graphics::Texture2dBuffer"; }

    // Creates owned storage; 0, or -1 when the code is unknown or the device refuses.
    int32_t Init(GraphicsLoader* loader, int32_t format, uint32_t width, uint32_t height, uint32_t mipCount,
                 int32_t usage, uint32_t bindFlags, int32_t msaaMode);
    // Wraps storage made elsewhere without owning it (the back buffer); 0.
    int32_t Wrap(GraphicsLoader* loader, plat::gpu::Texture* texture);
    // Wraps storage made elsewhere and takes it over; 0.
    int32_t Adopt(GraphicsLoader* loader, std::unique_ptr<plat::gpu::Texture> texture);

    // Write-discard and read maps of mip level 0 with the row pitch; null and pitch 0 on failure.
    void* MapForWrite(uint32_t& rowPitch);
    void* MapForRead(uint32_t& rowPitch);
    void UnmapTexture();

    // 0 or false without storage.
    plat::gpu::Format GetDxgiFormat() const;
    bool IsMultisampled() const;
    uint32_t GetD3DBindFlags() const;
    plat::gpu::Texture* GetGpuTexture() const { return m_texture; }

    uint32_t GetBindFlags() override { return m_bindFlags; }
    int32_t GetUsage() override { return m_usage; }
    int32_t GetFormat() override { return m_format; }
    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    uint32_t GetMipLevels() override;
    int32_t GetReserved() override { return 0; }
    int32_t GetMsaaMode() override { return m_msaaMode; }

    void* Map() override;
    void Unmap() override { UnmapTexture(); }
    GraphicsLoader* GetLoader() override { return m_loader; }
    int32_t GetBufferKind() override { return 2; }

    bool m_ownsStorage = false;
    int32_t m_format = 0;
    int32_t m_usage = 0;
    uint32_t m_bindFlags = 0;
    int32_t m_msaaMode = 0;
    plat::gpu::Texture* m_texture = nullptr;
    std::unique_ptr<plat::gpu::Texture> m_ownedTexture;
    GraphicsLoader* m_loader = nullptr;
};

class TextureImpl : public Texture, public ResourceImpl {
public:
    TextureImpl();
    ~TextureImpl() override;
    const char* GetTypeName() const override { return "Graphics::Texture"; }

    // A texture with new storage of a TextureFormat; 0, -8 when the storage cannot be allocated, -1 for an
    // unknown format, or the storage's code.
    int32_t Create(GraphicsLoader* loader, int32_t textureFormat, uint32_t width, uint32_t height, uint32_t mipCount,
                   int32_t usage, uint32_t bindFlags, int32_t msaaMode);
    // A texture over storage it does not own; viewFormat Unknown reads the storage's own format.
    int32_t CreateView(GraphicsLoader* loader, Texture2dBufferImpl* storage, plat::gpu::Format viewFormat);
    // Takes over storage made by the caller (image decoding).
    void AdoptStorage(GraphicsLoader* loader, Texture2dBufferImpl* storage);
    // (Re)creates the shader-resource view of the storage; 0 or -1.
    int32_t CreateShaderView(plat::gpu::Format format);
    // The default sampler: linear filtering, clamped addressing, no level-of-detail limits. 0 or the device's code.
    int32_t InitSampler();
    void Release();

    int32_t SetAddressMode(int32_t u, int32_t v) override;
    int32_t SetFilter(int32_t min, int32_t mag, int32_t mip) override;
    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    int32_t GetReserved() override;

    void* Map() override;
    void Unmap() override;
    GraphicsLoader* GetLoader() override { return m_loader; }
    int32_t GetBufferKind() override;

    Texture2dBufferImpl* GetStorage() const { return m_storage; }
    plat::gpu::Texture* GetView() const { return m_view; }
    plat::gpu::Sampler* GetSampler() const { return m_sampler.get(); }

    Texture2dBufferImpl* m_storage = nullptr;
    plat::gpu::Texture* m_view = nullptr;  // the storage as shaders read it; null when not shader-readable
    plat::gpu::SamplerDesc m_samplerDesc;
    std::unique_ptr<plat::gpu::Sampler> m_sampler;
    GraphicsLoader* m_loader = nullptr;
    bool m_ownsStorage = false;

private:
    int32_t RebuildSampler();
};

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics

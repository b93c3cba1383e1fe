// Render targets (RGBA8 textures that can be drawn into) and depth-stencil surfaces (depth storage with a depth
// texture).
#pragma once
#include "graphics/core/resource.h"
#include "graphics/core/texture.h"
#include "platform/gpu/types.h"

#include <cstdint>

namespace plat::gpu {
class Texture;
}

namespace sce::SampleUtil::Graphics {

class RenderTarget : public Resource {
public:
    ~RenderTarget() override;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual Texture* GetTexture() = 0;
};

class DepthStencilSurface : public Resource {
public:
    ~DepthStencilSurface() override;
    virtual Texture* GetTexture() = 0;
};

namespace Impl {

class RenderTargetImpl : public RenderTarget, public ResourceImpl {
public:
    RenderTargetImpl();
    ~RenderTargetImpl() override;
    const char* GetTypeName() const override { return "Graphics::RenderTarget"; }

    // A new RGBA8 target of the size; 0, or a negative code with the reason on standard error.
    int32_t Init(GraphicsLoader* loader, uint32_t width, uint32_t height, int32_t msaaMode);
    // A target over existing storage (the back buffer); 0, or a negative code with the reason on standard error.
    int32_t InitOnStorage(GraphicsLoader* loader, Texture2dBufferImpl* storage);
    void Release();

    uint32_t GetWidth() override { return m_width; }
    uint32_t GetHeight() override { return m_height; }
    Texture* GetTexture() override { return &m_texture; }

    // The storage as the output stage writes it; null before a successful initialisation.
    plat::gpu::Texture* GetTargetView() const { return m_targetView; }

    TextureImpl m_texture;
    plat::gpu::Texture* m_targetView = nullptr;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_initialized = false;
};

class DepthStencilSurfaceImpl : public DepthStencilSurface, public ResourceImpl {
public:
    DepthStencilSurfaceImpl();
    ~DepthStencilSurfaceImpl() override;
    const char* GetTypeName() const override { return "Graphics::DepthStencilSurface"; }

    // depthFormat is one of D32_FLOAT_S8X24_UINT, D32_FLOAT, D24_UNORM_S8_UINT, D16_UNORM; any other gives -1.
    int32_t Init(GraphicsLoader* loader, uint32_t width, uint32_t height, plat::gpu::Format depthFormat,
                 int32_t msaaMode);
    void Release();

    Texture* GetTexture() override { return &m_texture; }

    plat::gpu::Texture* GetDepthView() const { return m_depthView; }

    plat::gpu::Texture* m_depthView = nullptr;
    Texture2dBufferImpl m_storage;
    TextureImpl m_texture;
    plat::gpu::Format m_depthFormat = plat::gpu::Format::Unknown;
};

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics

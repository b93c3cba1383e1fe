/*
 * Makes the loader's GPU objects and answers device-dependent questions for them. The creation
 * methods, directly or through a variant that takes a multisample mode, pass an initialiser lambda
 * to CreateLoaderObject, which allocates the implementation type, runs the lambda and publishes or
 * destroys the result. The device and immediate context set by SetDevice are the shared state, and
 * the objects receive this loader in their initialisation. Without a device the size and
 * multisample queries fall back to fixed minimal answers instead of failing.
 */
#include "graphics/core/graphics_loader.h"

#include "graphics/core/buffer.h"
#include "graphics/core/render_target.h"
#include "graphics/core/resource_codes.h"
#include "graphics/core/texture.h"
#include "graphics/core/texture_image.h"
#include "platform/gpu/device.h"

#include <algorithm>
#include <new>

namespace sce::SampleUtil::Graphics {

GraphicsLoader::~GraphicsLoader() = default;

namespace Dx11 {
GraphicsLoaderDx11::~GraphicsLoaderDx11() = default;
}

namespace Impl {

namespace {

// The creation pattern of every slot: null out-pointer -3; allocate; initialise; hand the object out only on
// success, else destroy it and return the initialisation's code. `negativeOnly` treats only negative codes as
// failure and returns a non-negative code unchanged.
template <typename Object, typename Interface, typename InitFn>
int32_t CreateLoaderObject(Interface** out, InitFn init, bool negativeOnly = false) {
    if (out == nullptr) return kStatusNullArgument;
    // The nothrow form turns a failed allocation into a null pointer, so the caller gets
    // kStatusNoMemory rather than an exception.
    auto* object = new (std::nothrow) Object();
    if (object == nullptr) return kStatusNoMemory;
    const int32_t result = init(*object);
    // An initialiser that returns 1 loses its object in the default mode, but with negativeOnly
    // the object is kept and 1 goes back to the caller.
    if (negativeOnly ? result < 0 : result != 0) {
        delete object;
        return result;
    }
    *out = object;
    // Here the caller owns the object, and with negativeOnly the code may be positive, so such
    // callers must test for a negative value, not for nonzero.
    return result;
}

}  // namespace

// The dynamic cast yields null both for a null loader and for a loader of another class.
GraphicsLoaderImpl* LoaderImplOf(GraphicsLoader* loader) { return dynamic_cast<GraphicsLoaderImpl*>(loader); }

plat::gpu::Device* DeviceOfLoader(GraphicsLoader* loader) {
    // Null can mean a foreign loader or one whose SetDevice has not been given a device yet.
    GraphicsLoaderImpl* impl = LoaderImplOf(loader);
    return impl != nullptr ? impl->GetDevice() : nullptr;
}

GraphicsLoaderImpl::GraphicsLoaderImpl() = default;
GraphicsLoaderImpl::~GraphicsLoaderImpl() = default;

// Only the raw pointers are stored: no reference is taken here and the defaulted destructor
// releases none, so both must stay valid while the loader and its resources use them.
int32_t GraphicsLoaderImpl::SetDevice(plat::gpu::Device* device, plat::gpu::Context* immediateContext) {
    m_device = device;
    m_immediateContext = immediateContext;
    return 0;
}

SampleDesc GraphicsLoaderImpl::GetMultisampleDesc(int32_t msaaMode) {
    SampleDesc desc;
    // Mode 0 or a missing device keeps the defaults of SampleDesc, one sample at quality 0.
    if (msaaMode == 0 || m_device == nullptr) return desc;
    const uint32_t limit = SampleLimitOfMsaaMode(msaaMode);
    // Counts rise, so each supported one overwrites the last and the largest wins: with a limit of
    // 8 and support for 1, 2 and 4, the result is 4. If none is supported the defaults remain.
    for (uint32_t count = 0; count <= limit; ++count) {
        // Reset on each pass so that a level count from an earlier sample count cannot be mistaken
        // for this one's.
        uint32_t levels = 0;
        if (m_device->CheckMultisampleQualityLevels(plat::gpu::Format::R8G8B8A8_UNORM, count, levels) ==
                plat::gpu::kOk &&
            levels >= 1) {
            desc.count = count;
            // Quality levels are numbered from 0, so a device that reports 1 level gives quality
            // 0.
            desc.quality = levels - 1;
        }
    }
    return desc;
}

int32_t GraphicsLoaderImpl::CreateIndexBuffer(IndexBuffer** out, uint32_t size) {
    // The lambda may capture by reference because it runs before CreateLoaderObject returns.
    return CreateLoaderObject<IndexBufferImpl>(out, [&](IndexBufferImpl& b) { return b.Init(this, size); });
}

int32_t GraphicsLoaderImpl::CreateVertexBuffer(VertexBuffer** out, uint32_t size) {
    return CreateLoaderObject<VertexBufferImpl>(out, [&](VertexBufferImpl& b) { return b.Init(this, size); });
}

int32_t GraphicsLoaderImpl::CreateUniformBuffer(UniformBuffer** out, uint32_t size) {
    return CreateLoaderObject<UniformBufferImpl>(out, [&](UniformBufferImpl& b) { return b.Init(this, size); });
}

int32_t GraphicsLoaderImpl::CreateBuffer(Buffer** out, uint32_t size, int32_t usage, uint32_t bindFlags,
                                         uint32_t stride) {
    return CreateLoaderObject<BufferImpl>(out,
                                    [&](BufferImpl& b) { return b.Init(this, size, usage, bindFlags, stride); });
}

int32_t GraphicsLoaderImpl::CreateTexture2dBuffer(Texture2dBuffer** out, int32_t format, uint32_t width,
                                                  uint32_t height, uint32_t mipCount, int32_t usage,
                                                  uint32_t bindFlags, int32_t msaaMode) {
    return CreateLoaderObject<Texture2dBufferImpl>(out, [&](Texture2dBufferImpl& t) {
        return t.Init(this, format, width, height, mipCount, usage, bindFlags, msaaMode);
    });
}

TargetSize GraphicsLoaderImpl::FitTargetSize(uint32_t width, uint32_t height) const {
    const uint32_t side = m_device != nullptr ? m_device->MaxTextureSide() : 1;
    // Each side is cut on its own, so the aspect ratio can change: 20000 x 1000 with a limit of
    // 16384 becomes 16384 x 1000. A zero side stays zero.
    return {std::min(width, side), std::min(height, side)};
}

int32_t GraphicsLoaderImpl::CreateRenderTarget(RenderTarget** out, uint32_t width, uint32_t height) {
    return CreateRenderTargetMsaa(out, width, height, 0);
}

int32_t GraphicsLoaderImpl::CreateRenderTargetMsaa(RenderTarget** out, uint32_t width, uint32_t height,
                                                   int32_t msaaMode) {
    return CreateLoaderObject<RenderTargetImpl>(
        out, [&](RenderTargetImpl& t) { return t.Init(this, width, height, msaaMode); });
}

int32_t GraphicsLoaderImpl::CreateDepthStencilSurface(DepthStencilSurface** out, uint32_t width, uint32_t height) {
    return CreateDepthStencilSurfaceAt(out, width, height, 0);
}

int32_t GraphicsLoaderImpl::CreateDepthStencilSurfaceAt(DepthStencilSurface** out, uint32_t width, uint32_t height,
                                                        int32_t msaaMode) {
    return CreateLoaderObject<DepthStencilSurfaceImpl>(out, [&](DepthStencilSurfaceImpl& s) {
        // The format is fixed at 24 bits of depth with 8 of stencil; callers choose only size and
        // multisample mode.
        return s.Init(this, width, height, plat::gpu::Format::D24_UNORM_S8_UINT, msaaMode);
    });
}

int32_t GraphicsLoaderImpl::CreateTextureFromFile(Texture** out, const char* path) {
    if (path == nullptr) return kStatusNullArgument;
    // The final true selects negativeOnly, so a positive code from the file loader still delivers
    // a texture.
    return CreateLoaderObject<TextureImpl>(
        out, [&](TextureImpl& t) { return LoadTextureFile(&t, this, path); }, true);
}

int32_t GraphicsLoaderImpl::CreateTextureFromMemory(Texture** out, const void* data, uint32_t size) {
    return CreateLoaderObject<TextureImpl>(
        out, [&](TextureImpl& t) { return CreateTextureFromImage(&t, this, data, size); }, true);
}

int32_t GraphicsLoaderImpl::CreateTexture(Texture** out, int32_t format, uint32_t width, uint32_t height,
                                          uint32_t mipCount) {
    // Unlike the two image-based methods, this one treats a positive code as failure too.
    return CreateLoaderObject<TextureImpl>(
        out, [&](TextureImpl& t) { return t.Create(this, format, width, height, mipCount, 2, 1, 0); });
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics

/*
 * Brings up and tears down the window, device, swap chain and default targets, and presents each
 * frame. InitGraphicsDevice has to run first: it hands the device and immediate context to the
 * embedded loader, through which ResizeFrameBuffer later reaches them to build the swap chain and
 * the targets on it. A failed device check ends the process, whereas a failure while building the
 * targets releases the whole frame buffer and comes back as a status code. Teardown runs in the
 * opposite order, with the window last.
 */
#include "graphics/core/graphics_context.h"

#include "base/fatal_error.h"
#include "graphics/core/buffer.h"
#include "graphics/core/device_check.h"
#include "graphics/shaders/program.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/swap_chain.h"
#include "platform/gpu/texture.h"
#include "platform/os/log_sink.h"
#include "platform/window/events.h"
#include "platform/window/window.h"
#include "platform/os/file_status.h"

#include <cstdio>

namespace sce::SampleUtil::Graphics {

GraphicsContext::~GraphicsContext() = default;

namespace Dx11 {
GraphicsContextDx11::~GraphicsContextDx11() = default;
}

namespace Impl {

// ---- frame buffer -----------------------------------------------------------------------------------------------

FrameBufferImpl::FrameBufferImpl() = default;

FrameBufferImpl::~FrameBufferImpl() { Release(); }

// The target was initialised on the storage, so it is released before it. Nulling the pointers
// makes a second call harmless, which matters because Release can run several times on one object.
void FrameBufferImpl::DestroyTargets() {
    if (m_defaultSurface != nullptr) ReleaseResource(static_cast<DepthStencilSurface*>(m_defaultSurface));
    if (m_backBufferTarget != nullptr) ReleaseResource(static_cast<RenderTarget*>(m_backBufferTarget));
    if (m_backBufferStorage != nullptr) ReleaseResource(static_cast<Texture2dBuffer*>(m_backBufferStorage));
    m_defaultSurface = nullptr;
    m_backBufferTarget = nullptr;
    m_backBufferStorage = nullptr;
}

// Fullscreen is left while the swap chain can still be asked about it, and the targets go before
// the chain because the storage wraps the chain's back buffer. Calling this again on an empty
// frame buffer does nothing, so the destructor may follow an explicit Release.
void FrameBufferImpl::Release() {
    if (m_swapChain && m_swapChain->IsFullscreen()) plat::window::SetWindowed();
    DestroyTargets();
    m_swapChain.reset();
}

RenderTarget* FrameBufferImpl::GetBackBufferTarget() const { return m_backBufferTarget; }

int32_t FrameBufferImpl::CreateSwapChain(GraphicsLoaderImpl* loader, uint32_t width, uint32_t height, int32_t msaaMode,
                                         int32_t /*bufferCount*/) {
    plat::gpu::Device* device = loader != nullptr ? loader->GetDevice() : nullptr;
    plat::gpu::Context* context = loader != nullptr ? loader->GetImmediateContext() : nullptr;
    // A missing loader, device or context is refused before anything is changed, so an existing
    // swap chain and its targets survive this failure.
    if (device == nullptr || context == nullptr) return kStatusRefused;
    if (m_swapChain) {
        DestroyTargets();
        // The context's bindings are dropped before the resize, so that none of them still refers
        // to the old back buffer or default surface.
        context->SetRenderTargets(nullptr, nullptr);
        context->SetShaderResource(plat::gpu::Stage::Vertex, 0, nullptr);
        context->SetShaderResource(plat::gpu::Stage::Fragment, 0, nullptr);
        context->ClearState();
        context->Flush();
        // A failed resize is not an error yet: dropping the chain makes the block below create a
        // fresh one at the same size.
        if (m_swapChain->ResizeBuffers(width, height) != plat::gpu::kOk) m_swapChain.reset();
    }
    if (!m_swapChain) {
        const SampleDesc samples = loader->GetMultisampleDesc(msaaMode);
        const plat::gpu::Status status = device->CreateSwapChain(width, height, samples.count, m_swapChain);
        if (status != plat::gpu::kOk) {
            Release();
            return static_cast<int32_t>(status);
        }
    }
    m_window = plat::window::MainWindow();

    // Each new object is stored in its member before it is checked or initialised, so the Release
    // on a later failure also frees the half-built ones. The non-throwing new turns lack of memory
    // into kStatusRefused.
    m_backBufferStorage = new (std::nothrow) Texture2dBufferImpl();
    if (m_backBufferStorage == nullptr) {
        Release();
        return kStatusRefused;
    }
    m_backBufferStorage->Wrap(loader, &m_swapChain->BackBuffer());

    m_backBufferTarget = new (std::nothrow) RenderTargetImpl();
    const int32_t targetResult =
        m_backBufferTarget != nullptr ? m_backBufferTarget->InitOnStorage(loader, m_backBufferStorage) : kStatusRefused;
    if (targetResult != 0) {
        Release();
        return targetResult;
    }
    m_defaultSurface = new (std::nothrow) DepthStencilSurfaceImpl();
    const int32_t surfaceResult =
        m_defaultSurface != nullptr
            ? m_defaultSurface->Init(loader, width, height, plat::gpu::Format::D24_UNORM_S8_UINT, msaaMode)
            : kStatusRefused;
    if (surfaceResult != 0) {
        Release();
        return surfaceResult;
    }
    return 0;
}

// ---- construction and device ------------------------------------------------------------------------------------

GraphicsContextImpl::GraphicsContextImpl() = default;

// Held-back work and mapped uniform buffers still need a live context, so they are dealt with
// first. The frame buffer is released before the device that made it, and the loader is detached
// before the device is freed so that it keeps no dangling pointer. The window goes last because
// the GL context belongs to it.
GraphicsContextImpl::~GraphicsContextImpl() {
    SubmitPendingWork();
    UnmapPendingUniformBuffers();
    m_frameBuffer.Release();
    loader_.SetDevice(nullptr, nullptr);
    m_immediateContext = nullptr;
    m_device.reset();
    if (m_ownsWindow) plat::window::DestroyMainWindow();
}

int32_t GraphicsContextImpl::CreateMainWindow(uint32_t width, uint32_t height) {
    if (!plat::window::CreateMainWindow("DUN_A", static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        plat::os::LogError("%s\n", plat::window::LastError());
        return kStatusFail;
    }
    // Set only after success, so the destructor never destroys a window this object did not
    // create.
    m_ownsWindow = true;
    m_frameBuffer.m_window = plat::window::MainWindow();
    return 0;
}

int32_t GraphicsContextImpl::InitGraphicsDevice(uint32_t width, uint32_t height) {
    // The GL context comes with the window, so the window is made first.
    const bool deviceCreated = CreateMainWindow(width, height) == 0 && plat::gpu::Device::Create(m_device) == plat::gpu::kOk;
    FormatQuery rgba8;
    FormatQuery depth24Stencil8;
    if (deviceCreated) {
        rgba8.succeeded = m_device->CheckFormatSupport(plat::gpu::Format::R8G8B8A8_UNORM, rgba8.support) == plat::gpu::kOk;
        depth24Stencil8.succeeded =
            m_device->CheckFormatSupport(plat::gpu::Format::D24_UNORM_S8_UINT, depth24Stencil8.support) == plat::gpu::kOk;
    }
    // The lines below dereference m_device, so they rely on FatalError not returning.
    if (const char* failure = DeviceCheckFailure(deviceCreated, rgba8, depth24Stencil8)) FatalError("%s", failure);
    m_immediateContext = &m_device->ImmediateContext();
    loader_.SetDevice(m_device.get(), m_immediateContext);
    InitRenderStates();
    // The binding cache and the render-state cache share the loader's mutex, so state changes and
    // bindings lock against each other.
    m_bindings.Init(m_immediateContext, &loader_.GetMutex());
    m_pendingVertexUniformBuffer = nullptr;
    m_pendingFragmentUniformBuffer = nullptr;
    return 0;
}

// Fills the cache's descriptors and then applies them; changing a field has no effect on the
// context until the matching Apply call. With LessEqual, a fragment at depth 0.5 passes over a
// stored 0.5, so redrawing the same geometry still shows.
void GraphicsContextImpl::InitRenderStates() {
    m_renderState.Init(m_immediateContext, &loader_.GetMutex());
    plat::gpu::DepthStencilDesc& depth = m_renderState.m_depthStencilDesc;
    depth = plat::gpu::DepthStencilDesc{};
    depth.depthEnable = true;
    depth.depthWriteMask = plat::gpu::DepthWriteMask::All;
    depth.depthFunc = plat::gpu::Comparison::LessEqual;
    depth.stencilEnable = false;
    depth.stencilReadMask = 0xFF;
    depth.stencilWriteMask = 0xFF;
    depth.frontFace = plat::gpu::StencilFaceDesc{};
    depth.backFace = plat::gpu::StencilFaceDesc{};
    m_renderState.m_stencilRef = 0;
    m_renderState.ApplyDepthStencil();

    plat::gpu::RasterizerDesc& raster = m_renderState.m_rasterizerDesc;
    raster.fillMode = plat::gpu::FillMode::Solid;
    raster.cullMode = plat::gpu::CullMode::None;
    raster.frontCounterClockwise = false;
    raster.depthBias = 0;
    raster.depthBiasClamp = 0.0f;
    raster.slopeScaledDepthBias = 0.0f;
    raster.depthClipEnable = false;
    raster.scissorEnable = false;
    raster.multisampleEnable = true;
    raster.antialiasedLineEnable = true;
    m_renderState.ApplyRasterizer(true);
}

int32_t GraphicsContextImpl::ResizeFrameBuffer(uint32_t width, uint32_t height,
                                               const FrameBufferParameters* parameters) {
    const FrameBufferParameters defaults;
    const FrameBufferParameters& p = parameters != nullptr ? *parameters : defaults;
    // The old back buffer and default surface are destroyed; the context must not keep pointing at them.
    if (m_currentTarget == m_frameBuffer.m_backBufferTarget) m_currentTarget = nullptr;
    // Only the default target and surface are forgotten; others stay current across a resize.
    // Where a default was current, its getter returns null until targets are set again.
    if (m_currentSurface == m_frameBuffer.m_defaultSurface) m_currentSurface = nullptr;
    // A client larger than the driver's textures gets the largest back buffer there can be, stretched to the window.
    const TargetSize size = loader_.FitTargetSize(width, height);
    const int32_t result = m_frameBuffer.CreateSwapChain(&loader_, size.width, size.height, p.msaaMode, p.bufferCount);
    // The viewport follows the fitted size, not the requested one: if the largest texture side
    // were 16384, a 20000 by 1000 request would give a 16384 by 1000 viewport. It is set even when
    // the result is a failure.
    SetViewport(0, 0, size.width, size.height, 0.0f, 1.0f);
    return result;
}

bool GraphicsContextImpl::IsFullscreen() const {
    return m_frameBuffer.m_swapChain != nullptr && m_frameBuffer.m_swapChain->IsFullscreen();
}

plat::window::Window* GraphicsContextImpl::GetWindowHandle() const { return m_frameBuffer.m_window; }

VertexProgram* GraphicsContextImpl::GetVertexProgram() const { return m_vertexProgram; }


// ---- display information, default and current targets, flip and read-back ---------------------------------------

DisplayInfo* GraphicsContextImpl::GetDisplayInfo(DisplayInfo* out) {
    if (out == nullptr) return nullptr;
    out->reserved0 = 0;
    out->reserved1 = 2;
    // The size reads 0 by 0 until a swap chain exists, and may be smaller than the window when the
    // request was cut to fit.
    out->width = m_frameBuffer.m_swapChain ? m_frameBuffer.m_swapChain->Width() : 0;
    out->height = m_frameBuffer.m_swapChain ? m_frameBuffer.m_swapChain->Height() : 0;
    out->window = m_frameBuffer.m_window;
    return out;
}

// ResizeFrameBuffer replaces this object, so callers should fetch it again after a resize instead
// of keeping the pointer.
RenderTarget* GraphicsContextImpl::GetDefaultRenderTarget() { return m_frameBuffer.m_backBufferTarget; }

DepthStencilSurface* GraphicsContextImpl::GetDefaultDepthStencilSurface() { return m_frameBuffer.m_defaultSurface; }

RenderTarget* GraphicsContextImpl::GetRenderTarget() { return m_currentTarget; }

DepthStencilSurface* GraphicsContextImpl::GetDepthStencilSurface() { return m_currentSurface; }

// Held-back work is submitted first so that it lands in the frame being presented. Events are
// pumped even without a swap chain, and the result is 0 either way.
int32_t GraphicsContextImpl::Flip(int32_t syncInterval) {
    SubmitPendingWork();
    // A quit request ends the process before anything more is presented.
    if (plat::window::PumpEvents()) {
        // A null argument flushes every open output stream, so buffered log text is written out
        // before the immediate exit.
        std::fflush(nullptr);
        plat::os::ExitImmediately(0);
    }
    if (m_frameBuffer.m_swapChain) m_frameBuffer.m_swapChain->Present(syncInterval);
    return 0;
}

int32_t GraphicsContextImpl::saveBackBufferAsBmp(const char* /*path*/) {
    plat::os::LogOut("saveBackBufferAsBmp is not yet implemented\n");
    return 0;
}

int32_t GraphicsContextImpl::ReadBack(void* dest, Buffer* buffer, uint32_t /*offset*/, uint32_t /*length*/) {
    // Null arguments are tested first so that they get their own code instead of the general
    // refusal; dest is not written on either path.
    if (dest == nullptr || buffer == nullptr) return kStatusNullArgument;
    // Only read-write structured buffers can be read back, and no factory makes one.
    return kStatusRefused;
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics

// The graphics context: the one object through which the program draws. It owns the GPU device and its immediate
// context, the main window, the swap chain with the back buffer and a default depth-stencil surface, the
// render-state and binding caches, and (through its embedded loader) the mutex that guards every immediate-context
// call of the drawing and state operations. It is also a graphics loader: creation is forwarded to the embedded
// GraphicsLoaderImpl (LoaderForwarding).
//
// Frame: SetRenderTarget(default target, default surface), drawing, ResetRenderTarget, Flip. Flip drains the
// window's events into the window procedure (plat::window::SetEventHandler) and presents; a quit request found
// there ends the process at once with exit code 0.
#pragma once
#include "graphics/core/graphics_loader.h"
#include "graphics/core/loader_forwarding.h"
#include "graphics/core/render_state.h"

#include <cstdint>
#include <memory>

namespace plat::gpu {
class Context;
class Device;
class SwapChain;
}  // namespace plat::gpu

namespace plat::window {
struct Window;
}

namespace sce::SampleUtil::Graphics {

class FragmentProgram;
class IndexBuffer;
class RenderTarget;
class DepthStencilSurface;
class Texture;
class UniformBuffer;
class VertexBuffer;
class VertexProgram;

// What GetDisplayInfo reports.
struct DisplayInfo {
    int32_t reserved0 = 0;  // always 0
    int32_t reserved1 = 0;  // always 2
    uint32_t width = 0;     // back buffer
    uint32_t height = 0;
    plat::window::Window* window = nullptr;
};

class GraphicsContext : public GraphicsLoader {
public:
    ~GraphicsContext() override;
    virtual void Clear(uint32_t colorRgba) = 0;
    virtual DisplayInfo* GetDisplayInfo(DisplayInfo* out) = 0;
    virtual bool ReservedQuery19(int32_t value) = 0;     // true when value is 0
    virtual int32_t ReservedQuery20(int32_t value) = 0;  // 0 when value is 0, else -1
    virtual RenderTarget* GetDefaultRenderTarget() = 0;
    virtual DepthStencilSurface* GetDefaultDepthStencilSurface() = 0;
    virtual int32_t SetRenderTarget(RenderTarget* target, DepthStencilSurface* surface) = 0;
    virtual int32_t ResetRenderTarget() = 0;
    virtual int32_t Flip(int32_t syncInterval) = 0;
    virtual void SetDepthFunc(int32_t func) = 0;
    virtual void SetDepthEnable(uint8_t on) = 0;
    virtual void SetFillMode(int32_t mode) = 0;
    virtual void SetCullMode(int32_t mode) = 0;
    virtual int32_t SetVertexProgram(VertexProgram* program) = 0;
    virtual int32_t SetFragmentProgram(FragmentProgram* program) = 0;
    virtual int32_t SetVertexBuffer(VertexBuffer* buffer, uint32_t stream) = 0;
    virtual int32_t Draw(int32_t primitive, IndexBuffer* indices, uint32_t count) = 0;
    virtual void* SetUniformBuffer(int32_t stage, UniformBuffer* buffer, uint32_t slot) = 0;
    virtual void* SetTexture(int32_t stage, Texture* texture, uint32_t unit) = 0;
    virtual void* MapDefaultUniformBuffer(int32_t stage) = 0;
    virtual void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minDepth,
                             float maxDepth) = 0;
    virtual void SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
    virtual void SetStencil(uint8_t readMask, uint8_t writeMask, int32_t frontFunc, int32_t frontFail,
                            int32_t frontDepthFail, int32_t frontPass, int32_t backFunc, int32_t backFail,
                            int32_t backDepthFail, int32_t backPass, uint8_t reference) = 0;
    virtual RenderTarget* GetRenderTarget() = 0;
    virtual DepthStencilSurface* GetDepthStencilSurface() = 0;
    virtual void Reserved42() = 0;  // no operation
    virtual void Reserved43() = 0;  // no operation
    virtual int32_t saveBackBufferAsBmp(const char* path) = 0;
};

namespace Dx11 {

class GraphicsContextDx11 : public GraphicsLoaderDx11, public GraphicsContext {
public:
    ~GraphicsContextDx11() override;
    // Reads back a read-write structured buffer; -3 for a null destination or buffer.
    virtual int32_t ReadBack(void* dest, Buffer* buffer, uint32_t offset, uint32_t length) = 0;
};

}  // namespace Dx11

namespace Impl {

class DepthStencilSurfaceImpl;
class FragmentProgramImpl;
class RenderTargetImpl;
class Texture2dBufferImpl;
class VertexProgramImpl;

// The swap chain, the back buffer and the default depth-stencil surface.
class FrameBufferImpl {
public:
    FrameBufferImpl();
    virtual ~FrameBufferImpl();
    virtual void Release();

    // Builds (or, when one exists, resizes) the swap chain, the back-buffer target and the default surface.
    int32_t CreateSwapChain(GraphicsLoaderImpl* loader, uint32_t width, uint32_t height, int32_t msaaMode,
                            int32_t bufferCount);
    RenderTarget* GetBackBufferTarget() const;

    plat::window::Window* m_window = nullptr;
    std::unique_ptr<plat::gpu::SwapChain> m_swapChain;
    Texture2dBufferImpl* m_backBufferStorage = nullptr;
    RenderTargetImpl* m_backBufferTarget = nullptr;
    DepthStencilSurfaceImpl* m_defaultSurface = nullptr;

private:
    void DestroyTargets();
};

// The frame-buffer parameters of ResizeFrameBuffer.
struct FrameBufferParameters {
    int32_t msaaMode = 0;
    int32_t bufferCount = 2;
    uint8_t unused[2] = {};
};

// The loader slots come from LoaderForwarding, which also holds the embedded loader.
class GraphicsContextImpl : public LoaderForwarding<Dx11::GraphicsContextDx11>, public ResourceImpl {
public:
    GraphicsContextImpl();
    ~GraphicsContextImpl() override;
    const char* GetTypeName() const override { return "Graphics::GraphicsContext"; }

    // Creates the main window with its GL context, checks the device (ending the process with the fatal message
    // of a failed check), and sets the initial states. 0.
    int32_t InitGraphicsDevice(uint32_t width, uint32_t height);
    // 0 or the negative code of the swap-chain set-up; null parameters mean MsaaMode 0 and 2 buffers. A side larger
    // than the device's largest texture is cut to it (the back buffer is stretched to the window when shown).
    int32_t ResizeFrameBuffer(uint32_t width, uint32_t height, const FrameBufferParameters* parameters);
    bool IsFullscreen() const;
    plat::window::Window* GetWindowHandle() const;
    VertexProgram* GetVertexProgram() const;
    FrameBufferImpl& GetFrameBuffer() { return m_frameBuffer; }
    RenderStateCache& GetRenderStateCache() { return m_renderState; }

    // Work a caller holds back (the 2D layer's pending draw) is submitted before the context is used: the hook runs
    // at the start of every state change, binding, uniform map, draw, copy, read-back and flip. Null removes it.
    using PendingWorkHook = void (*)();
    static void SetPendingWorkHook(PendingWorkHook hook);
    // Binds the default uniform buffer of the stage's current program for the next draw without writing it (its
    // contents are those of its last map). False when the program has none.
    bool BindDefaultUniformBuffer(int32_t stage);
    // Unmaps the default uniform buffers mapped since the last draw (the draw unmaps them itself): for an owner
    // about to release the programs they belong to while the context stays.
    void UnmapPendingUniformBuffers();
    // Whether unit `unit` of the stage holds the texture's view and sampler now.
    bool IsTextureBound(int32_t stage, Texture* texture, uint32_t unit) const;

    // Drawing and state operations that are not slots.
    int32_t BindRenderTarget(RenderTarget* target, DepthStencilSurface* surface);
    void ClearDepthStencil(float depth, uint8_t stencil);
    // The stencil of the current surface set to `stencil` where a draw over the whole viewport would reach.
    void ClearStencilInViewport(uint8_t stencil);
    void SetDepthBias(float bias, float clamp, float slopeScaledBias);
    void SetDepthState(uint8_t enable, uint8_t write, int32_t func);
    void SetStencilState(uint8_t enable, uint8_t readMask, uint8_t writeMask, int32_t frontFunc, int32_t frontFail,
                         int32_t frontDepthFail, int32_t frontPass, int32_t backFunc, int32_t backFail,
                         int32_t backDepthFail, int32_t backPass, uint8_t reference);
    void SetBlendState(const BlendPreset* preset, FragmentProgram* program);
    int32_t CopyTexture(Texture* dest, Texture* source);
    int32_t ResolveTexture(Texture* dest, Texture* source);

    int32_t ReadBack(void* dest, Buffer* buffer, uint32_t offset, uint32_t length) override;

    // Context slots.
    void Clear(uint32_t colorRgba) override;
    DisplayInfo* GetDisplayInfo(DisplayInfo* out) override;
    bool ReservedQuery19(int32_t value) override { return value == 0; }
    int32_t ReservedQuery20(int32_t value) override { return value == 0 ? 0 : kStatusRefused; }
    RenderTarget* GetDefaultRenderTarget() override;
    DepthStencilSurface* GetDefaultDepthStencilSurface() override;
    int32_t SetRenderTarget(RenderTarget* target, DepthStencilSurface* surface) override;
    int32_t ResetRenderTarget() override;
    int32_t Flip(int32_t syncInterval) override;
    void SetDepthFunc(int32_t func) override;
    void SetDepthEnable(uint8_t on) override;
    void SetFillMode(int32_t mode) override;
    void SetCullMode(int32_t mode) override;
    int32_t SetVertexProgram(VertexProgram* program) override;
    int32_t SetFragmentProgram(FragmentProgram* program) override;
    int32_t SetVertexBuffer(VertexBuffer* buffer, uint32_t stream) override;
    int32_t Draw(int32_t primitive, IndexBuffer* indices, uint32_t count) override;
    // Draw without indices from vertex `first` of the bound streams (Draw starts at vertex 0): draws that read
    // different parts of one buffer keep the same vertex inputs.
    int32_t DrawFrom(int32_t primitive, uint32_t first, uint32_t count);
    void* SetUniformBuffer(int32_t stage, UniformBuffer* buffer, uint32_t slot) override;
    void* SetTexture(int32_t stage, Texture* texture, uint32_t unit) override;
    void* MapDefaultUniformBuffer(int32_t stage) override;
    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minDepth,
                     float maxDepth) override;
    void SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    void SetStencil(uint8_t readMask, uint8_t writeMask, int32_t frontFunc, int32_t frontFail, int32_t frontDepthFail,
                    int32_t frontPass, int32_t backFunc, int32_t backFail, int32_t backDepthFail, int32_t backPass,
                    uint8_t reference) override;
    RenderTarget* GetRenderTarget() override;
    DepthStencilSurface* GetDepthStencilSurface() override;
    void Reserved42() override {}
    void Reserved43() override {}
    int32_t saveBackBufferAsBmp(const char* path) override;

private:
    int32_t CreateMainWindow(uint32_t width, uint32_t height);
    void InitRenderStates();
    void BindTargets(RenderTargetImpl* target, DepthStencilSurfaceImpl* surface);
    UniformBuffer*& PendingDefaultBuffer(int32_t stage);
    UniformBuffer* DefaultUniformBufferOf(int32_t stage) const;
    static void SubmitPendingWork();
    int32_t DrawRange(int32_t primitive, IndexBuffer* indices, uint32_t first, uint32_t count);

    RenderTargetImpl* m_currentTarget = nullptr;
    DepthStencilSurfaceImpl* m_currentSurface = nullptr;
    VertexProgramImpl* m_vertexProgram = nullptr;
    FragmentProgramImpl* m_fragmentProgram = nullptr;
    RenderStateCache m_renderState;
    BindingCache m_bindings;
    std::unique_ptr<plat::gpu::Device> m_device;
    plat::gpu::Context* m_immediateContext = nullptr;
    FrameBufferImpl m_frameBuffer;
    UniformBuffer* m_pendingVertexUniformBuffer = nullptr;
    UniformBuffer* m_pendingFragmentUniformBuffer = nullptr;
    bool m_ownsWindow = false;
};

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics

#include "draw2d/context2d.h"

#include "app/settings/main_graphics.h"
#include "draw2d/renderer2d.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/render_state.h"

#include <cstring>

namespace draw2d {

namespace {

ContextObserver* g_observer = nullptr;

// The last context looked up and its implementation, so the cast runs only when the context changes.
gfx::GraphicsContext* g_lastContext = nullptr;
gfx::Impl::GraphicsContextImpl* g_lastImpl = nullptr;

}  // namespace

ContextObserver::~ContextObserver() = default;

void SetContextObserver(ContextObserver* observer) { g_observer = observer; }
ContextObserver* GetContextObserver() { return g_observer; }

gfx::Impl::GraphicsContextImpl* Context() {
    gfx::GraphicsContext* context = GetGraphicsContext();
    if (context != g_lastContext) {
        g_lastContext = context;
        g_lastImpl = dynamic_cast<gfx::Impl::GraphicsContextImpl*>(context);
    }
    return g_lastImpl;
}

void BindTarget(int32_t index, gfx::RenderTarget* target, gfx::DepthStencilSurface* surface) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->BindRenderTarget(target, surface);
    if (g_observer != nullptr) g_observer->OnRenderTarget(index);
}

void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetViewport(x, y, width, height, 0.0f, 1.0f);
    if (g_observer != nullptr) g_observer->OnViewport(x, y, width, height);
}

void ClearColor(uint32_t rgba) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->Clear(rgba);
    if (g_observer != nullptr) g_observer->OnClear(rgba);
}

void ClearDepthStencil(float depth, uint8_t stencil) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ClearDepthStencil(depth, stencil);
    if (g_observer != nullptr) g_observer->OnClearDepthStencil(depth, stencil);
}

void ClearStencilInViewport(uint8_t stencil) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ClearStencilInViewport(stencil);
    if (g_observer != nullptr) g_observer->OnClearStencilInViewport(stencil);
}

void SetBlend(int32_t preset, const gfx::BlendPreset& bytes) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetBlendState(&bytes, nullptr);
    if (g_observer != nullptr) g_observer->OnBlendPreset(preset, bytes);
}

void SetDepth(bool enable, bool write, int32_t compare) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetDepthState(enable, write, compare);
    if (g_observer != nullptr) g_observer->OnDepthState(enable, write, compare);
}

void SetStencil(bool enable, int32_t compare, int32_t failOp, int32_t depthFailOp, int32_t passOp,
                uint8_t reference) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) {
        context->SetStencilState(enable, 0xFF, 0xFF, compare, failOp, depthFailOp, passOp, compare, failOp,
                                 depthFailOp, passOp, reference);
    }
    if (g_observer != nullptr) g_observer->OnStencilState(enable, compare, passOp, reference);
}

void SetDepthSwitch(bool on) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetDepthEnable(on ? 1 : 0);
    if (g_observer != nullptr) g_observer->OnDepthSwitch(on);
}

void SetDepthBias(float bias, float clamp, float slope) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetDepthBias(bias, clamp, slope);
    if (g_observer != nullptr) g_observer->OnDepthBias(bias, clamp, slope);
}

void SetCullNone() {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetCullMode(0);
    if (g_observer != nullptr) g_observer->OnCullNone();
}

void BindVertexProgram(int32_t index, gfx::VertexProgram* program) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetVertexProgram(program);
    if (g_observer != nullptr) g_observer->OnVertexProgram(index);
}

void BindFragmentProgram(int32_t index, gfx::FragmentProgram* program) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetFragmentProgram(program);
    if (g_observer != nullptr) g_observer->OnFragmentProgram(index);
}

void BindTexture(gfx::Texture* texture) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetTexture(1, texture, 0);
    if (g_observer != nullptr) g_observer->OnTexture(texture);
}

void Resolve(int32_t index, gfx::Texture* destination, gfx::Texture* source) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ResolveTexture(destination, source);
    if (g_observer != nullptr) g_observer->OnResolve(index);
}

void WriteConstants(int32_t stage, std::span<const float> values) {
    if (gfx::Impl::GraphicsContextImpl* context = Context()) {
        if (void* mapped = context->MapDefaultUniformBuffer(stage); mapped != nullptr && !values.empty()) {
            std::memcpy(mapped, values.data(), values.size_bytes());
        }
    }
    if (g_observer != nullptr) g_observer->OnConstants(stage, values);
}

const gfx::DepthStencilSurface* CurrentDepthSurface() {
    gfx::Impl::GraphicsContextImpl* context = Context();
    return context != nullptr ? context->GetDepthStencilSurface() : nullptr;
}

void NoteDraw(int32_t topology, std::span<const Vertex2D> vertices, uint32_t firstVertex) {
    if (g_observer != nullptr) g_observer->OnDraw(topology, vertices, firstVertex);
}

int32_t DrawStreams(gfx::VertexBuffer* buffer, int32_t topology, uint32_t count) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context == nullptr) return 0;
    for (uint32_t stream = 0; stream < 3; ++stream) context->SetVertexBuffer(buffer, stream);
    return context->Draw(topology, nullptr, count);
}

}  // namespace draw2d

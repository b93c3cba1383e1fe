// Output targets, clears, viewport and scissor, render states, bindings, the draw, and texture copies of the
// graphics context. Immediate-context calls run under the context mutex except where noted.
#include "graphics/core/buffer.h"
#include "graphics/core/graphics_context.h"
#include "graphics/shaders/program.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/context.h"
#include "platform/gpu/texture.h"

#include <cmath>
#include <limits>

namespace sce::SampleUtil::Graphics::Impl {

namespace {

// Null for a null pointer and for an object that is not this library's uniform buffer.
plat::gpu::Buffer* GpuUniformBufferOf(UniformBuffer* buffer) {
    auto* impl = dynamic_cast<UniformBufferImpl*>(buffer);
    return impl != nullptr ? impl->m_buffer.GetGpuBuffer() : nullptr;
}

// Also null for a texture that has no storage yet, which makes the copies below skip it.
plat::gpu::Texture* GpuStorageOf(Texture* texture) {
    auto* impl = dynamic_cast<TextureImpl*>(texture);
    return impl != nullptr && impl->GetStorage() != nullptr ? impl->GetStorage()->GetGpuTexture() : nullptr;
}

// Converting NaN or an out-of-range float to an integer is undefined in C++, so those cases are
// answered first. Others lose their fraction towards zero: 1677.7 gives 1677 and -1.9 gives -1.
int32_t TruncatedBias(float scaled) {
    // The comparison is negated so that NaN, which fails every ordering test, enters this branch
    // too and becomes 0.
    if (!(scaled > static_cast<float>(std::numeric_limits<int32_t>::min()))) {
        return std::isnan(scaled) ? 0 : std::numeric_limits<int32_t>::min();
    }
    // The limit is 2 to the power 31, the first float above the int32_t range; the largest int32_t
    // has no exact float.
    if (scaled >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}

// One hook serves all contexts of the process, not one for each.
GraphicsContextImpl::PendingWorkHook g_pendingWorkHook = nullptr;

}  // namespace

void GraphicsContextImpl::SetPendingWorkHook(PendingWorkHook hook) { g_pendingWorkHook = hook; }

// The setters, clears, draws and copies below call this before their own work, so the hook still
// meets the state as it was before the change.
void GraphicsContextImpl::SubmitPendingWork() {
    if (g_pendingWorkHook != nullptr) g_pendingWorkHook();
}

// ---- output targets ---------------------------------------------------------------------------------------------

void GraphicsContextImpl::BindTargets(RenderTargetImpl* target, DepthStencilSurfaceImpl* surface) {
    // Takes no lock itself; SetRenderTarget and ResetRenderTarget hold the mutex around the call.
    // A null target or surface passes a null view for that part.
    if (m_immediateContext == nullptr) return;
    m_immediateContext->SetRenderTargets(target != nullptr ? target->GetTargetView() : nullptr,
                                         surface != nullptr ? surface->GetDepthView() : nullptr);
}

int32_t GraphicsContextImpl::SetRenderTarget(RenderTarget* target, DepthStencilSurface* surface) {
    SubmitPendingWork();
    auto* targetImpl = dynamic_cast<RenderTargetImpl*>(target);
    auto* surfaceImpl = dynamic_cast<DepthStencilSurfaceImpl*>(surface);
    // Both parts are required here. If either is null or of a foreign type, the bound targets, the
    // viewport and the scissor stay as they were; BindRenderTarget is the one that accepts a
    // missing part.
    if (targetImpl == nullptr || surfaceImpl == nullptr) return kStatusNullArgument;
    {
        const std::lock_guard lock(loader_.GetMutex());
        BindTargets(targetImpl, surfaceImpl);
    }
    const uint32_t width = targetImpl->GetTexture()->GetWidth();
    const uint32_t height = targetImpl->GetTexture()->GetHeight();
    // Viewport and scissor are reset to the whole target, so a smaller area must be set after this
    // call, not before. Both calls lock the mutex themselves.
    SetViewport(0, 0, width, height, 0.0f, 1.0f);
    SetScissor(0, 0, width, height);
    // The clears work on these two pointers and not on what the context has bound, so they must
    // follow each change of target.
    m_currentTarget = targetImpl;
    m_currentSurface = surfaceImpl;
    return 0;
}

int32_t GraphicsContextImpl::ResetRenderTarget() {
    SubmitPendingWork();
    {
        const std::lock_guard lock(loader_.GetMutex());
        BindTargets(nullptr, nullptr);
    }
    // With no current target or surface the clears do nothing. Viewport and scissor keep their
    // last values.
    m_currentTarget = nullptr;
    m_currentSurface = nullptr;
    return 0;
}

int32_t GraphicsContextImpl::BindRenderTarget(RenderTarget* target, DepthStencilSurface* surface) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return 0;
    // Unit 0 of both stages is emptied before the new target is bound, so a texture last sampled
    // there is not read while it is drawn into. Other units keep their textures.
    for (plat::gpu::Stage stage : {plat::gpu::Stage::Vertex, plat::gpu::Stage::Fragment}) {
        const std::lock_guard lock(loader_.GetMutex());
        m_immediateContext->SetShaderResource(stage, 0, nullptr);
        m_immediateContext->SetSampler(stage, 0, nullptr);
    }
    // Either part may be null here, for example for a pass that writes depth only.
    m_currentTarget = dynamic_cast<RenderTargetImpl*>(target);
    m_currentSurface = dynamic_cast<DepthStencilSurfaceImpl*>(surface);
    BindTargets(m_currentTarget, m_currentSurface);
    // Only the viewport follows the target; the scissor keeps its rectangle, unlike in
    // SetRenderTarget. Without a colour target the viewport stays unchanged too.
    if (m_currentTarget != nullptr) {
        SetViewport(0, 0, m_currentTarget->GetTexture()->GetWidth(), m_currentTarget->GetTexture()->GetHeight(), 0.0f,
                    1.0f);
    }
    return 0;
}

// ---- clears -----------------------------------------------------------------------------------------------------

void GraphicsContextImpl::Clear(uint32_t colorRgba) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return;
    // About 1/255, which maps a byte to 0..1. Red is the highest byte: 0xFF8000FF gives red 1,
    // green 0.502, blue 0 and alpha 1.
    constexpr float kScale = 0.003921569f;
    const float rgba[4] = {static_cast<float>((colorRgba >> 24) & 0xFF) * kScale,
                           static_cast<float>((colorRgba >> 16) & 0xFF) * kScale,
                           static_cast<float>((colorRgba >> 8) & 0xFF) * kScale,
                           static_cast<float>(colorRgba & 0xFF) * kScale};
    const std::lock_guard lock(loader_.GetMutex());
    // Target and surface are checked separately, so either one is cleared when the other is
    // missing. Depth is cleared to 1 and stencil to 0.
    if (m_currentTarget != nullptr && m_currentTarget->GetTargetView() != nullptr) {
        m_immediateContext->ClearRenderTarget(*m_currentTarget->GetTargetView(), rgba);
    }
    if (m_currentSurface != nullptr && m_currentSurface->GetDepthView() != nullptr) {
        m_immediateContext->ClearDepthStencil(*m_currentSurface->GetDepthView(), 1.0f, 0);
    }
}

void GraphicsContextImpl::ClearDepthStencil(float depth, uint8_t stencil) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return;
    const std::lock_guard lock(loader_.GetMutex());
    // Without a current surface the call has no effect; the colour target is left alone in either
    // case.
    if (m_currentSurface != nullptr && m_currentSurface->GetDepthView() != nullptr) {
        m_immediateContext->ClearDepthStencil(*m_currentSurface->GetDepthView(), depth, stencil);
    }
}

void GraphicsContextImpl::ClearStencilInViewport(uint8_t stencil) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return;
    const std::lock_guard lock(loader_.GetMutex());
    if (m_currentSurface != nullptr && m_currentSurface->GetDepthView() != nullptr) {
        m_immediateContext->ClearStencilInViewport(*m_currentSurface->GetDepthView(), stencil);
    }
}

// ---- viewport, scissor, rasterizer ------------------------------------------------------------------------------

void GraphicsContextImpl::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minDepth,
                                      float maxDepth) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return;
    const std::lock_guard lock(loader_.GetMutex());
    m_immediateContext->SetViewport({static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                     static_cast<float>(height), minDepth, maxDepth});
}

void GraphicsContextImpl::SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    SubmitPendingWork();
    if (m_immediateContext == nullptr) return;
    // Once on, the scissor test stays on for every later rasterizer state.
    m_renderState.m_rasterizerDesc.scissorEnable = true;
    // The rasterizer state is applied before the lock below is taken, and the rectangle is set
    // afterwards.
    m_renderState.ApplyRasterizer(false);
    const std::lock_guard lock(loader_.GetMutex());
    // The context takes edges, not a size: x 10 with width 100 gives left 10 and right 110.
    m_immediateContext->SetScissorRect({static_cast<int32_t>(x), static_cast<int32_t>(y),
                                        static_cast<int32_t>(x + width), static_cast<int32_t>(y + height)});
}

void GraphicsContextImpl::SetFillMode(int32_t mode) {
    SubmitPendingWork();
    // Mode 0 becomes enum value 2 and mode 1 becomes 3. Bits above the low byte are dropped, so
    // 256 acts like 0.
    m_renderState.m_rasterizerDesc.fillMode = static_cast<plat::gpu::FillMode>((mode & 0xFF) + 2);
    m_renderState.ApplyRasterizer(true);
}

void GraphicsContextImpl::SetCullMode(int32_t /*mode*/) {
    SubmitPendingWork();
    // Triangles are never culled, whatever is asked.
    m_renderState.m_rasterizerDesc.cullMode = plat::gpu::CullMode::None;
    m_renderState.ApplyRasterizer(true);
}

void GraphicsContextImpl::SetDepthBias(float bias, float clamp, float slopeScaledBias) {
    SubmitPendingWork();
    plat::gpu::RasterizerDesc& desc = m_renderState.m_rasterizerDesc;
    // The bias is scaled by 2 to the power 24 into whole steps: 0.0001 gives about 1677.7, which
    // is stored as 1677.
    const float scaled = bias * 16777216.0f;
    // A bias that is not a whole number of steps never equals its truncated value, so the value asked for last
    // is compared too: repeating a request never rebuilds the state.
    const bool sameBias =
        static_cast<float>(desc.depthBias) == scaled || m_renderState.m_requestedDepthBias == scaled;
    // All three values must match to skip the rebuild; a changed clamp or slope alone still goes
    // through.
    if (sameBias && clamp == desc.depthBiasClamp && slopeScaledBias == desc.slopeScaledDepthBias) return;
    // Kept with its fraction, because the stored integer 1677 would not equal a repeated request
    // of 1677.7.
    m_renderState.m_requestedDepthBias = scaled;
    desc.depthBias = TruncatedBias(scaled);
    desc.depthBiasClamp = clamp;
    desc.slopeScaledDepthBias = slopeScaledBias;
    m_renderState.ApplyRasterizer(true);
}

// ---- depth and stencil ------------------------------------------------------------------------------------------

void GraphicsContextImpl::SetDepthFunc(int32_t func) {
    SubmitPendingWork();
    plat::gpu::DepthStencilDesc& desc = m_renderState.m_depthStencilDesc;
    desc.depthFunc = DepthCompareFromCode(func);
    // The write mask is set again from DepthWriteEnabled, so a mask chosen earlier by
    // SetDepthEnable or SetDepthState does not survive this call.
    desc.depthWriteMask = DepthWriteEnabled != 0 ? plat::gpu::DepthWriteMask::All : plat::gpu::DepthWriteMask::Zero;
    m_renderState.ApplyDepthStencil();
}

void GraphicsContextImpl::SetDepthEnable(uint8_t on) {
    SubmitPendingWork();
    plat::gpu::DepthStencilDesc& desc = m_renderState.m_depthStencilDesc;
    desc.depthEnable = on != 0;
    // Test and writes are switched together, while the compare function is kept. For a depth test
    // without writes use SetDepthState.
    desc.depthWriteMask = on != 0 ? plat::gpu::DepthWriteMask::All : plat::gpu::DepthWriteMask::Zero;
    m_renderState.ApplyDepthStencil();
}

void GraphicsContextImpl::SetDepthState(uint8_t enable, uint8_t write, int32_t func) {
    SubmitPendingWork();
    plat::gpu::DepthStencilDesc& desc = m_renderState.m_depthStencilDesc;
    // Test, writes and compare function are independent here, so enable 1 with write 0 tests
    // against depth and leaves it unchanged.
    desc.depthEnable = enable != 0;
    desc.depthWriteMask = write != 0 ? plat::gpu::DepthWriteMask::All : plat::gpu::DepthWriteMask::Zero;
    desc.depthFunc = DepthCompareFromCode(func);
    m_renderState.ApplyDepthStencil();
}

void GraphicsContextImpl::SetStencil(uint8_t readMask, uint8_t writeMask, int32_t frontFunc, int32_t frontFail,
                                     int32_t frontDepthFail, int32_t frontPass, int32_t backFunc, int32_t backFail,
                                     int32_t backDepthFail, int32_t backPass, uint8_t reference) {
    // This form switches the stencil test on; turning it off takes SetStencilState with enable 0.
    SetStencilState(1, readMask, writeMask, frontFunc, frontFail, frontDepthFail, frontPass, backFunc, backFail,
                    backDepthFail, backPass, reference);
}

void GraphicsContextImpl::SetStencilState(uint8_t enable, uint8_t readMask, uint8_t writeMask, int32_t frontFunc,
                                          int32_t frontFail, int32_t frontDepthFail, int32_t frontPass,
                                          int32_t backFunc, int32_t backFail, int32_t backDepthFail, int32_t backPass,
                                          uint8_t reference) {
    SubmitPendingWork();
    plat::gpu::DepthStencilDesc& desc = m_renderState.m_depthStencilDesc;
    desc.stencilEnable = enable != 0;
    desc.stencilReadMask = readMask;
    desc.stencilWriteMask = writeMask;
    // The parameters give the compare function first, but the face description takes it last,
    // after the fail, depth-fail and pass operations.
    desc.frontFace = {StencilOpFromCode(frontFail), StencilOpFromCode(frontDepthFail), StencilOpFromCode(frontPass),
                      StencilCompareFromCode(frontFunc)};
    desc.backFace = {StencilOpFromCode(backFail), StencilOpFromCode(backDepthFail), StencilOpFromCode(backPass),
                     StencilCompareFromCode(backFunc)};
    // The reference value is stored beside the description, not in it, and must be set before the
    // state is applied.
    m_renderState.m_stencilRef = reference;
    m_renderState.ApplyDepthStencil();
}

// ---- blend ------------------------------------------------------------------------------------------------------

void GraphicsContextImpl::SetBlendState(const BlendPreset* preset, FragmentProgram* program) {
    SubmitPendingWork();
    // The program serves only as a condition: with none given and none current, the preset is not
    // applied.
    if (program == nullptr) program = m_fragmentProgram;
    if (program == nullptr || preset == nullptr || m_immediateContext == nullptr) return;
    // This lasts until a draw whose fragment program has a blend state of its own, which then
    // replaces it.
    m_immediateContext->SetBlendState(MakeBlendDesc(*preset));
}

// ---- bindings ---------------------------------------------------------------------------------------------------

int32_t GraphicsContextImpl::SetVertexProgram(VertexProgram* program) {
    SubmitPendingWork();
    // The program is only remembered here and reaches the context in DrawRange, so it must live
    // until the draw. Null, or an object of a foreign type, clears it.
    m_vertexProgram = dynamic_cast<VertexProgramImpl*>(program);
    return 0;
}

int32_t GraphicsContextImpl::SetFragmentProgram(FragmentProgram* program) {
    SubmitPendingWork();
    // As with the vertex program, binding waits for DrawRange, and null makes the draw run with no
    // fragment shader.
    m_fragmentProgram = dynamic_cast<FragmentProgramImpl*>(program);
    return 0;
}

int32_t GraphicsContextImpl::SetVertexBuffer(VertexBuffer* buffer, uint32_t stream) {
    SubmitPendingWork();
    // The streams are numbered 0 to 31; a higher number is refused before the array is touched.
    if (stream > 31) return kStatusRefused;
    auto* impl = dynamic_cast<VertexBufferImpl*>(buffer);
    // The GPU buffer is looked up now, not at the draw. A buffer whose storage is created again
    // must therefore be set again.
    m_bindings.m_vertexBuffers[stream] = impl != nullptr ? impl->m_buffer.GetGpuBuffer() : nullptr;
    return 0;
}

void* GraphicsContextImpl::SetUniformBuffer(int32_t stage, UniformBuffer* buffer, uint32_t slot) {
    SubmitPendingWork();
    // The result is null on success as well as for a slot out of range, so it tells the caller
    // nothing.
    if (slot >= m_bindings.m_vertexUniformBuffers.size()) return nullptr;
    // Unlike a vertex buffer, the library object is stored and its GPU buffer looked up at the
    // draw. Stage 0 is vertex, and any other value counts as fragment.
    UniformBuffer* checked = dynamic_cast<UniformBufferImpl*>(buffer);
    (stage == 0 ? m_bindings.m_vertexUniformBuffers : m_bindings.m_fragmentUniformBuffers)[slot] = checked;
    return nullptr;
}

void* GraphicsContextImpl::SetTexture(int32_t stage, Texture* texture, uint32_t unit) {
    SubmitPendingWork();
    auto* impl = dynamic_cast<TextureImpl*>(texture);
    // A null texture returns here without unbinding, so the unit keeps what it had. Stages other
    // than 0 and 1 are ignored.
    if (impl == nullptr || m_immediateContext == nullptr || (stage != 0 && stage != 1)) return nullptr;
    const std::lock_guard lock(loader_.GetMutex());
    const plat::gpu::Stage gpuStage = stage == 0 ? plat::gpu::Stage::Vertex : plat::gpu::Stage::Fragment;
    // Textures go to the context at once and outlast a draw. View and sampler are set separately:
    // a texture without a sampler leaves the unit's earlier sampler in place.
    if (impl->GetView() != nullptr) m_immediateContext->SetShaderResource(gpuStage, unit, impl->GetView());
    if (impl->GetSampler() != nullptr) m_immediateContext->SetSampler(gpuStage, unit, impl->GetSampler());
    return nullptr;
}

// Returns a reference, so that MapDefaultUniformBuffer can record the mapped buffer and
// UnmapPendingUniformBuffers can clear it.
UniformBuffer*& GraphicsContextImpl::PendingDefaultBuffer(int32_t stage) {
    return stage == 0 ? m_pendingVertexUniformBuffer : m_pendingFragmentUniformBuffer;
}

void GraphicsContextImpl::UnmapPendingUniformBuffers() {
    for (int32_t stage : {0, 1}) {
        // Clearing the pointer after the unmap keeps the next draw from unmapping the same buffer
        // again. If the map had failed, the buffer holds no lock and its Unmap does nothing.
        if (UniformBuffer*& pending = PendingDefaultBuffer(stage); pending != nullptr) {
            pending->Unmap();
            pending = nullptr;
        }
    }
}

// Null when the stage has no program, or its program has no default buffer; both callers below
// depend on that.
UniformBuffer* GraphicsContextImpl::DefaultUniformBufferOf(int32_t stage) const {
    Program* program = nullptr;
    if (stage == 0) {
        program = m_vertexProgram != nullptr ? m_vertexProgram->m_program : nullptr;
    } else {
        program = m_fragmentProgram != nullptr ? m_fragmentProgram->m_program : nullptr;
    }
    auto* programImpl = dynamic_cast<ProgramImpl*>(program);
    return programImpl != nullptr ? programImpl->m_defaultUniformBuffer : nullptr;
}

bool GraphicsContextImpl::BindDefaultUniformBuffer(int32_t stage) {
    SubmitPendingWork();
    UniformBuffer* buffer = DefaultUniformBufferOf(stage);
    // Slot 0 belongs to the default buffer, so this replaces whatever SetUniformBuffer put there.
    if (buffer == nullptr) return false;
    (stage == 0 ? m_bindings.m_vertexUniformBuffers : m_bindings.m_fragmentUniformBuffers)[0] = buffer;
    return true;
}

// The program must be set first, since it owns the buffer. The map holds the context mutex until
// DrawRange unmaps, so the usual order is program, map, write, then draw on the same thread.
void* GraphicsContextImpl::MapDefaultUniformBuffer(int32_t stage) {
    if (!BindDefaultUniformBuffer(stage)) return nullptr;
    UniformBuffer* buffer = DefaultUniformBufferOf(stage);
    // The buffer itself is remembered, so the draw unmaps the right one even if another program is
    // set in between.
    PendingDefaultBuffer(stage) = buffer;
    return buffer->Map();
}

bool GraphicsContextImpl::IsTextureBound(int32_t stage, Texture* texture, uint32_t unit) const {
    auto* impl = dynamic_cast<TextureImpl*>(texture);
    if (impl == nullptr || m_immediateContext == nullptr || (stage != 0 && stage != 1)) return false;
    const plat::gpu::Stage gpuStage = stage == 0 ? plat::gpu::Stage::Vertex : plat::gpu::Stage::Fragment;
    // View and sampler must both match. A texture without a sampler counts as bound only when the
    // unit has none either.
    return m_immediateContext->ShaderResource(gpuStage, unit) == impl->GetView() &&
           m_immediateContext->BoundSampler(gpuStage, unit) == impl->GetSampler();
}

// ---- the draw ---------------------------------------------------------------------------------------------------

int32_t GraphicsContextImpl::Draw(int32_t primitive, IndexBuffer* indices, uint32_t count) {
    // Indexed or not, this form starts at element 0; a null index buffer draws the vertices in
    // order.
    return DrawRange(primitive, indices, 0, count);
}

int32_t GraphicsContextImpl::DrawFrom(int32_t primitive, uint32_t first, uint32_t count) {
    // No index buffer is passed, so `first` is a vertex number.
    return DrawRange(primitive, nullptr, first, count);
}

int32_t GraphicsContextImpl::DrawRange(int32_t primitive, IndexBuffer* indices, uint32_t first, uint32_t count) {
    SubmitPendingWork();
    // A missing context is not reported as an error: the result is 0, as after a real draw.
    if (m_immediateContext == nullptr) return 0;
    plat::gpu::Context& context = *m_immediateContext;
    VertexProgramImpl* vertexProgram = m_vertexProgram;
    FragmentProgramImpl* fragmentProgram = m_fragmentProgram;
    // Held for the whole draw. The inner blocks lock the same mutex again, so it must be one that
    // its owner can lock repeatedly.
    const std::lock_guard lock(loader_.GetMutex());

    if (vertexProgram != nullptr) {
        context.SetInputLayout(vertexProgram->m_inputLayout.get());
        // Stream count, strides and offsets come from the vertex program. This is why the vertex
        // buffers are bound only now, and why program and buffers may be set in either order.
        m_bindings.BindVertexBuffers(vertexProgram->m_streamCount, vertexProgram->m_strides, vertexProgram->m_offsets);
        context.SetVertexShader(vertexProgram->m_vertexShader.get());
    } else {
        context.SetVertexShader(nullptr);
    }

    // The mapped default uniform buffers are written: unmapping them also gives back the holds their maps took.
    UnmapPendingUniformBuffers();
    {
        const std::lock_guard bindLock(loader_.GetMutex());
        // Empty slots are skipped: the loop after the draw has already unbound whatever the
        // previous draw used.
        for (uint32_t slot = 0; slot < 14; ++slot) {
            if (UniformBuffer* buffer = m_bindings.m_vertexUniformBuffers[slot]) {
                context.SetUniformBuffer(plat::gpu::Stage::Vertex, slot, GpuUniformBufferOf(buffer));
            }
            if (UniformBuffer* buffer = m_bindings.m_fragmentUniformBuffers[slot]) {
                context.SetUniformBuffer(plat::gpu::Stage::Fragment, slot, GpuUniformBufferOf(buffer));
            }
        }
    }

    if (fragmentProgram != nullptr) {
        context.SetFragmentShader(fragmentProgram->m_pixelShader.get());
        // The program's own blend state wins over an earlier SetBlendState; without one, the blend
        // state already on the context stays.
        if (fragmentProgram->m_blendState) context.SetBlendState(*fragmentProgram->m_blendState);
    } else {
        context.SetFragmentShader(nullptr);
    }
    context.SetTopology(TopologyFromCode(primitive));

    // A null or foreign index buffer fails the cast and leads to the plain draw below.
    if (auto* indexBuffer = dynamic_cast<IndexBufferImpl*>(indices)) {
        // Indices are 16 bits wide, so they reach vertices 0 to 65535.
        context.SetIndexBuffer(indexBuffer->m_buffer.GetGpuBuffer(), plat::gpu::Format::R16_UINT, 0);
        // `count` is the number of indices, read from the start of the buffer; `first` applies
        // only to the draw without indices.
        context.DrawIndexed(count, 0, 0);
    } else {
        context.Draw(count, first);
    }

    // Uniform buffers hold for one draw only.
    {
        const std::lock_guard unbindLock(loader_.GetMutex());
        for (uint32_t slot = 0; slot < 14; ++slot) {
            if (m_bindings.m_vertexUniformBuffers[slot] != nullptr) {
                // The record is cleared along with the context slot; otherwise the next draw would
                // bind the old buffer again. Callers must set or map their uniform buffers before
                // every draw.
                m_bindings.m_vertexUniformBuffers[slot] = nullptr;
                context.SetUniformBuffer(plat::gpu::Stage::Vertex, slot, nullptr);
            }
            if (m_bindings.m_fragmentUniformBuffers[slot] != nullptr) {
                m_bindings.m_fragmentUniformBuffers[slot] = nullptr;
                context.SetUniformBuffer(plat::gpu::Stage::Fragment, slot, nullptr);
            }
        }
    }
    return 0;
}

// ---- copies -----------------------------------------------------------------------------------------------------

int32_t GraphicsContextImpl::CopyTexture(Texture* dest, Texture* source) {
    SubmitPendingWork();
    plat::gpu::Texture* to = GpuStorageOf(dest);
    plat::gpu::Texture* from = GpuStorageOf(source);
    // The copy is skipped when either texture has no storage, and the result is 0 all the same.
    if (to != nullptr && from != nullptr && m_immediateContext != nullptr) m_immediateContext->CopyResource(*to, *from);
    return 0;
}

int32_t GraphicsContextImpl::ResolveTexture(Texture* dest, Texture* source) {
    SubmitPendingWork();
    plat::gpu::Texture* to = GpuStorageOf(dest);
    plat::gpu::Texture* from = GpuStorageOf(source);
    // Same conditions as CopyTexture, but the context resolves the source into the destination
    // instead of copying it.
    if (to != nullptr && from != nullptr && m_immediateContext != nullptr) {
        m_immediateContext->ResolveSubresource(*to, *from);
    }
    return 0;
}

}  // namespace sce::SampleUtil::Graphics::Impl

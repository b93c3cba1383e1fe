/*
 * Passes the 2D layer's states, bindings, constants and draws to the graphics context, leaving out
 * calls that repeat what g_given records and joining list draws that follow on in g_pending. The
 * context's pending-work hook, installed by DrawStreams, leads to OnContextUse, which submits the
 * held draw before the states it was made under change. The Forwarding counter marks the layer's
 * own calls; a use of the context from elsewhere also clears the record. The observer hears of
 * state calls even when they are left out.
 */
#include "draw2d/context2d.h"

#include "app/settings/main_graphics.h"
#include "draw2d/renderer2d.h"
#include "graphics/core/buffer.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/render_state.h"
#include "graphics/shaders/program.h"
#include "draw2d/shader_set.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace draw2d {

namespace {

ContextObserver* g_observer = nullptr;

// The last context looked up and its implementation, so the cast runs only when the context changes.
gfx::GraphicsContext* g_lastContext = nullptr;
gfx::Impl::GraphicsContextImpl* g_lastImpl = nullptr;

// The draw held back for the next one to join.
struct PendingDraw {
    gfx::Impl::GraphicsContextImpl* context = nullptr;
    gfx::VertexBuffer* buffer = nullptr;
    gfx::Impl::VertexProgramImpl* program = nullptr;
    int32_t topology = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};
PendingDraw g_pending;

// The constants last written for one stage, with the program they were written for, since each
// program has default buffers of its own. The size counts floats, not bytes.
struct ConstantBlock {
    bool known = false;
    const void* program = nullptr;
    uint32_t size = 0;
    std::array<float, kShaderConstantCapacity> values{};
};

// What the layer last gave the context, for the calls that would change nothing. Forgotten whenever the context
// is used from elsewhere.
struct Given {
    bool vertexProgramKnown = false;
    bool fragmentProgramKnown = false;
    gfx::VertexProgram* vertexProgram = nullptr;
    gfx::FragmentProgram* fragmentProgram = nullptr;
    bool blendKnown = false;
    int32_t blendPreset = 0;
    gfx::BlendPreset blendBytes{};
    // The last depth call: SetDepth (kind 1) or SetDepthSwitch (kind 2) and its arguments.
    std::array<int32_t, 4> depth{};
    // Needs no known flag: the layer gives no other cull mode, so false simply means not given
    // yet.
    bool cullNone = false;
    bool depthBiasKnown = false;
    std::array<float, 3> depthBias{};
    bool stencilKnown = false;
    std::array<int32_t, 6> stencil{};
    std::array<ConstantBlock, 2> constants{};
};
Given g_given;
SubmitCounts g_counts;

// Set while the layer itself forwards a call, so that the context's pending-work hook can tell its own calls from
// those of other code.
int32_t g_forwarding = 0;

// A counter rather than a flag, because scopes nest: a forwarded call can reach FlushDraws through
// the hook, which opens a scope of its own, and the end of that one must not end the outer.
// Copying is barred, as a copy would count down without having counted up.
struct Forwarding {
    Forwarding() { ++g_forwarding; }
    ~Forwarding() { --g_forwarding; }
    Forwarding(const Forwarding&) = delete;
    Forwarding& operator=(const Forwarding&) = delete;
};

// The flush has to come first: FlushDraws reads the record to bind the held draw's constants. The
// context calls it makes come back here, but find nothing held.
void OnContextUse() {
    FlushDraws();
    if (g_forwarding == 0) g_given = Given{};
}

// Lists are made of separate primitives, so two runs in a row draw the same as one. Joining two
// strips would add triangles across the seam.
bool IsList(int32_t topology) {
    return topology == kTopologyPoints || topology == kTopologyLines || topology == kTopologyTriangles;
}

}  // namespace

ContextObserver::~ContextObserver() = default;

void SetContextObserver(ContextObserver* observer) { g_observer = observer; }
ContextObserver* GetContextObserver() { return g_observer; }

// Null when there is no context or it is of another class; the setters then forward nothing but
// still tell the observer. A draw held for the former context is not touched here; FlushDraws
// drops it.
gfx::Impl::GraphicsContextImpl* Context() {
    gfx::GraphicsContext* context = GetGraphicsContext();
    if (context != g_lastContext) {
        g_lastContext = context;
        g_lastImpl = dynamic_cast<gfx::Impl::GraphicsContextImpl*>(context);
        // Another context has states of its own.
        g_given = Given{};
    }
    return g_lastImpl;
}

void BindTarget(int32_t index, gfx::RenderTarget* target, gfx::DepthStencilSurface* surface) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->BindRenderTarget(target, surface);
    if (g_observer != nullptr) g_observer->OnRenderTarget(index);
}

void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->SetViewport(x, y, width, height, 0.0f, 1.0f);
    if (g_observer != nullptr) g_observer->OnViewport(x, y, width, height);
}

void ClearColor(uint32_t rgba) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->Clear(rgba);
    if (g_observer != nullptr) g_observer->OnClear(rgba);
}

void ClearDepthStencil(float depth, uint8_t stencil) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ClearDepthStencil(depth, stencil);
    if (g_observer != nullptr) g_observer->OnClearDepthStencil(depth, stencil);
}

void ClearStencilInViewport(uint8_t stencil) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ClearStencilInViewport(stencil);
    if (g_observer != nullptr) g_observer->OnClearStencilInViewport(stencil);
}

void SetBlend(int32_t preset, const gfx::BlendPreset& bytes) {
    const bool same = g_given.blendKnown && g_given.blendPreset == preset &&
                      std::memcmp(&g_given.blendBytes, &bytes, sizeof bytes) == 0;
    if (gfx::Impl::GraphicsContextImpl* context = Context(); context != nullptr && !same) {
        const Forwarding forwarding;
        // The record is written after the call, since the call may first submit the held draw, and
        // FlushDraws can mark the blend as unknown.
        context->SetBlendState(&bytes, nullptr);
        // Without a fragment program the context keeps its blend state.
        g_given.blendKnown = g_given.fragmentProgramKnown && g_given.fragmentProgram != nullptr;
        g_given.blendPreset = preset;
        g_given.blendBytes = bytes;
    }
    if (g_observer != nullptr) g_observer->OnBlendPreset(preset, bytes);
}

void SetDepth(bool enable, bool write, int32_t compare) {
    // The leading 1 is the kind of call. The record starts with kind 0, which matches neither this
    // nor SetDepthSwitch, so the first call of either is forwarded.
    const std::array<int32_t, 4> call = {1, enable ? 1 : 0, write ? 1 : 0, compare};
    if (gfx::Impl::GraphicsContextImpl* context = Context(); context != nullptr && g_given.depth != call) {
        const Forwarding forwarding;
        context->SetDepthState(enable, write, compare);
        g_given.depth = call;
    }
    if (g_observer != nullptr) g_observer->OnDepthState(enable, write, compare);
}

void SetStencil(bool enable, int32_t compare, int32_t failOp, int32_t depthFailOp, int32_t passOp,
                uint8_t reference) {
    const std::array<int32_t, 6> call = {enable ? 1 : 0, compare, failOp, depthFailOp, passOp, reference};
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && (!g_given.stencilKnown || g_given.stencil != call)) {
        const Forwarding forwarding;
        context->SetStencilState(enable, 0xFF, 0xFF, compare, failOp, depthFailOp, passOp, compare, failOp,
                                 depthFailOp, passOp, reference);
        g_given.stencilKnown = true;
        g_given.stencil = call;
    }
    if (g_observer != nullptr) g_observer->OnStencilState(enable, compare, passOp, reference);
}

void SetDepthSwitch(bool on) {
    // Both depth calls share one record holding just the last of them. SetDepth,
    // SetDepthSwitch(true) and the same SetDepth again are therefore all three forwarded, as each
    // replaces the other's record.
    const std::array<int32_t, 4> call = {2, on ? 1 : 0, 0, 0};
    if (gfx::Impl::GraphicsContextImpl* context = Context(); context != nullptr && g_given.depth != call) {
        const Forwarding forwarding;
        context->SetDepthEnable(on ? 1 : 0);
        g_given.depth = call;
    }
    if (g_observer != nullptr) g_observer->OnDepthSwitch(on);
}

void SetDepthBias(float bias, float clamp, float slope) {
    const std::array<float, 3> call = {bias, clamp, slope};
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && (!g_given.depthBiasKnown || g_given.depthBias != call)) {
        const Forwarding forwarding;
        context->SetDepthBias(bias, clamp, slope);
        g_given.depthBiasKnown = true;
        g_given.depthBias = call;
    }
    if (g_observer != nullptr) g_observer->OnDepthBias(bias, clamp, slope);
}

void SetCullNone() {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && !g_given.cullNone) {
        const Forwarding forwarding;
        context->SetCullMode(0);
        g_given.cullNone = true;
    }
    if (g_observer != nullptr) g_observer->OnCullNone();
}

// The constant record is left as it is, because it names its program. Binding A, writing its
// constants, then binding B and A again leaves A's constants usable: the block still names A,
// unless constants were written while B was bound.
void BindVertexProgram(int32_t index, gfx::VertexProgram* program) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && (!g_given.vertexProgramKnown || g_given.vertexProgram != program)) {
        const Forwarding forwarding;
        context->SetVertexProgram(program);
        ++g_counts.programBinds;
        g_given.vertexProgramKnown = true;
        g_given.vertexProgram = program;
    }
    if (g_observer != nullptr) g_observer->OnVertexProgram(index);
}

void BindFragmentProgram(int32_t index, gfx::FragmentProgram* program) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && (!g_given.fragmentProgramKnown || g_given.fragmentProgram != program)) {
        const Forwarding forwarding;
        context->SetFragmentProgram(program);
        ++g_counts.programBinds;
        g_given.fragmentProgramKnown = true;
        g_given.fragmentProgram = program;
        // A program with a blend state of its own sets it at every draw.
        auto* impl = dynamic_cast<gfx::Impl::FragmentProgramImpl*>(program);
        if (impl != nullptr && impl->m_blendState) g_given.blendKnown = false;
    }
    if (g_observer != nullptr) g_observer->OnFragmentProgram(index);
}

void BindTexture(gfx::Texture* texture) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    // The context itself is asked what is bound, so this needs no record in g_given and has
    // nothing to forget.
    if (context != nullptr && !context->IsTextureBound(1, texture, 0)) {
        const Forwarding forwarding;
        context->SetTexture(1, texture, 0);
        ++g_counts.textureBinds;
    }
    if (g_observer != nullptr) g_observer->OnTexture(texture);
}

void Resolve(int32_t index, gfx::Texture* destination, gfx::Texture* source) {
    const Forwarding forwarding;
    if (gfx::Impl::GraphicsContextImpl* context = Context()) context->ResolveTexture(destination, source);
    if (g_observer != nullptr) g_observer->OnResolve(index);
}

void WriteConstants(int32_t stage, std::span<const float> values) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context != nullptr && (stage == 0 || stage == 1)) {
        ConstantBlock& block = g_given.constants[static_cast<std::size_t>(stage)];
        const void* program = stage == 0 ? static_cast<const void*>(g_given.vertexProgram)
                                         : static_cast<const void*>(g_given.fragmentProgram);
        const bool programKnown = stage == 0 ? g_given.vertexProgramKnown : g_given.fragmentProgramKnown;
        // Floats beyond the capacity are cut off. The span itself is replaced, so the observer is
        // told of the cut values too.
        values = values.first(std::min(values.size(), block.values.size()));
        // Equal values are not enough: the block must belong to the program bound now. After other
        // code has used the context the program is unknown, and the constants are written again.
        const bool same = block.known && programKnown && block.program == program && block.size == values.size() &&
                          std::equal(values.begin(), values.end(), block.values.begin());
        if (!same) {
            const Forwarding forwarding;
            if (void* mapped = context->MapDefaultUniformBuffer(stage); mapped != nullptr && !values.empty()) {
                std::memcpy(mapped, values.data(), values.size_bytes());
                ++g_counts.constantUploads;
                block.known = programKnown;
                block.program = program;
                block.size = static_cast<uint32_t>(values.size());
                std::copy(values.begin(), values.end(), block.values.begin());
            } else {
                // Without a copy, after a failed mapping or for an empty span, the block no longer
                // vouches for the buffer's contents.
                block.known = false;
            }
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

// The draw may still be held on return, so its vertices, buffer and program must last until it is
// submitted. Returns 0 on every path.
int32_t DrawStreams(gfx::VertexBuffer* buffer, gfx::Impl::VertexProgramImpl* program, int32_t topology,
                    uint32_t firstVertex, uint32_t count) {
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context == nullptr || program == nullptr || count == 0) return 0;
    gfx::Impl::GraphicsContextImpl::SetPendingWorkHook(&OnContextUse);
    const PendingDraw& held = g_pending;
    // No states need comparing, since changing one would have submitted the held draw already.
    // With 6 vertices held from 100, a draw of 6 at 106 joins and makes it 12; the next can join
    // only at 112.
    if (held.count != 0 && held.context == context && held.buffer == buffer && held.program == program &&
        held.topology == topology && IsList(topology) && held.first + held.count == firstVertex) {
        g_pending.count += count;
        return 0;
    }
    FlushDraws();
    g_pending = PendingDraw{context, buffer, program, topology, firstVertex, count};
    return 0;
}

void FlushDraws() {
    if (g_pending.count == 0) return;
    // Copied and cleared before the context is touched, because the calls below run the hook and
    // come back here; a count of 0 ends that second entry at once.
    const PendingDraw draw = g_pending;
    g_pending = PendingDraw{};
    // A draw held for a context that is no longer the current one is dropped with it.
    gfx::Impl::GraphicsContextImpl* context = Context();
    if (context == nullptr || context != draw.context) return;
    const Forwarding forwarding;
    // The streams start at the batch's first vertex and the draw at its own, so that draws from one batch give
    // the driver the same vertex inputs.
    draw.program->m_offsets[0] = 0;
    // The three streams share one buffer, and these offsets must agree with how the vertices are
    // laid out in it. The draw's first vertex goes to DrawFrom alone; adding it here too would
    // count it twice.
    draw.program->m_offsets[1] = 16;
    draw.program->m_offsets[2] = 20;
    for (uint32_t stream = 0; stream < 3; ++stream) context->SetVertexBuffer(draw.buffer, stream);
    // Constants written for an earlier draw are still in the programs' default buffers.
    for (int32_t stage : {0, 1}) {
        const ConstantBlock& block = g_given.constants[static_cast<std::size_t>(stage)];
        const void* program = stage == 0 ? static_cast<const void*>(g_given.vertexProgram)
                                         : static_cast<const void*>(g_given.fragmentProgram);
        if (block.known && block.program == program) context->BindDefaultUniformBuffer(stage);
    }
    context->DrawFrom(draw.topology, draw.first, draw.count);
    ++g_counts.draws;
    auto* fragment = dynamic_cast<gfx::Impl::FragmentProgramImpl*>(g_given.fragmentProgram);
    if (fragment != nullptr && fragment->m_blendState) g_given.blendKnown = false;
}

// The held draw goes out first, while the record still names its constants. Call this before the
// programs are destroyed, as the flush writes to the held program.
void ForgetGivenState() {
    FlushDraws();
    g_given = Given{};
}

// Returns the live counters by reference; to compare two readings, copy the first.
const SubmitCounts& Submitted() { return g_counts; }

}  // namespace draw2d

// The 2D pipeline's shader, blend, depth and stencil state, clears and the frame protocol.
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "draw2d/texture_group.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/render_state.h"

#include <array>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// Write mask (all four channels), colour op, alpha op, colour source and destination, alpha source and
// destination. Ops: 0 off, 1 add, 2 subtract, 3 reverse subtract, 4 minimum, 5 maximum. Factors: 0 zero, 1 one,
// 2 source colour, 3 its inverse, 4 source alpha, 5 its inverse, 6 destination colour, 7 its inverse,
// 8 destination alpha, 9 its inverse.
constexpr std::array<gfx::BlendPreset, kBlendPresetCount> kBlendPresets = {{
    {0x0F, 0, 0, 0, 0, 0, 0},
    {0x0F, 1, 1, 4, 5, 1, 1},
    {0x0F, 1, 1, 4, 1, 1, 1},
    {0x0F, 3, 1, 4, 1, 1, 1},
    {0x0F, 4, 1, 1, 1, 1, 1},
    {0x0F, 5, 1, 1, 1, 1, 1},
    {0x0F, 2, 1, 1, 1, 1, 1},
    {0x0F, 1, 1, 8, 9, 0, 1},
    {0x0F, 1, 1, 0, 1, 1, 0},
    {0x0F, 1, 3, 0, 1, 1, 1},
    {0x0F, 1, 1, 8, 1, 0, 1},
    {0x0F, 3, 1, 8, 1, 0, 1},
    {0x0F, 1, 4, 0, 1, 1, 1},
}};

// The 2D compare index to the library's comparison code: 0 less, 1 equal, 2 less-or-equal, 3 greater,
// 4 not-equal, 5 greater-or-equal, 6 always, 7 never.
constexpr std::array<int32_t, 8> kDepthCompare = {1, 2, 3, 4, 5, 6, 7, 0};

// These are the library's own codes, the values stored in kDepthCompare, not 2D compare indices: 7
// means always here, while 2D index 7 means never, and equal is 2 here but index 1 there.
constexpr int32_t kCompareAlways = 7;
constexpr int32_t kCompareEqual = 2;
constexpr int32_t kStencilKeep = 0;
constexpr int32_t kStencilReplace = 2;

// The cast passes null through, so callers test the result before they use it.
KZT_FragmentShader* Fragment(const ShaderSet& set, int n) {
    return static_cast<KZT_FragmentShader*>(set.Item(kShaderListFragment, n));
}

// The client aspect (width / height); 16:9 while the client size is not known.
float ClientAspect() {
    int32_t width = 0;
    int32_t height = 0;
    ClientSize2D(width, height);
    // This also keeps a zero height out of the division; the 16:9 answer makes UpdateScreenAspect
    // draw no bars.
    if (width <= 0 || height <= 0) return 16.0f / 9.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

// ---- programs ---------------------------------------------------------------------------------------------------

void KZT_GLib::SelectVertexShader(int n, const float* constants) {
    // The early return drops the constants too. New constants for the program that is already
    // bound have to go through SetVertexShaderConstants.
    ShaderSet& set = *shaders;
    if (n == set.currentVertex || n < 0 || n >= set.vertexCount) return;
    auto* program = static_cast<KZT_VertexShader*>(set.Item(kShaderListVertex, n));
    draw2d::BindVertexProgram(n, program->program);
    set.currentVertex = n;
    set.ApplyConstants(kShaderListVertex, n, constants);
}

// Unlike the vertex side, choosing the current fragment program again still applies its constants;
// only the bind is skipped. When n names no program, the bound one stays and just the blend preset
// is handled.
void KZT_GLib::SelectFragmentShader(int n, int preset, const float* constants) {
    ShaderSet& set = *shaders;
    // The remembered preset is resolved before anything is compared or stored, so -1 is never
    // written to lastPreset. After ResetShaders, for example, -1 becomes 1, because the default
    // program was given lastPreset 1.
    if (preset == -1) {
        const KZT_FragmentShader* current = Fragment(set, set.currentFragment);
        preset = current != nullptr && current->lastPreset >= 0 ? current->lastPreset : 1;
    }
    if (KZT_FragmentShader* program = Fragment(set, n)) {
        const bool changed = n != set.currentFragment || program->lastPreset != preset;
        program->lastPreset = preset;
        if (changed) {
            draw2d::BindFragmentProgram(n, program->program);
            set.currentFragment = n;
        }
        set.ApplyConstants(kShaderListFragment, n, constants);
    }
    // The blend is compared separately from the program, because ResetShaders and Clear forget the
    // blend while the program stays bound. Choosing the same program and preset after them skips
    // the bind but still sets the blend.
    if (preset != currentBlendPreset) SetBlendPreset2D(preset);
}

void KZT_GLib::SelectShaders(int vertex, int fragment, int preset, const float* vertexConstants,
                             const float* fragmentConstants) {
    if (vertex != -1) SelectVertexShader(vertex, vertexConstants);
    if (fragment == -1) return;
    SelectFragmentShader(fragment, preset, fragmentConstants);
}

// Forgets what is bound, then binds the defaults. Setting currentVertex to -1 first is what gets
// the default past the early return in SelectVertexShader.
void KZT_GLib::ResetShaders() {
    ShaderSet& set = *shaders;
    set.currentVertex = -1;
    set.currentFragment = -1;
    SelectVertexShader(set.defaultVertex, nullptr);
    if (KZT_FragmentShader* program = Fragment(set, set.defaultFragment)) {
        program->lastPreset = 1;
        draw2d::BindFragmentProgram(set.defaultFragment, program->program);
        set.currentFragment = set.defaultFragment;
    }
    // No blend state is set here. With -1 stored, the next fragment selection sees a difference
    // and sets its preset, even if it is the one used before the reset.
    currentBlendPreset = -1;
}

void ResetShaders2D() { GetGLib()->ResetShaders(); }

// Lets callers that share a key reset just once between them. EndFrame2D and UpdateScreenAspect
// put the key back to 0, so an unforced call with key 0 right after them does nothing, while key 3
// resets once and is then remembered.
void ResetShadersIfChanged(int key, int force) {
    KZT_GLib* glib = GetGLib();
    if (force == 0 && key == glib->stateKey) return;
    glib->ResetShaders();
    glib->stateKey = key;
}

void SelectVertexShader(int n, const float* constants) { GetGLib()->SelectVertexShader(n, constants); }

void SetVertexShaderConstants(int n, const float* constants) {
    GetGLib()->shaders->ApplyConstants(kShaderListVertex, n, constants);
}

void SetVertexShaderConstants(int n, float c0, float c1, float c2, float c3) {
    const float constants[4] = {c0, c1, c2, c3};
    SetVertexShaderConstants(n, constants);
}

gfx::GraphicsContext* GetShaderSetOwner() { return GetGLib()->GetShaderSetOwner(); }

// Row 0 cannot be chosen here. The blend stays as it is: currentBlendPreset is passed on, and if a
// reset or clear left it at -1, SelectFragmentShader takes the remembered preset instead.
void SelectShaderPreset(int n, const float* fragmentConstants) {
    if (n < 1 || n >= static_cast<int>(kShaderPresets.size())) return;
    KZT_GLib* glib = GetGLib();
    const ShaderPresetRow& row = kShaderPresets[static_cast<std::size_t>(n)];
    float halfTexel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* vertexConstants = nullptr;
    // Vertex programs 3 to 5 are given half a texel of the bound texture: for 256 x 128 that is
    // 0.001953125 and 0.00390625. With no group bound the program keeps its own constants. A size
    // of 0 counts as 1, which avoids a division by zero.
    if (row.vertex >= 3 && row.vertex <= 5 && glib->boundGroup != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        TextureGroup::GetSize(glib->boundGroup, glib->boundTextureIndex, width, height);
        halfTexel[0] = 0.5f / static_cast<float>(width > 0 ? width : 1);
        halfTexel[1] = 0.5f / static_cast<float>(height > 0 ? height : 1);
        vertexConstants = halfTexel;
    }
    glib->SelectVertexShader(row.vertex, vertexConstants);
    glib->SelectFragmentShader(row.fragment, glib->currentBlendPreset, fragmentConstants);
}

// Picks the fragment program from the mode flags, the first match winning: the kept program, then
// 9, then 0 for untextured, 1 for uncoloured and 2 for both. With textured and colored both 0
// nothing is selected, whatever the other flags say.
void SelectFragmentShaderByMode(const float* constants, bool keepVertex, bool keepFragment) {
    KZT_GLib* glib = GetGLib();
    if (glib->textured == 0 && glib->colored == 0) return;
    if (!keepVertex && glib->shaders->currentVertex != 0) glib->SelectVertexShader(0, nullptr);
    int n = 2;
    if (keepFragment) {
        n = glib->shaders->currentFragment;
    } else if (glib->useShader9 != 0) {
        n = 9;
    } else if (glib->textured == 0) {
        n = 0;
    } else if (glib->colored == 0) {
        n = 1;
    }
    glib->SelectFragmentShader(n, glib->currentBlendPreset, constants);
}

// This flag and the next are only stored; they take effect at the next SelectFragmentShaderByMode.
void SetGLibFragmentFlagA(uint8_t useShader9) { GetGLib()->useShader9 = useShader9; }
void SetGLibFragmentFlagB(uint8_t textured) { GetGLib()->textured = textured; }

// ---- blend ------------------------------------------------------------------------------------------------------

void ApplyBlendPreset(int n) {
    if (n < 0 || n >= kBlendPresetCount) return;
    draw2d::SetBlend(n, kBlendPresets[static_cast<std::size_t>(n)]);
}

void SetBlendPreset2D(int n) {
    KZT_GLib* glib = GetGLib();
    if (n == glib->currentBlendPreset) return;
    ApplyBlendPreset(n);
    glib->currentBlendPreset = n;
}

// ---- depth, cull, stencil ---------------------------------------------------------------------------------------

void ApplyDepthBias2D() {
    const RenderState2D& s = State2D();
    draw2d::SetDepthBias(s.depthBias, s.depthBiasClamp, s.depthBiasSlope);
}

// Only stores the values. They reach the pipeline at the next ApplyDepthBias2D, which
// SetDepthMode2D with bias mode 0 and BeginFrame also call.
void SetDepthBiasValues2D(float bias, float clamp, float slope) {
    RenderState2D& s = State2D();
    s.depthBias = bias;
    s.depthBiasClamp = clamp;
    s.depthBiasSlope = slope;
}

void ApplyStencilMode2D() {
    RenderState2D& s = State2D();
    // Only mode 2 writes the shape mark, 128. Once it is on, the surface can no longer be counted
    // as free of the mark, so the note is dropped before any draw.
    s.stencilWritesMark = s.stencilMode == 2 ? 1 : 0;
    if (s.stencilWritesMark != 0) s.markFreeSurface = nullptr;
    // Modes 2 and 3 work as a pair: 2 writes 128 where its shapes are drawn, 3 then draws only
    // where 128 is stored and changes no stencil value. Mode 1 writes 32 with depth switched off,
    // so its pixels do not pass mode 3.
    switch (s.stencilMode) {
    case 1:
        draw2d::SetDepthSwitch(false);
        draw2d::SetStencil(true, kCompareAlways, kStencilReplace, kStencilReplace, kStencilReplace, 32);
        break;
    case 2:
        draw2d::SetDepthSwitch(true);
        draw2d::SetStencil(true, kCompareAlways, kStencilKeep, kStencilKeep, kStencilReplace, 128);
        break;
    case 3:
        draw2d::SetDepthSwitch(true);
        draw2d::SetStencil(true, kCompareEqual, kStencilKeep, kStencilKeep, kStencilKeep, 128);
        break;
    default: draw2d::SetStencil(false, kCompareAlways, kStencilKeep, kStencilKeep, kStencilKeep, 32); break;
    }
}

// Takes effect at the next ApplyStencilMode2D, usually through SetDepthCompare2D.
void SetStencilMode2D(uint32_t mode) { State2D().stencilMode = mode; }

void SetDepthCompare2D(int compare, int write) {
    if (compare < 0 || compare >= static_cast<int>(kDepthCompare.size())) return;
    draw2d::SetDepth(true, write != 0, kDepthCompare[static_cast<std::size_t>(compare)]);
    // Must follow SetDepth, which turns depth on: stencil mode 1 switches it off again and needs
    // the last word.
    ApplyStencilMode2D();
}

// A bias mode other than 0 or 1 leaves culling and bias alone. A compare of -1 leaves the depth
// state alone and also does not apply a stencil mode that was stored but not yet set.
void SetDepthMode2D(int biasMode, int compare, int write) {
    if (biasMode == 0) {
        draw2d::SetCullNone();
        ApplyDepthBias2D();
    } else if (biasMode == 1) {
        draw2d::SetCullNone();
    }
    if (compare != -1) SetDepthCompare2D(compare, write);
}

void SetDepthRemap2D(bool on) { State2D().depthRemap = on ? 1 : 0; }
void SetScreenFitMode(int mode) { State2D().fitMode = mode; }

// ---- clears -----------------------------------------------------------------------------------------------------

namespace {

// A clear leaves stencil 0 on the whole surface: it holds no shape mark until a draw writes one.
void NoteStencilCleared() {
    RenderState2D& s = State2D();
    // While mode 2 is active the next draw may write the mark, so the surface is not noted as free
    // even though it was just cleared.
    s.markFreeSurface = s.stencilWritesMark == 0 ? draw2d::CurrentDepthSurface() : nullptr;
}

}  // namespace

void KZT_GLib::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Red goes in the top byte and alpha in the lowest, so opaque black is 0x000000FF. The casts
    // come before the shifts because a uint8_t would be promoted to a signed int.
    draw2d::ClearColor(static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 |
                       static_cast<uint32_t>(b) << 8 | a);
    NoteStencilCleared();
    ApplyBlendPreset(0);
    currentBlendPreset = -1;
}

void ClearRenderTarget2D(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { GetGLib()->Clear(r, g, b, a); }

// Leaves the last target bound, so the caller must bind the one it wants to draw to next.
void ClearAllOffScreenTargets(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    KZT_GLib* glib = GetGLib();
    for (int n = 0; n < glib->targetCount; ++n) {
        glib->SetRenderTarget(n);
        glib->Clear(r, g, b, a);
    }
}

void ClearDepthStencil2D(float depth) {
    draw2d::ClearDepthStencil(depth, 0);
    NoteStencilCleared();
}

// ---- frame ------------------------------------------------------------------------------------------------------

namespace {

// Cull none, the depth bias, compare always with writes and the stencil mode: the state every full-target draw
// of the frame protocol starts from.
void PlainDepthState() { SetDepthMode2D(0, 6, 1); }

// A strip of four vertices over (left, top) to (right, bottom) at depth 0.
void DrawRect(float left, float top, float right, float bottom, uint32_t color, float u0, float v0, float u1,
              float v1) {
    Vertex2D* v = GetPrimitiveVertices(4);
    // The frame's vertex capacity is used up; the rectangle is left out.
    if (v == nullptr) return;
    WriteRectStrip(v, left, top, right, bottom, 0.0f, color, u0, v0, u1, v1);
    // A fit mode left by an earlier caller would otherwise move these corners, which are already
    // in normalized coordinates.
    SetScreenFitMode(0);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

}  // namespace

void KZT_GLib::BeginFrame() {
    // The growth check has to read the last frame's count before it is zeroed. With storage for
    // 4096 vertices and 5000 written, room for 10000 is requested.
    VertexBatch& batch = batches[static_cast<std::size_t>(currentBatch)];
    // A frame that went past the buffer's storage: the frames after it get room for twice as much.
    if (batch.written > batch.stored) GrowVertexBatchStorage(batch, 2 * batch.written);
    batch.written = 0;
    batch.position = 0;
    batch.reserved = 0;
    ++State2D().frame;
    // Surfaces may be made again between frames: none is known free of the shape mark until it is cleared.
    State2D().markFreeSurface = nullptr;
    // The context and default programs must be in place before ResetShaders, which binds those
    // defaults.
    shaders->context = GetGraphicsContext();
    shaders->defaultVertex = 0;
    shaders->defaultFragment = 0;
    ResetShaders();
    boundGroup = nullptr;
    boundTextureIndex = 0;
    draw2d::SetCullNone();
    ApplyDepthBias2D();
    SetDepthCompare2D(6, 1);
}

void BeginFrame2D() { GetGLib()->BeginFrame(); }

// The clear comes last: target 0 must be bound to receive it, and PlainDepthState has by then
// updated stencilWritesMark, which the clear reads. Composing is switched on again here, so
// turning it off for a frame must happen after this call.
void BeginOffScreenDraw() {
    KZT_GLib* glib = GetGLib();
    SetRenderTarget2D(0);
    glib->ResetShaders();
    PlainDepthState();
    glib->composeOnEndFrame = 1;
    glib->Clear(0, 0, 0, 255);
}

// More than a state reset: it also binds target 0 and wipes what has been drawn there.
void Reset2DLayerState() { BeginOffScreenDraw(); }

// The back buffer is bound first, so that target n is no longer being drawn to when its texture is
// read. Preset 0 has blending off, so the picture replaces what lies beneath it whatever its
// alpha.
void ComposeOffScreenToBackBuffer(int n, float scale, int clear) {
    KZT_GLib* glib = GetGLib();
    SetRenderTarget2D(-1);
    if (clear != 0) glib->Clear(0, 0, 0, 255);
    glib->ResetShaders();
    glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(2, 0, nullptr);
    glib->BindOffScreenTexture(n);
    PlainDepthState();
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    GetViewportUvRect(n, left, top, right, bottom);
    // Scale 1 fills the back buffer. Scale 0.9 leaves a margin of 5% of the size on each side,
    // which shows the old contents unless clear was set.
    DrawRect(-scale, -scale, scale, scale, 0xFFFFFFFFu, left, top, right, bottom);
}

void EndFrame2D(float scale, int clear) {
    KZT_GLib* glib = GetGLib();
    glib->ResetShaders();
    glib->stateKey = 0;
    // With composing off, the back buffer is neither bound nor cleared here, and the clear
    // argument has no effect.
    if (glib->composeOnEndFrame != 0) ComposeOffScreenToBackBuffer(0, scale, clear);
}

// The bars go to whichever target is bound, which is the back buffer after a composing EndFrame2D.
// The programs and the key are reset even when no bar is wanted.
void UpdateScreenAspect() {
    KZT_GLib* glib = GetGLib();
    glib->ResetShaders();
    glib->stateKey = 0;
    const uint32_t flags = State2D().aspectBarFlags;
    if ((flags & 3u) == 0) return;
    constexpr float kWide = 1.7777778f;
    const float aspect = ClientAspect();
    // Both values are the half extent of the 16:9 picture, and at most one is below 1. At 2560 x
    // 1080 pillar is 0.75, giving side bars of 320 pixels around a 1920 pixel picture. At 1024 x
    // 768 letter is 0.75, giving bars of 96 pixels above and below.
    const float pillar = aspect >= kWide ? kWide / aspect : 1.0f;
    const float letter = aspect > kWide ? 1.0f : aspect * 0.5625f;
    glib->ResetShaders();
    glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(0, 0, nullptr);
    PlainDepthState();
    // Vertex colours carry alpha in the top byte, unlike the packed colour that Clear builds.
    constexpr uint32_t kBlack = 0xFF000000u;
    if (pillar < 1.0f && (flags & 1u) != 0) {
        DrawRect(-1.0f, -1.0f, -pillar, 1.0f, kBlack, 0, 0, 0, 0);
        DrawRect(pillar, -1.0f, 1.0f, 1.0f, kBlack, 0, 0, 0, 0);
    }
    if (letter < 1.0f && (flags & 2u) != 0) {
        DrawRect(-1.0f, -1.0f, 1.0f, -letter, kBlack, 0, 0, 0, 0);
        DrawRect(-1.0f, letter, 1.0f, 1.0f, kBlack, 0, 0, 0, 0);
    }
}

// The 2D library object: singleton, off-screen targets and the frame protocol.
#include "base/design_screen.h"
#include "draw2d/glib.h"

#include "base/memory.h"
#include "app/settings/game_options.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"
#include "graphics/core/buffer.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/render_target.h"
#include "graphics/core/texture.h"
#include "platform/gpu/texture.h"
#include "draw2d/pixel_cast.h"

#include <algorithm>
#include <vector>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// The one 2D library. At the process end the holder empties itself before the library goes, so statics of other
// files destroyed after it (the skin manager's image slots release their texture groups) find no library rather
// than a freed one.
struct GLibHolder {
    std::unique_ptr<KZT_GLib> instance;
    // reset() nulls the pointer before it deletes the library, so GetGLibInstance() already
    // returns null while ~KZT_GLib runs; the implicit destruction of the member gives no such
    // promise.
    ~GLibHolder() { instance.reset(); }
};
GLibHolder g_glib;
std::unique_ptr<ShaderSet> g_shaderSet;
RenderState2D g_state;

// The sample level of a configured multisample count: 0 or 1 sample 0, 2 1, 4 2, 8 3, 16 4, anything else 5.
int32_t SampleLevelOf(int32_t count) {
    switch (count) {
    case 0:
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    default: return 5;
    }
}

// The null matters afterwards: CreateOffScreenTargets marks a target pending, and
// MakeTargetTextures fills it, only while its color pointer is null.
template <typename T>
void ReleaseInto(T*& resource) {
    sce::SampleUtil::ReleaseResource(resource);
    resource = nullptr;
}

}  // namespace

RenderState2D& State2D() { return g_state; }

// The window's client size counts only when both sides are positive. Otherwise both are zeroed
// first, so a pair such as 1280 x 0 never leaks out half valid, and the display's size is tried.
// With no context or no display info the result is 0 x 0, which callers must expect.
void ClientSize2D(int32_t& width, int32_t& height) {
    width = GetClientWidth();
    height = GetClientHeight();
    if (width > 0 && height > 0) return;
    width = 0;
    height = 0;
    if (gfx::Impl::GraphicsContextImpl* context = draw2d::Context()) {
        gfx::DisplayInfo info;
        if (context->GetDisplayInfo(&info) != nullptr) {
            width = static_cast<int32_t>(info.width);
            height = static_cast<int32_t>(info.height);
        }
    }
}
void ResetState2D() { g_state = RenderState2D{}; }

// ---- records ----------------------------------------------------------------------------------------------------

KZT_OffScreenInfo::~KZT_OffScreenInfo() { ReleaseTargets(); }

void KZT_OffScreenInfo::ReleaseTargets() {
    // Without this a later SetRenderTarget or GetOffScreenTexture would create the textures again.
    // Once released, a target gets new ones only after CreateOffScreenTargets has marked it
    // pending.
    texturesPending = false;
    ReleaseInto(multisampled);
    ReleaseInto(color);
    ReleaseInto(depthStencil);
}

// ---- singleton --------------------------------------------------------------------------------------------------

KZT_GLib::KZT_GLib() {
    // The shader set lives outside the library and is made only when missing; the library just
    // borrows a raw pointer to it.
    if (!g_shaderSet) {
        g_shaderSet = std::make_unique<ShaderSet>();
        CreateShaderSet(*g_shaderSet);
    }
    shaders = g_shaderSet.get();
    for (VertexBatch& batch : batches) {
        // Staging memory is taken at full capacity for every batch, unlike the vertex buffers, and
        // has to go back through AlignedFree as the destructor does.
        batch.staging = static_cast<Vertex2D*>(AlignedAlloc16(sizeof(Vertex2D) * kVertexBatchCapacity));
    }
    // Only the current batch gets its buffer now; another batch gets one when it is first written.
    GrowVertexBatchStorage(batches[static_cast<std::size_t>(currentBatch)], kVertexBatchFirstStorage);
    ::CreateOffScreenTargets(this);
}

KZT_GLib::~KZT_GLib() {
    // The context must not keep programs that go with the shader set.
    draw2d::BindVertexProgram(-1, nullptr);
    draw2d::BindFragmentProgram(-1, nullptr);
    for (VertexBatch& batch : batches) {
        ReleaseInto(batch.buffer);
        batch.stored = 0;
        AlignedFree(batch.staging);
        batch.staging = nullptr;
    }
    for (KZT_OffScreenInfo& target : targets) target.ReleaseTargets();
}

// GetGLib creates the library on first use, while GetGLibInstance may return null. Code that can
// run during teardown needs the second, or it would bring a new library to life.
KZT_GLib* GetGLib() { return &CreateGLibInstance(); }
KZT_GLib* GetGLibInstance() { return g_glib.instance.get(); }

KZT_GLib& CreateGLibInstance() {
    // The holder is filled only after the constructor has returned. Anything the constructor calls
    // must therefore take the library as an argument, as CreateOffScreenTargets does; a GetGLib()
    // in there would start constructing another one.
    if (!g_glib.instance) g_glib.instance = std::make_unique<KZT_GLib>();
    return *g_glib.instance;
}

void DestroyGLibInstance() {
    // The library goes first because its destructor unbinds the programs that belong to the shader
    // set and its shaders pointer refers to that set.
    g_glib.instance.reset();
    g_shaderSet.reset();
    ResetState2D();
}

gfx::GraphicsContext* KZT_GLib::GetShaderSetOwner() const { return shaders != nullptr ? shaders->context : nullptr; }

// ---- targets ----------------------------------------------------------------------------------------------------

void KZT_GLib::CreateOffScreenTargets() { ::CreateOffScreenTargets(this); }

// Writes the size, sample level and full-size viewport of each target, but makes textures for
// target 0 only; the others get theirs when first bound or read. Textures that already exist are
// kept, whatever size is recorded now, so a change of size or sample level needs
// ReleaseOffScreenTargets before this call.
void CreateOffScreenTargets(KZT_GLib* glib) {
    if (glib == nullptr) return;
    g_state.markFreeSurface = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ClientSize2D(width, height);
    glib->viewportSet = 0;
    glib->targetCount = kOffScreenTargetCount;
    gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
    if (context != nullptr && width > 0 && height > 0) {
        // The targets follow the client size as far as the driver's textures go; composing stretches them.
        const gfx::Impl::TargetSize fitted = context->GetLoaderImpl().FitTargetSize(static_cast<uint32_t>(width),
                                                                                    static_cast<uint32_t>(height));
        width = static_cast<int32_t>(fitted.width);
        height = static_cast<int32_t>(fitted.height);
    }
    const int32_t level = SampleLevelOf(GetGameOptions().msaa);
    for (KZT_OffScreenInfo& target : glib->targets) {
        target.width = width;
        target.height = height;
        target.colorDepth = 32;
        target.sampleLevel = level;
        target.texturesPending = context != nullptr && target.color == nullptr && width > 0 && height > 0;
        // Viewport corners are inclusive: a 1920 x 1080 target gets 0..1919 and 0..1079, and
        // readers add 1 to get the size back. For an unknown size of 0 the corner is -1, which
        // reads back as width 0, and SelectViewport2D then sets no device viewport.
        target.viewports[0] = KZT_ViewPortInfo(0.0f, 0.0f, 0.0f, static_cast<float>(width - 1),
                                               static_cast<float>(height - 1), 0.0f);
        target.viewportCount = 1;
    }
    MakeTargetTextures(glib->targets[0]);
}

void MakeTargetTextures(KZT_OffScreenInfo& target) {
    if (!target.texturesPending) return;
    // One attempt, as when every target was made up front.
    target.texturesPending = false;
    gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
    if (context == nullptr || target.color != nullptr) return;
    gfx::Impl::GraphicsLoaderImpl& loader = context->GetLoaderImpl();
    const auto w = static_cast<uint32_t>(target.width);
    const auto h = static_cast<uint32_t>(target.height);
    bool made = true;
    // With multisampling, drawing goes to the multisampled surface and color is the single-sample
    // texture it is resolved into. The loader returns 0 on success, and a failed step skips the
    // ones after it.
    if (target.sampleLevel > 0) {
        made = loader.CreateRenderTargetMsaa(&target.multisampled, w, h, target.sampleLevel) == 0;
        if (!made) target.multisampled = nullptr;
    }
    if (made) {
        made = loader.CreateRenderTargetMsaa(&target.color, w, h, 0) == 0;
        if (!made) target.color = nullptr;
    }
    // The depth surface takes the target's own sample level because it is bound together with the
    // surface drawn to, and the two must match.
    if (made && target.depthStencil == nullptr &&
        loader.CreateDepthStencilSurfaceAt(&target.depthStencil, w, h, target.sampleLevel) != 0) {
        target.depthStencil = nullptr;
    }
}

// Only the textures go. Sizes, viewports and currentTarget stay as they were, so size queries
// still give the old answers.
void KZT_GLib::ReleaseOffScreenTargets() {
    for (KZT_OffScreenInfo& target : targets) target.ReleaseTargets();
}

void KZT_GLib::SetRenderTarget(int n) {
    if (n < 0) {
        gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
        draw2d::BindTarget(-1, context != nullptr ? context->GetFrameBuffer().GetBackBufferTarget() : nullptr,
                           context != nullptr ? context->GetDefaultDepthStencilSurface() : nullptr);
        // With -1 recorded, SelectViewport2D does nothing and GetTargetSize answers with the
        // design size.
        currentTarget = -1;
        g_state.depthRemap = 0;
        return;
    }
    if (n >= targetCount) return;
    KZT_OffScreenInfo& target = targets[static_cast<std::size_t>(n)];
    MakeTargetTextures(target);
    draw2d::BindTarget(n, target.multisampled != nullptr ? target.multisampled : target.color, target.depthStencil);
    // currentViewport still holds the index chosen for the previous target; SetRenderTarget2D
    // follows up with viewport 0, and a direct caller has to select one itself.
    currentTarget = n;
    g_state.depthRemap = 0;
}

void SetRenderTarget2D(int n) {
    KZT_GLib* glib = GetGLib();
    // A number above 3 leaves the bound target alone, yet the next line still puts that target
    // back to its viewport 0.
    if (n <= 3) glib->SetRenderTarget(n);
    if (n >= 0) SelectViewport2D(0);
}

void SelectViewport2D(int n) {
    KZT_GLib* glib = GetGLib();
    if (glib->currentTarget < 0 || glib->currentTarget >= glib->targetCount) return;
    const KZT_OffScreenInfo& target = glib->targets[static_cast<std::size_t>(glib->currentTarget)];
    if (n < 0 || n >= target.viewportCount) n = 0;
    const KZT_ViewPortInfo& viewport = target.viewports[static_cast<std::size_t>(n)];
    const int32_t x = PixelFromFloat(viewport.x0);
    const int32_t y = PixelFromFloat(viewport.y0);
    // The corners are inclusive, hence the 1: 0..1279 gives a width of 1280.
    const int32_t width = PixelFromFloat(viewport.x1 - viewport.x0 + 1.0f);
    const int32_t height = PixelFromFloat(viewport.y1 - viewport.y0 + 1.0f);
    if (width > 0 && height > 0) {
        draw2d::SetViewport(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                            static_cast<uint32_t>(height));
    }
    glib->currentViewport = n;
    g_state.depthRemap = 0;
}

int GetCurrentRenderTarget2D() { return GetGLib()->currentTarget; }
int GetOffScreenTargetCount() { return kOffScreenTargetCount; }

// Gives the size of the selected viewport, not of the whole texture.
void KZT_GLib::GetTargetSize(int32_t& width, int32_t& height) const {
    if (currentTarget < 0 || currentTarget >= targetCount) {
        width = kDesignWidth;
        height = kDesignHeight;
        return;
    }
    const KZT_OffScreenInfo& target = targets[static_cast<std::size_t>(currentTarget)];
    const KZT_ViewPortInfo& viewport = target.viewports[static_cast<std::size_t>(currentViewport)];
    width = PixelFromFloat(viewport.x1 - viewport.x0 + 1.0f);
    height = PixelFromFloat(viewport.y1 - viewport.y0 + 1.0f);
}

// Returns -1 and leaves both outputs untouched when there is no library; asking does not create
// one.
int GetTargetSize2D(int32_t& width, int32_t& height) {
    KZT_GLib* glib = GetGLibInstance();
    if (glib == nullptr) return -1;
    glib->GetTargetSize(width, height);
    return glib->viewportSet;
}

void GetViewportUvRect(int n, float& left, float& top, float& right, float& bottom) {
    KZT_GLib* glib = GetGLib();
    if (n < 0 || n >= glib->targetCount) {
        left = 0.0f;
        top = 0.0f;
        right = 1.0f;
        bottom = 1.0f;
        return;
    }
    const KZT_OffScreenInfo& target = glib->targets[static_cast<std::size_t>(n)];
    // The selected viewport is known only for the bound target; any other target is described by
    // its viewport 0.
    const int32_t viewportIndex = n == glib->currentTarget ? glib->currentViewport : 0;
    const KZT_ViewPortInfo& viewport = target.viewports[static_cast<std::size_t>(viewportIndex)];
    const float width = target.width > 0 ? static_cast<float>(target.width) : 1.0f;
    const float height = target.height > 0 ? static_cast<float>(target.height) : 1.0f;
    left = viewport.x0 / width;
    top = viewport.y0 / height;
    // The 1 turns the inclusive corner into an outer edge: x 0..959 on a 1920 wide target gives
    // left 0 and right 960 / 1920 = 0.5.
    right = (viewport.x1 + 1.0f) / width;
    bottom = (viewport.y1 + 1.0f) / height;
}

gfx::Texture* GetOffScreenTexture(int n) {
    KZT_GLib* glib = GetGLib();
    if (n < 0 || n >= glib->targetCount) return nullptr;
    KZT_OffScreenInfo& target = glib->targets[static_cast<std::size_t>(n)];
    MakeTargetTextures(target);
    if (target.color == nullptr) return nullptr;
    if (target.multisampled != nullptr) {
        // The resolve runs on every call, so the texture holds what was drawn up to now; after
        // more drawing, call again before sampling it.
        draw2d::Resolve(n, target.color->GetTexture(), target.multisampled->GetTexture());
    }
    return target.color->GetTexture();
}

void KZT_GLib::BindOffScreenTexture(int n) {
    // The two ends differ: a negative number means target 0, while one past the last target leaves
    // the bound texture as it is.
    if (n < 0) n = 0;
    if (n >= targetCount) return;
    draw2d::BindTexture(GetOffScreenTexture(n));
}

void KZT_GLib::BindOffScreenTexture(int n, int) { BindOffScreenTexture(n); }

int32_t GetOffScreenTargetWidth(int n) {
    KZT_GLib* glib = GetGLib();
    return n >= 0 && n < glib->targetCount ? glib->targets[static_cast<std::size_t>(n)].width : 0;
}

int32_t GetOffScreenTargetHeight(int n) {
    KZT_GLib* glib = GetGLib();
    return n >= 0 && n < glib->targetCount ? glib->targets[static_cast<std::size_t>(n)].height : 0;
}

bool ReadOffScreenPixel(int n, int x, int y, std::array<uint8_t, 4>& rgba) {
    draw2d::FlushDraws();  // the read goes to the texture itself, past the graphics context
    auto* texture = dynamic_cast<gfx::Impl::TextureImpl*>(GetOffScreenTexture(n));
    if (texture == nullptr || texture->GetStorage() == nullptr || texture->GetStorage()->GetGpuTexture() == nullptr) {
        return false;
    }
    const plat::gpu::Texture& storage = *texture->GetStorage()->GetGpuTexture();
    // Bounds come from the texture itself rather than the target record, whose size may have been
    // rewritten since. On any failure rgba is left unwritten.
    const uint32_t width = storage.Desc().width;
    const uint32_t height = storage.Desc().height;
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) return false;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (storage.ReadPixels(0, pixels.data(), 0) != plat::gpu::kOk) return false;
    // The whole image is read for one pixel and indexed as tightly packed rows of 4 bytes: at
    // width 1920, pixel (10, 2) starts at (2 * 1920 + 10) * 4 = 15400.
    const std::size_t at = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), 4, rgba.begin());
    return true;
}

void SetComposeOnEndFrame(bool on) { GetGLib()->composeOnEndFrame = on ? 1 : 0; }

// Converts a length, not a position: 960 of 1920 gives 1.0, with no shift to -1 and, for Y, no
// change of sign. The size must not be 0.
float PixelsToNormalizedX(int v, int size) { return 2.0f / static_cast<float>(size) * static_cast<float>(v); }
float PixelsToNormalizedY(int v, int size) { return 2.0f / static_cast<float>(size) * static_cast<float>(v); }

// The flags are part of the shared 2D state, so ResetState2D and DestroyGLibInstance put them back
// to their default.
uint32_t GetAspectBarFlags() { return g_state.aspectBarFlags; }
void SetAspectBarFlags(uint32_t flags) { g_state.aspectBarFlags = flags; }

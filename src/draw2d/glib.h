// The 2D library object (KZT_GLib): every 2D pixel reaches the screen through it. It owns four off-screen targets at
// client size, the frame's vertex batch, the current shader, blend, depth and stencil state of the 2D pipeline, and
// the frame protocol: all 2D drawing of a frame goes into off-screen target 0, which EndFrame2D composes onto the
// back buffer, after which UpdateScreenAspect lays black bars over what a non-16:9 window shows beyond the picture.
//
// State rules: whatever a call sets (programs, blend preset, depth and stencil state, render target) stays for the
// next caller; programs are rebound only when their index or remembered preset changes and the blend state only
// when the preset number changes.
#pragma once
#include "base/design_screen.h"
#include "draw2d/shader_set.h"
#include "base/kzt_object.h"

#include <array>
#include <cstdint>
#include <memory>

namespace sce::SampleUtil::Graphics {
class DepthStencilSurface;
class GraphicsContext;
class RenderTarget;
class Texture;
class VertexBuffer;
}  // namespace sce::SampleUtil::Graphics

struct TextureGroup;
struct Vertex2D;

// One viewport of an off-screen target; x1 and y1 are inclusive pixel bounds.
struct KZT_ViewPortInfo : KZT_Object {
    KZT_ViewPortInfo() = default;
    KZT_ViewPortInfo(float ax0, float ay0, float az0, float ax1, float ay1, float az1)
        : x0(ax0), y0(ay0), z0(az0), x1(ax1), y1(ay1), z1(az1) {}
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
};

// One off-screen render target: a multisampled target (only when multisampling is configured), the resolved
// single-sample target the pipeline samples, and a D24S8 surface at the multisampled target's sample level. Target 0
// gets its textures when the targets are made; the others when they are first bound or sampled (a driver may fill a
// texture when it is made, and most screens never use them).
struct KZT_OffScreenInfo : KZT_Object {
    KZT_OffScreenInfo() = default;
    KZT_OffScreenInfo(const KZT_OffScreenInfo&) = delete;
    KZT_OffScreenInfo& operator=(const KZT_OffScreenInfo&) = delete;
    ~KZT_OffScreenInfo() override;
    void ReleaseTargets();

    int32_t width = kDesignWidth;
    int32_t height = kDesignHeight;
    int32_t colorDepth = 32;
    std::array<KZT_ViewPortInfo, 1> viewports{};
    int32_t viewportCount = 1;
    sce::SampleUtil::Graphics::RenderTarget* multisampled = nullptr;
    sce::SampleUtil::Graphics::RenderTarget* color = nullptr;
    sce::SampleUtil::Graphics::DepthStencilSurface* depthStencil = nullptr;
    int32_t sampleLevel = 0;      // of the multisampled target and the surface
    bool texturesPending = false;  // the textures are yet to be made at width x height
};

// The frame's vertices: a staging array of the whole capacity and a dynamic vertex buffer, counted from 0 at every
// frame begin. The buffer's storage is a fraction of the capacity (a driver may touch all of a buffer's storage when
// it is made): a frame that writes past it goes on from the buffer's start, and the next frame begins with storage
// for twice what that frame wrote, so that frames do not make buffers while they draw. A batch that is never current
// never gets a buffer.
inline constexpr int32_t kVertexBatchCapacity = 0x1c00000 / 28;  // 1,048,576 vertices
inline constexpr int32_t kVertexBatchFirstStorage = 1 << 12;     // vertices
struct VertexBatch {
    sce::SampleUtil::Graphics::VertexBuffer* buffer = nullptr;
    int32_t stored = 0;    // the vertices the buffer's storage holds
    int32_t written = 0;   // the vertices the frame has written
    int32_t position = 0;  // where in the buffer the next vertices go
    Vertex2D* staging = nullptr;
    int32_t reserved = 0;
};

inline constexpr int32_t kOffScreenTargetCount = 4;

class KZT_GLib : public KZT_Object {
public:
    KZT_GLib();
    KZT_GLib(const KZT_GLib&) = delete;
    KZT_GLib& operator=(const KZT_GLib&) = delete;
    ~KZT_GLib() override;

    void BeginFrame();
    // Clears the current render target to the colour, then applies blend preset 0 and forgets the preset.
    void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Program selection; an index out of range or already current is ignored. Null constants keep the program's.
    void SelectVertexShader(int n, const float* constants = nullptr);
    // preset -1: the preset remembered on the current fragment program (1 when none is current).
    void SelectFragmentShader(int n, int preset, const float* constants = nullptr);
    void SelectShaders(int vertex, int fragment, int preset, const float* vertexConstants,
                       const float* fragmentConstants);
    void ResetShaders();
    // Releases every target's multisampled target, colour target and depth-stencil surface.
    void ReleaseOffScreenTargets();
    // (Re)creates the four off-screen targets at the current client size.
    void CreateOffScreenTargets();
    // Binds target n (0..3), or the back buffer for a negative n; n > 3 does nothing.
    void SetRenderTarget(int n);
    // 1920 x 1080 while the back buffer is bound, else the current viewport's size.
    void GetTargetSize(int32_t& width, int32_t& height) const;
    // Resolves target n (negative: 0) when it is multisampled and binds its colour texture.
    void BindOffScreenTexture(int n);
    void BindOffScreenTexture(int n, int flag);
    sce::SampleUtil::Graphics::GraphicsContext* GetShaderSetOwner() const;

    ShaderSet* shaders = nullptr;
    int32_t currentTarget = -1;
    int32_t currentViewport = 0;
    uint8_t composeOnEndFrame = 1;
    int32_t viewportSet = 0;
    int32_t stateKey = 0;
    uint8_t useShader9 = 0;
    uint8_t textured = 1;
    uint8_t colored = 1;
    int32_t currentBlendPreset = 1;
    TextureGroup* boundGroup = nullptr;
    int32_t boundTextureIndex = 0;
    std::array<KZT_OffScreenInfo, kOffScreenTargetCount> targets;
    int32_t targetCount = 0;
    std::array<VertexBatch, 2> batches{};
    int32_t currentBatch = 0;
};

// The singleton, created on first use (GetGLibNoArgs and the others ignore their arguments).
KZT_GLib* GetGLib();
// The singleton; null until created.
KZT_GLib* GetGLibInstance();
// Creates the singleton when it does not exist; returns it.
KZT_GLib& CreateGLibInstance();
// Deletes the singleton and the shader set (tests; the game keeps both for the process).
void DestroyGLibInstance();

void CreateOffScreenTargets(KZT_GLib* glib);
// Makes a target's textures when they are still to be made (SetRenderTarget2D and GetOffScreenTexture do this).
void MakeTargetTextures(KZT_OffScreenInfo& target);
// Any negative n binds the back buffer; 0..3 binds target n and selects its viewport 0; n > 3 only selects viewport
// 0 of the current target again.
void SetRenderTarget2D(int n);
// Viewport n of the current off-screen target (past the list: 0); ignored while the back buffer is bound.
void SelectViewport2D(int n);
int GetCurrentRenderTarget2D();
int GetOffScreenTargetCount();
// The viewport set, or -1 without a KZT_GLib; the size as KZT_GLib::GetTargetSize gives it.
int GetTargetSize2D(int32_t& width, int32_t& height);
// The texture rectangle of target n's current viewport; (0, 0, 1, 1) for n = -1.
void GetViewportUvRect(int n, float& left, float& top, float& right, float& bottom);
// Target n's resolved colour texture (resolving first when multisampled); null for an index out of range.
sce::SampleUtil::Graphics::Texture* GetOffScreenTexture(int n);
// The size of target n (0 for an index out of range).
int32_t GetOffScreenTargetWidth(int n);
int32_t GetOffScreenTargetHeight(int n);
// Diagnostics: the colour (R, G, B, A) of pixel (x, y) of target n, resolved first; false when it cannot be read.
// Reads the whole target back, so it is for tests and the debug log only.
bool ReadOffScreenPixel(int n, int x, int y, std::array<uint8_t, 4>& rgba);
// Whether EndFrame2D composes target 0 onto the back buffer.
void SetComposeOnEndFrame(bool on);

// Vertices: n vertices reserved in the current batch's staging array; null without a KZT_GLib or past the frame's
// capacity (the refused draw is logged once per frame).
Vertex2D* ReservePrimitiveVertices(VertexBatch& batch, int32_t n);
// Gives the batch a buffer of `size` vertices (at least kVertexBatchFirstStorage, at most the capacity) in place of
// the old one when the old holds fewer; the next vertices go to its start. The vertices written before are not kept:
// every draw that reads them has been given to the context, which keeps the old storage while it is read. False
// without a graphics context or when no buffer could be made (the old one stays).
bool GrowVertexBatchStorage(VertexBatch& batch, int32_t size);
// Copies the current programs' constants, writes the vertices (fitted, depth-remapped, a fan as a triangle list)
// into the batch's vertex buffer and draws them; the fit mode is reset afterwards.
int32_t WriteVertices2D(VertexBatch& batch, const Vertex2D* vertices, int32_t n, int32_t topology);
int32_t DrawVertices2D(int32_t topology, const Vertex2D* vertices, int32_t n);
int32_t DrawVertices2DRaw(int32_t topology, const Vertex2D* vertices, int32_t n);
void SetDepthRemap2D(bool on);

// Shader and blend state.
void SetVertexShaderConstants(int n, const float* constants);
void ResetShaders2D();
void SelectShaderPreset(int n, const float* fragmentConstants);
void SelectFragmentShaderByMode(const float* constants, bool keepVertex, bool keepFragment);
void SetGLibFragmentFlagA(uint8_t useShader9);
void SetGLibFragmentFlagB(uint8_t textured);
void SetBlendPreset2D(int n);
void ApplyBlendPreset(int n);
// The 13 blend presets (write mask, colour op, alpha op, colour src, colour dst, alpha src, alpha dst).
inline constexpr int kBlendPresetCount = 13;

// Depth, cull, stencil and clears.
void SetDepthMode2D(int biasMode, int compare, int write);
void SetDepthCompare2D(int compare, int write);
void ApplyDepthBias2D();
void SetDepthBiasValues2D(float bias, float clamp, float slope);
void ApplyStencilMode2D();
void SetStencilMode2D(uint32_t mode);
void ClearRenderTarget2D(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void ClearAllOffScreenTargets(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The bound depth-stencil surface to `depth` (the far value 1.0 unless given) and stencil 0.
void ClearDepthStencil2D(float depth = 1.0f);

// Frame.
void BeginFrame2D();
void BeginOffScreenDraw();
void EndFrame2D(float scale, int clear);
void UpdateScreenAspect();
void ComposeOffScreenToBackBuffer(int n, float scale, int clear);
// Aspect-bar flags: bit 0 left and right bars (also the map view's drawing bit), bit 1 top and bottom bars.
uint32_t GetAspectBarFlags();
void SetAspectBarFlags(uint32_t flags);

float PixelsToNormalizedX(int v, int size);
float PixelsToNormalizedY(int v, int size);

// Sets up the three glyph atlases of the 2D text for a language (-1: the current one).
void SetupGlyphAtlases(int language);

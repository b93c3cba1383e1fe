// The 2D drawing front end: virtual screens, texture modes, the draw preset, depth modes, the primitive path in
// virtual-screen pixels, coloured and textured rectangles, lines, stencil masks, the post-effect commands and the
// polyline outline. Every operation ends in the vertex writer (glib.h) and leaves the state it set for the next
// caller.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
}

// The only vertex format of the 2D pipeline (28 bytes): position, a fourth float copied along but never set, the
// colour (bytes R, G, B, A in memory: 0xff000000 is opaque black) and the texture coordinates.
struct Vertex2D {
    float x, y, z;
    float w;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 28);

// Four vertices in strip order: top-left, top-right, bottom-left, bottom-right.
struct Quad2D {
    Vertex2D vertices[4];
    // Each float times 255, truncated, into all four vertices.
    void SetColorF(float r, float g, float b, float a);
    void SetColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Texture rectangle (u, v) to (u + width, v + height); texels on the primitive path.
    void SetUvRect(float u, float v, float width, float height);
};

// Topology codes: 0 points, 1 lines, 2 triangles, 3 triangle strip, 4 triangle fan (drawn as a list), 5 line strip.
inline constexpr int kTopologyPoints = 0;
inline constexpr int kTopologyLines = 1;
inline constexpr int kTopologyTriangles = 2;
inline constexpr int kTopologyTriangleStrip = 3;
inline constexpr int kTopologyTriangleFan = 4;
inline constexpr int kTopologyLineStrip = 5;

// 0: 960 x 544, 2: 1280 x 720, 4 to 6: 1920 x 1080 (5 rescales the primitive path's vertices to 1280 x 720);
// any other kind is stored without changing the size.
void SetVirtualScreen(int kind);
int GetVirtualScreenKind();
void GetVirtualScreenSize(float& width, float& height);
// The kind word put back alone, without the rest of SetVirtualScreen.
void SetVirtualScreenKindWord(int kind);

// Texture mode of the primitive path: 0 untextured, 1 textured, 2 grey scale, 3 movie frame with alpha.
void SetDrawUntextured();
void SetDrawTextured();
void SetTextureMode2D(int mode);
// The texture width and height texel coordinates are divided by (the last bound texture's, or the movie's).
void SetTextureExtent2D(int width, int height);
// The blend preset of the primitive path.
void SetColorOperation2D(int preset);
// The preset that blends by the alpha (texel times colour): for pictures transparent around their shapes.
inline constexpr int kBlendByAlpha = 1;
int GetColorOperation2D();
// Depth modes: 0 compare always with writes, 1 less-or-equal with writes, 2 less-or-equal without, 3 always
// without. SetDrawPassWord sets it (the frame start sets 0).
int GetMapRenderPass();
void SetDrawPassWord(int mode);
// The transform the map view switches on to draw sprites in its 3D scene: a 4 x 4 matrix (kept by pointer), with or
// without the texture size.
void SetPrimitiveTransform(bool on, bool withTextureSize, const float* matrix);

// Stored when 0 or below.
void SetViewportSubIndex(int index);
// The 2D text style back to its defaults, and the saved style block copied back over it.
void ResetTextStyle();
void RestoreTextStyleBackup();
// The scene's start: off-screen target 0 becomes the drawing target and is cleared to opaque black.
void Reset2DLayerState();

// How the next draw fits its vertices to a window that is not 16:9 (0 none, 1 scale, 3 scale about the virtual
// screen's centre, 4 scale with the texture coordinates); every draw resets it.
void SetScreenFitMode(int mode);

// n vertices of the frame's batch; null past the frame's capacity. Callers drop the draw on null.
Vertex2D* GetPrimitiveVertices(int vertexCount);
// Whether the frame has a batch at all (false before the device is up): a null from GetPrimitiveVertices is then
// no refusal.
bool PrimitiveBatchReady();
// The same as quads (a quad for 4).
Quad2D* GetPrimitiveBuffer(int vertexCount);
void SetQuadRect(Quad2D* quad, float x, float y, float width, float height, float z);
void SetQuadColorF(Vertex2D* vertex, float r, float g, float b, float a);
void SetFloat3(float* vector, float x, float y, float z);
// The primitive path: vertices in virtual-screen pixels (texel coordinates), drawn with the texture mode, the draw
// preset and the depth mode.
int DrawPrimitive2D(Vertex2D* vertices, int topology, int vertexCount);
int DrawPrimitive2D(Quad2D* vertices, int topology, int vertexCount);
int DrawPrimitiveWithDepth(const Vertex2D* vertices, int count, int topology, int compare, int write);

// Rectangles and lines in normalised coordinates.
void DrawColorRect(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int preset,
                   float z);
void DrawLine2D(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int, int, int,
                int, int preset, float z);
// Depth 0..65535 stored as depth / 65535; drawn with whatever programs, texture and blend are current.
void DrawTexturedRect(float uLeft, float vTop, float uRight, float vBottom, float x0, float y0, float x1, float y1,
                      uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint16_t depth);
// Four records of x, y, z and colour.
struct QuadRecordPoint {
    float x, y, z;
    uint32_t color;
};
void DrawQuadRecord(const QuadRecordPoint* record, int preset);
void DrawOffScreenTexture(int source, int destination, int preset, uint8_t alpha, float scale, int fragmentProgram,
                          const float* constants);
// Pixel-space vertices of a width x height target, drawn with the given programs (in place: the caller's array
// holds normalised positions afterwards).
int DrawTransformedVertices(Vertex2D* vertices, int topology, int count, int preset, int fragmentProgram,
                            const float* fragmentConstants, int vertexProgram, const float* vertexConstants,
                            int width, int height);

// Stencil masks: BeginStencilMask2D fills the stencil with 32; then SetStencilMode2 (draw the shapes),
// SetStencilMode3 (draw the clipped content) and ClearStencilMode.
void BeginStencilMask2D();
void SetStencilMode2();
void SetStencilMode3();
void ClearStencilMode();

// The post-effect command the battle animation queues: kind 1 blurs (pass count, factor), kinds 7..14 redraw the
// frame through shader preset kind - 6 with the record's constants.
struct DrawCommand2D {
    float x, y, z;
    uint8_t r, g, b, a;
    int32_t kind;
    union {
        struct {
            int32_t passes;
            float factor;
        } blur;
        float constants[4];
    };
};
void RunDrawCommand2D(const DrawCommand2D* command);

// The outline of a closed polyline (the last point repeats the first) moved by `distance` to the +90 degree side of
// each segment; `ratio` scales y for the angles. Points are 16 bytes (x, y first). Returns count.
struct PolylinePoint {
    float x, y, z, w;
};
int OffsetPolyline(PolylinePoint* out, const PolylinePoint* in, int count, float distance, float ratio);

// The shared 2D shader set: the graphics context its shaders were made on (null without one), a vertex shader
// chosen by number (with its constants, or null), constants passed to one, and the default shaders put back when
// forced or when `key` differs from the remembered one.
sce::SampleUtil::Graphics::GraphicsContext* GetShaderSetOwner();
void SelectVertexShader(int shader, const float* constants);
void SetVertexShaderConstants(int shader, float c0, float c1, float c2, float c3);
void ResetShadersIfChanged(int key, int force);

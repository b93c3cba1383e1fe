// The drawing front end: virtual screens, texture and depth modes, quads, the primitive path, rectangles, lines
// and stencil masks.
#include "base/design_screen.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"

#include <array>

namespace {

// Packs a colour into the vertex word: bytes R, G, B, A in memory.
uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Only the low eight bits of each channel survive, so a value of 256 packs as 0.
    return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16 | (a & 0xFFu) << 24;
}

uint32_t PackColorF(float r, float g, float b, float a) {
    // Expects channels in 0..1 and truncates: 0.5 gives 127. Nothing is clamped, so 1.5 becomes
    // 382 and PackColor keeps its low byte, 126. The step through int32_t is there because
    // converting a negative float straight to an unsigned type is undefined.
    return PackColor(static_cast<uint32_t>(static_cast<int32_t>(r * 255.0f)),
                     static_cast<uint32_t>(static_cast<int32_t>(g * 255.0f)),
                     static_cast<uint32_t>(static_cast<int32_t>(b * 255.0f)),
                     static_cast<uint32_t>(static_cast<int32_t>(a * 255.0f)));
}

// The depth mode's (compare index, write); false for a mode outside 0..3.
bool DepthModeState(int32_t mode, int& compare, int& write) {
    // Rows are modes 0 to 3. Modes 0 and 1 write depth, 2 and 3 do not; 0 pairs with 3 and 1 with
    // 2 in using the same compare index.
    static constexpr std::array<std::array<int, 2>, 4> kModes = {{{6, 1}, {2, 1}, {2, 0}, {6, 0}}};
    // The outputs stay untouched for a bad mode, so callers must test the result before using
    // them.
    if (mode < 0 || mode > 3) return false;
    compare = kModes[static_cast<std::size_t>(mode)][0];
    write = kModes[static_cast<std::size_t>(mode)][1];
    return true;
}

// Vertex program 0 back when another is current, then fragment program 0 with the preset.
void SelectColorPrograms(int preset) {
    KZT_GLib* glib = GetGLib();
    if (glib->shaders->currentVertex != 0) glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(0, preset, nullptr);
}

}  // namespace

// ---- quads ------------------------------------------------------------------------------------------------------

void WriteRectStrip(Vertex2D* v, float left, float top, float right, float bottom, float z, uint32_t color, float u0,
                    float v0, float u1, float v1) {
    // Corner order is top left, top right, bottom left, bottom right. As a strip this makes
    // triangles 0-1-2 and 1-2-3, which share a diagonal. SetUvRect and SetQuadRect write in the
    // same order; changing one alone would twist the picture.
    v[0] = Vertex2D{left, top, z, 0.0f, color, u0, v0};
    v[1] = Vertex2D{right, top, z, 0.0f, color, u1, v0};
    v[2] = Vertex2D{left, bottom, z, 0.0f, color, u0, v1};
    v[3] = Vertex2D{right, bottom, z, 0.0f, color, u1, v1};
}

void Quad2D::SetColorF(float r, float g, float b, float a) {
    const uint32_t color = PackColorF(r, g, b, a);
    for (Vertex2D& vertex : vertices) vertex.color = color;
}

void Quad2D::SetColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t color = PackColor(r, g, b, a);
    for (Vertex2D& vertex : vertices) vertex.color = color;
}

void Quad2D::SetUvRect(float u, float v, float width, float height) {
    // The size is added with its sign, so a negative one mirrors the image: u = 1 with width = -1
    // runs from 1 on the left to 0 on the right.
    vertices[0].u = u;
    vertices[0].v = v;
    vertices[1].u = u + width;
    vertices[1].v = v;
    vertices[2].u = u;
    vertices[2].v = v + height;
    vertices[3].u = u + width;
    vertices[3].v = v + height;
}

void SetQuadRect(Quad2D* quad, float x, float y, float width, float height, float z) {
    if (quad == nullptr) return;
    // Only positions are written; colour and texture coordinates keep their former values and must
    // be set separately.
    Vertex2D* v = quad->vertices;
    v[0].x = x;
    v[0].y = y;
    v[1].x = x + width;
    v[1].y = y;
    v[2].x = x;
    v[2].y = y + height;
    v[3].x = x + width;
    v[3].y = y + height;
    for (int i = 0; i < 4; ++i) v[i].z = z;
}

void SetQuadColorF(Vertex2D* vertex, float r, float g, float b, float a) {
    // Colours the single vertex passed in, not the four of a quad.
    if (vertex != nullptr) vertex->color = PackColorF(r, g, b, a);
}

void SetFloat3(float* vector, float x, float y, float z) {
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
}

// ---- state words ------------------------------------------------------------------------------------------------

void SetVirtualScreen(int kind) {
    RenderState2D& s = State2D();
    // The kind is stored even when the switch has no size for it; width and height then keep their
    // previous values.
    s.virtualKind = kind;
    switch (kind) {
    case 0:
        s.virtualWidth = 960.0f;
        s.virtualHeight = 544.0f;
        break;
    case 2:
        s.virtualWidth = 1280.0f;
        s.virtualHeight = 720.0f;
        break;
    case 4:
    case 5:
    case 6:
        s.virtualWidth = kDesignWidth;
        s.virtualHeight = kDesignHeight;
        break;
    default: break;
    }
}

int GetVirtualScreenKind() { return State2D().virtualKind; }

void GetVirtualScreenSize(float& width, float& height) {
    width = State2D().virtualWidth;
    height = State2D().virtualHeight;
}

// Changes the kind but not the size, unlike SetVirtualScreen, so the two can differ afterwards.
void SetVirtualScreenKindWord(int kind) { State2D().virtualKind = kind; }

void SetDrawUntextured() { State2D().textureMode = 0; }
void SetDrawTextured() { State2D().textureMode = 1; }
void SetTextureMode2D(int mode) { State2D().textureMode = mode; }

void SetTextureExtent2D(int width, int height) {
    State2D().textureWidth = static_cast<float>(width);
    State2D().textureHeight = static_cast<float>(height);
}

void SetColorOperation2D(int preset) { State2D().drawPreset = preset; }
int GetColorOperation2D() { return State2D().drawPreset; }
int GetMapRenderPass() { return State2D().depthMode; }
// The same word that GetMapRenderPass returns and DrawPrimitive2D looks up as its depth mode; a
// value outside 0..3 makes that function give up its draw.
void SetDrawPassWord(int mode) { State2D().depthMode = mode; }

void SetPrimitiveTransform(bool on, bool withTextureSize, const float* matrix) {
    RenderState2D& s = State2D();
    // A null matrix switches the transform off whatever `on` says, since the transformed paths of
    // DrawPrimitive2D read through the pointer.
    s.transformOn = on && matrix != nullptr ? 1 : 0;
    s.transformWithTextureSize = withTextureSize ? 1 : 0;
    // Only the pointer is kept and its 16 floats are read at draw time, so the matrix must stay
    // alive until the last draw that uses it.
    s.transformMatrix = matrix;
}

void SetViewportSubIndex(int index) {
    if (index <= 0) GetGLib()->viewportSet = index;
}

// ---- the primitive path -----------------------------------------------------------------------------------------

int DrawPrimitiveWithDepth(const Vertex2D* vertices, int count, int topology, int compare, int write) {
    draw2d::SetCullNone();
    // Lines go without the depth bias; every other topology gets it.
    if (topology != kTopologyLines) ApplyDepthBias2D();
    // A compare of -1 leaves the current depth compare and write setting in force.
    if (compare != -1) SetDepthCompare2D(compare, write);
    return DrawVertices2D(topology, vertices, count);
}

int DrawPrimitive2D(Vertex2D* vertices, int topology, int vertexCount) {
    if (vertices == nullptr) return 0;
    RenderState2D& s = State2D();
    KZT_GLib* glib = GetGLib();
    // For kind 5 without a transform, positions are rescaled in place from the virtual size to
    // 1280 by 720: at 640 by 360, x = 100 becomes 200. The caller's vertices are overwritten, so
    // submitting the same ones twice scales them twice. The size tests keep the divisions away
    // from zero.
    if (s.transformOn == 0 && s.virtualKind == 5 && s.virtualWidth > 0.0f && s.virtualHeight > 0.0f) {
        const float sx = 1280.0f / s.virtualWidth;
        const float sy = 720.0f / s.virtualHeight;
        for (int i = 0; i < vertexCount; ++i) {
            vertices[i].x *= sx;
            vertices[i].y *= sy;
        }
    }
    // Picks the vertex program: 7 works from the virtual screen and texture size, 2 takes the
    // matrix plus texture size, 1 the matrix alone.
    if (s.transformOn == 0) {
        glib->SelectVertexShader(7, nullptr);
        const float constants[4] = {s.virtualWidth, s.virtualHeight, s.textureWidth, s.textureHeight};
        SetVertexShaderConstants(7, constants);
    } else if (s.transformWithTextureSize != 0) {
        // Layout handed to program 2: the matrix in 0 to 15, then texture width and height in 16
        // and 17.
        std::array<float, 18> constants{};
        for (int i = 0; i < 16; ++i) constants[static_cast<std::size_t>(i)] = s.transformMatrix[i];
        constants[16] = s.textureWidth;
        constants[17] = s.textureHeight;
        // Selecting the program that is already current leaves its constants as they were: each transformed
        // draw hands over its own matrix (and texture size), or it would draw with the previous one's.
        glib->SelectVertexShader(2, constants.data());
        SetVertexShaderConstants(2, constants.data());
    } else {
        glib->SelectVertexShader(1, s.transformMatrix);
        SetVertexShaderConstants(1, s.transformMatrix);
    }
    // Mode 0 is the untextured one. Mode 1 has no case of its own and shares program 9 with any
    // unknown mode.
    switch (s.textureMode) {
    case 0: glib->SelectFragmentShader(0, s.drawPreset, nullptr); break;
    case 2: {
        const float constants[4] = {1.0f, s.virtualHeight, s.textureWidth, s.textureHeight};
        glib->SelectFragmentShader(13, s.drawPreset, constants);
        break;
    }
    case 3: glib->SelectFragmentShader(7, s.drawPreset, nullptr); break;
    default: glib->SelectFragmentShader(9, s.drawPreset, nullptr); break;
    }
    int compare = 0;
    int write = 0;
    // A bad depth mode drops the draw only after the shaders were selected, so those stay current.
    // The fit mode is reset here because DrawVertices2D is not reached.
    if (!DepthModeState(s.depthMode, compare, write)) {
        s.fitMode = -1;
        return 0;
    }
    return DrawPrimitiveWithDepth(vertices, vertexCount, topology, compare, write);
}

int DrawPrimitive2D(Quad2D* vertices, int topology, int vertexCount) {
    // The null test must come before the member access; the other overload then returns 0 for the
    // null it receives.
    return DrawPrimitive2D(vertices != nullptr ? vertices->vertices : nullptr, topology, vertexCount);
}

// ---- rectangles and lines ---------------------------------------------------------------------------------------

void DrawColorRect(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int preset,
                   float z) {
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    WriteRectStrip(v, x0, y0, x1, y1, z, PackColor(r, g, b, a));
    SetDepthMode2D(0, 6, 1);
    SelectColorPrograms(preset);
    SetScreenFitMode(0);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

void DrawLine2D(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int, int, int,
                int, int preset, float z) {
    Vertex2D* v = GetPrimitiveVertices(2);
    if (v == nullptr) return;
    const uint32_t color = PackColor(r, g, b, a);
    v[0] = Vertex2D{x0, y0, z, 0.0f, color, 0.0f, 0.0f};
    v[1] = Vertex2D{x1, y1, z, 0.0f, color, 0.0f, 0.0f};
    // Depth mode 1 holds for the line alone. The earlier mode is not read first, so whatever it
    // was, mode 0 is in force afterwards.
    SetDepthMode2D(1, 6, 1);
    SelectColorPrograms(preset);
    SetScreenFitMode(1);
    DrawVertices2D(kTopologyLines, v, 2);
    SetDepthMode2D(0, 6, 1);
}

void DrawTexturedRect(float uLeft, float vTop, float uRight, float vBottom, float x0, float y0, float x1, float y1,
                      uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint16_t depth) {
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    // Maps the 16-bit depth onto 0..1: 0 gives 0.0 and 65535 gives 1.0.
    const float z = static_cast<float>(depth) / 65535.0f;
    WriteRectStrip(v, x0, y0, x1, y1, z, PackColor(r, g, b, a), uLeft, vTop, uRight, vBottom);
    // Unlike DrawColorRect, no program, texture, depth mode or fit mode is chosen here; the
    // caller's current ones apply.
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

void DrawQuadRecord(const QuadRecordPoint* record, int preset) {
    if (record == nullptr) return;
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    // The record must already be in strip order. Texture coordinates are not written, so the
    // vertices keep what the buffer held; the program selected below is the one DrawPrimitive2D
    // uses for untextured draws.
    for (int i = 0; i < 4; ++i) {
        v[i].x = record[i].x;
        v[i].y = record[i].y;
        v[i].z = record[i].z;
        v[i].color = record[i].color;
    }
    SelectColorPrograms(preset);
    SetScreenFitMode(1);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

int DrawTransformedVertices(Vertex2D* vertices, int topology, int count, int preset, int fragmentProgram,
                            const float* fragmentConstants, int vertexProgram, const float* vertexConstants,
                            int width, int height) {
    // Sizes of 0 or less are turned away because half of each is a divisor below.
    if (vertices == nullptr || width <= 0 || height <= 0) return 0;
    GetGLib()->SelectShaders(vertexProgram, fragmentProgram, preset, vertexConstants, fragmentConstants);
    const float halfWidth = static_cast<float>(width) / 2.0f;
    const float halfHeight = static_cast<float>(height) / 2.0f;
    for (int i = 0; i < count; ++i) {
        // Maps pixels to -1..1 in place: at width 960, x = 0 gives -1, 480 gives 0 and 960 gives
        // 1. The y axis keeps its direction. Vertices that went through once are no longer in
        // pixels and must not be passed again.
        vertices[i].x = (vertices[i].x - halfWidth) / halfWidth;
        vertices[i].y = (vertices[i].y - halfHeight) / halfHeight;
    }
    SetScreenFitMode(1);
    draw2d::SetCullNone();
    if (topology != kTopologyLines) ApplyDepthBias2D();
    SetDepthCompare2D(6, 1);
    return DrawVertices2D(topology, vertices, count);
}

// ---- stencil masks ----------------------------------------------------------------------------------------------

void BeginStencilMask2D() {
    RenderState2D& s = State2D();
    // Only the kind and the depth mode are put back at the end. Stencil mode 1, the untextured
    // mode and preset 2 are left set for the shapes the caller draws next.
    const int32_t savedKind = s.virtualKind;
    const int32_t savedDepthMode = s.depthMode;
    s.virtualWidth = kDesignWidth;
    s.virtualHeight = kDesignHeight;
    s.virtualKind = 4;
    s.stencilMode = 1;
    s.textureMode = 0;
    s.drawPreset = 2;
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad != nullptr) {
        SetQuadRect(quad, 0.0f, 0.0f, kDesignWidth, kDesignHeight, 0.5f);
        quad->SetColorBytes(0, 0, 0, 0);
        quad->SetUvRect(0.0f, 0.0f, 0.0f, 0.0f);
        // Mode 3 has its write flag at 0, so the full-screen quad leaves the depth values alone.
        s.depthMode = 3;
        SetScreenFitMode(2);
        // The quad adds nothing to the colour (alpha 0, additive, depth off) and writes stencil 32 wherever the
        // viewport reaches. The states are set as for the draw, but the draw itself is left out: on a surface that
        // holds no shape mark it changes nothing any stencil test tells apart (they only ask for the mark), and
        // elsewhere a stencil clear of the viewport writes the same values. A transform would move the quad, so
        // then it is drawn.
        const auto* surface = draw2d::CurrentDepthSurface();
        // The null test matters: without it, no surface at all would match an unset
        // markFreeSurface.
        const bool markFree = surface != nullptr && surface == s.markFreeSurface;
        // A surface that may hold marks, with no transform, takes the stencil clear. With a
        // transform, or with no surface, the quad is really drawn.
        const bool asClear = !markFree && surface != nullptr && s.transformOn == 0;
        s.skipNextDraw = markFree || asClear ? 1 : 0;
        // Still called when the draw is to be skipped, so that shaders and depth state end up as
        // after a real draw.
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
        // A flag still at 1 means the call returned before the point that consumes it; the clear
        // is then left out too, just as the draw would have been.
        const bool reachedDraw = s.skipNextDraw == 0;
        // Reset by hand so that an unconsumed flag cannot swallow a later, unrelated draw.
        s.skipNextDraw = 0;
        if (asClear && reachedDraw) draw2d::ClearStencilInViewport(32);
    }
    s.depthMode = savedDepthMode;
    // The size was not saved but is set again from the kind, so a kind without a size in
    // SetVirtualScreen keeps the design size from above.
    SetVirtualScreen(savedKind);
}

void SetStencilMode2() { State2D().stencilMode = 2; }
void SetStencilMode3() { State2D().stencilMode = 3; }
// Resets the stencil word alone; the texture mode and preset set by BeginStencilMask2D last until
// the caller chooses others.
void ClearStencilMode() { State2D().stencilMode = 0; }

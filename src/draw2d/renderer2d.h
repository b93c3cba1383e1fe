// The 2D renderer's per-draw state and primitives: virtual screens, text style, depth and pass words, and quads.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
}

// 0: 960 x 544, 2: 1280 x 720, 4 to 6: 1920 x 1080 (5 rescales vertices to 1280 x 720).
void SetVirtualScreen(int kind);
void SetDrawPassWord(int word);
// Stored when 0 or below.
void SetViewportSubIndex(int index);
void SetDrawTextured();
void SetColorOperation2D(int mode);
// The 2D text style back to its defaults, and the saved style block copied back over it.
void ResetTextStyle();
void RestoreTextStyleBackup();
// Resets the 2D layer's per-frame draw state (texture mode, colour operation, shaders).
void Reset2DLayerState();

struct Vertex2D {
    float x, y, z;
    float u, v;
    uint32_t color;
};

struct Quad2D {
    Vertex2D vertices[4];
    void SetColorF(float r, float g, float b, float a);
    void SetColorBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Texture rectangle in texels.
    void SetUvRect(float u, float v, float width, float height);
};

inline constexpr int kTopologyTriangleStrip = 5;

// The reserved vertices of the current 2D vertex buffer (a quad for 4), null when no buffer exists.
Quad2D* GetPrimitiveBuffer(int vertexCount);
void SetQuadRect(Quad2D* quad, float x, float y, float width, float height, float z);
int DrawPrimitive2D(Quad2D* vertices, int topology, int vertexCount);

// How 2D vertices are fitted to a window that is not 16:9.
void SetScreenFitMode(int mode);
// The current virtual-screen kind and its size; the kind word put back alone, without the rest of SetVirtualScreen.
int GetVirtualScreenKind();
void GetVirtualScreenSize(float& width, float& height);
void SetVirtualScreenKindWord(int kind);
// The texture-mode word of the next 2D draws (1 textured, 3 planar movie frames).
void SetTextureMode2D(int mode);
// The texture width and height that texel coordinates (Quad2D::SetUvRect) are scaled by.
void SetTextureExtent2D(int width, int height);

// The shared 2D shader set: the graphics context its shaders were made on (null without one), a vertex shader
// chosen by number (with its constants, or null), constants passed to one, and the default shaders put back when
// forced or when `key` differs from the remembered one.
sce::SampleUtil::Graphics::GraphicsContext* GetShaderSetOwner();
void SelectVertexShader(int shader, const float* constants);
void SetVertexShaderConstants(int shader, float c0, float c1, float c2, float c3);
void ResetShadersIfChanged(int key, int force);

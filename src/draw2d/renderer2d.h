// The 2D renderer's per-draw state and primitives: virtual screens, text style, depth and pass words, and quads.
#pragma once
#include <cstdint>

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

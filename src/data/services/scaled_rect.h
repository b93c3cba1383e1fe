// Image-part rectangles drawn scaled about their centre on the 2D layer.
#pragma once
#include <cstddef>
#include <cstdint>

struct TextureGroup;

// One part of a texture: source rectangle, destination offset, drawn size, colour operation and texture index.
struct ImagePartRecord {
    int16_t u, v, width, height;
    int16_t offsetX, offsetY;
    int16_t drawWidth, drawHeight;
    int8_t colorOperation;
    int8_t textureIndex;
};
static_assert(sizeof(ImagePartRecord) == 18);
static_assert(offsetof(ImagePartRecord, offsetX) == 8);
static_assert(offsetof(ImagePartRecord, colorOperation) == 16);

// The part at its offset + (x, y) with colour (r, g, b, a) in 0..1; a scale other than 1 shrinks or grows it about
// its centre. With a texture group the part's texture is bound first. Nothing for a null part.
void DrawScaledRect(TextureGroup* group, const ImagePartRecord* part, float x, float y, float depth, float r, float g,
                    float b, float a, float scale);
// The same with alpha a on the top two vertices and alpha a2 on the bottom two.
void DrawScaledRectGradient(TextureGroup* group, const ImagePartRecord* part, float x, float y, float depth, float r,
                            float g, float b, float a, float a2, float scale);

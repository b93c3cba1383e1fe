/*
 * Both public draws end in DrawPart, which places and scales the part, sets the texture and colour
 * state, then fills and submits a four-vertex quad. The plain draw is the gradient with equal
 * alphas.
 */
#include "data/services/scaled_rect.h"

#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"

namespace {

// Screen fit about the virtual screen's centre.
constexpr int kFitAboutCentre = 3;

void DrawPart(TextureGroup* group, const ImagePartRecord* part, float x, float y, float depth, float r, float g,
              float b, float topAlpha, float bottomAlpha, float scale) {
    if (part == nullptr) return;
    float left = static_cast<float>(part->offsetX) + x;
    float top = static_cast<float>(part->offsetY) + y;
    float width = static_cast<float>(part->drawWidth);
    float height = static_cast<float>(part->drawHeight);
    // Moving the corner by half the lost size keeps the centre: width 100 at scale 0.5 moves left
    // by 25 and becomes 50. The part's offset is not scaled.
    if (scale != 1.0f) {
        left += width * 0.5f * (1.0f - scale);
        top += height * 0.5f * (1.0f - scale);
        width *= scale;
        height *= scale;
    }
    // Without a group the texture already bound stays in use.
    if (group != nullptr) BindTextureGroupTexture(group, part->textureIndex);
    SetDrawTextured();
    SetColorOperation2D(part->colorOperation);
    Quad2D* quad = GetPrimitiveBuffer(4);
    // No buffer means no draw, though the texture and colour state are already changed.
    if (quad == nullptr) return;
    SetQuadRect(quad, left, top, width, height, depth);
    // The source size, not the drawn one, so the picture stretches to the quad.
    quad->SetUvRect(part->u, part->v, part->width, part->height);
    // Vertices 0 and 1 are the top edge, 2 and 3 the bottom.
    for (int i = 0; i < 4; ++i) SetQuadColorF(&quad->vertices[i], r, g, b, i < 2 ? topAlpha : bottomAlpha);
    SetScreenFitMode(kFitAboutCentre);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

}  // namespace

void DrawScaledRect(TextureGroup* group, const ImagePartRecord* part, float x, float y, float depth, float r, float g,
                    float b, float a, float scale) {
    DrawPart(group, part, x, y, depth, r, g, b, a, a, scale);
}

void DrawScaledRectGradient(TextureGroup* group, const ImagePartRecord* part, float x, float y, float depth, float r,
                            float g, float b, float a, float a2, float scale) {
    DrawPart(group, part, x, y, depth, r, g, b, a, a2, scale);
}

/*
 * Puts drawables back to neutral values; Reset leaves carried, params, extra and depthBucket
 * alone, and SetDepth touches only z and colour.
 */
#include "battleanim/drawing/sprite.h"

void LibGpu::Sprite::Reset() {
    scaleX = 1.0f;
    scaleY = 1.0f;
    rotation = 0.0f;
    x = y = z = 0;
    drawType = 1;
    colour = {255, 255, 255, 255};
    flags = 0;
    bytes4 = {};
    flags2 = 0;
    colour2 = {255, 255, 255, 255};
    colour3 = {255, 255, 255, 255};
    textureSet = 0;
}

void LibGpu::Basis::SetDepth(int16_t depth) {
    z = depth;
    colour = {255, 255, 255, 255};
}

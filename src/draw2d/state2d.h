// The process-wide render-state values of the 2D layer, read by the vertex writer and the drawing front end. They
// persist until a caller changes them (the fit mode is consumed by every draw).
#pragma once
#include <cstdint>

struct Vertex2D;

struct RenderState2D {
    // Virtual screen (see SetVirtualScreen).
    int32_t virtualKind = 0;
    float virtualWidth = 0.0f;
    float virtualHeight = 0.0f;
    // How the next draw fits its vertices to a window that is not 16:9; -1 after every draw.
    int32_t fitMode = -1;
    // 1: vertex depths are written as (z + 1) * 0.5. Cleared by every change of target or viewport.
    int32_t depthRemap = 0;
    float depthBias = 0.0f;
    float depthBiasClamp = 0.0f;
    float depthBiasSlope = 0.0f;
    uint32_t stencilMode = 0;
    // Stencil tests only ask whether a pixel holds the shape mark (stencil mode 2 writes it, mode 3 tests for it),
    // so a stencil mask over a surface that holds no mark anywhere changes nothing that is ever read. The surface
    // known to hold no mark since it was cleared this frame, or null; and whether the applied stencil state writes
    // the mark (then no surface stays free of it).
    const void* markFreeSurface = nullptr;
    uint8_t stencilWritesMark = 0;
    // The next vertex write returns without drawing (set around a draw known to change nothing).
    uint8_t skipNextDraw = 0;
    uint32_t aspectBarFlags = 3;
    // The drawing front end.
    int32_t textureMode = 0;
    int32_t drawPreset = 0;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    uint8_t transformOn = 0;
    uint8_t transformWithTextureSize = 0;
    const float* transformMatrix = nullptr;
    int32_t depthMode = 0;
    // The frame whose over-capacity refusal was logged last (logged once per frame).
    uint32_t frame = 0;
    uint32_t refusalLoggedFrame = UINT32_MAX;
};

RenderState2D& State2D();
// The client size the layer works with: the display set-up's, or the back buffer's while that is not known.
void ClientSize2D(int32_t& width, int32_t& height);
// Back to the start values (tests).
void ResetState2D();

// Four strip vertices over (left, top) to (right, bottom) at depth z, one colour, showing (u0, v0) to (u1, v1).
void WriteRectStrip(Vertex2D* v, float left, float top, float right, float bottom, float z, uint32_t color,
                    float u0 = 0.0f, float v0 = 0.0f, float u1 = 0.0f, float v1 = 0.0f);

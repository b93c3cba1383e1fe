// Full-target draws between the off-screen targets: DrawOffScreenTexture and the post-effect commands.
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/state2d.h"

namespace {

constexpr int kFrameTarget = 0;
constexpr int kScratchTarget = 3;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A strip over (left, top) to (right, bottom) at depth z showing (u0, v0) to (u1, v1), fit mode 0.
void DrawTargetQuad(float left, float top, float right, float bottom, float z, uint32_t color, float u0, float v0,
                    float u1, float v1) {
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    WriteRectStrip(v, left, top, right, bottom, z, color, u0, v0, u1, v1);
    SetScreenFitMode(0);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
}

// The defaults span the whole texture and stand for any edge that is not written.
struct UvRect {
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

// The texture rectangle of target n's current viewport.
UvRect ViewportUv(int n) {
    UvRect uv;
    GetViewportUvRect(n, uv.left, uv.top, uv.right, uv.bottom);
    return uv;
}

uint32_t PackRecordColor(const DrawCommand2D& command) {
    // Red lands in the lowest byte: r 0x11, g 0x22, b 0x33, a 0x44 give 0x44332211.
    return static_cast<uint32_t>(command.r) | static_cast<uint32_t>(command.g) << 8 |
           static_cast<uint32_t>(command.b) << 16 | static_cast<uint32_t>(command.a) << 24;
}

// Target n bound with viewport 0 and cleared to transparent black (blend preset 0, then unknown).
void BindAndClear(int n) {
    SetRenderTarget2D(n);
    SelectViewport2D(0);
    GetGLib()->Clear(0, 0, 0, 0);
}

// Target 0 copied whole into target 3 (the first two steps of both effects), the copy reduced by `factor` into the
// top-left corner.
void CopyFrameToScratch(float z, float factor) {
    KZT_GLib* glib = GetGLib();
    BindAndClear(kScratchTarget);
    glib->BindOffScreenTexture(kFrameTarget);
    SetDepthMode2D(0, 6, 1);
    glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(1, 0, nullptr);
    const UvRect uv = ViewportUv(kFrameTarget);
    // Maps a factor of the full size to a right and bottom edge in -1..1: 1.0 gives 1 (whole
    // target), 0.5 gives 0, so the quad fills half of each axis.
    const float edge = 2.0f * factor - 1.0f;
    DrawTargetQuad(-1.0f, -1.0f, edge, edge, z, kWhite, uv.left, uv.top, uv.right, uv.bottom);
    // From here target 0 is bound and empty, ready for the caller's draw; the frame's picture now
    // exists only in target 3.
    BindAndClear(kFrameTarget);
    SetDepthMode2D(0, 6, 1);
}

void RunBlur(const DrawCommand2D& command) {
    KZT_GLib* glib = GetGLib();
    const int32_t passes = command.blur.passes;
    const float factor = command.blur.factor;
    // Each pass shrinks the frame into target 3 and stretches it back over target 0, so the next
    // pass starts from this one's result. With passes at 0 or below, nothing is drawn.
    for (int32_t pass = 1; pass <= passes; ++pass) {
        CopyFrameToScratch(command.z, factor);
        glib->BindOffScreenTexture(kScratchTarget);
        glib->SelectFragmentShader(2, 0, nullptr);
        const UvRect uv = ViewportUv(kScratchTarget);
        // Only the last pass carries the record's colour; tinting every pass would multiply it in
        // repeatedly.
        const uint32_t color = pass == passes ? PackRecordColor(command) : kWhite;
        // Samples just the corner the reduced copy filled: a viewport of 0..1 with factor 0.5 is
        // read from 0 to 0.5.
        DrawTargetQuad(-1.0f, -1.0f, 1.0f, 1.0f, command.z, color, uv.left, uv.top,
                       uv.left + (uv.right - uv.left) * factor, uv.top + (uv.bottom - uv.top) * factor);
    }
}

void RunShaderEffect(const DrawCommand2D& command, int preset) {
    KZT_GLib* glib = GetGLib();
    CopyFrameToScratch(0.0f, 1.0f);
    glib->BindOffScreenTexture(kScratchTarget);
    // Must follow the copy, which selects shader programs of its own.
    SelectShaderPreset(preset, command.constants);
    const UvRect uv = ViewportUv(kScratchTarget);
    // x and y shift the full-target quad: x = 0.25 makes it run from -0.75 to 1.25, and the part
    // beyond 1 falls outside the target.
    DrawTargetQuad(command.x - 1.0f, command.y - 1.0f, command.x + 1.0f, command.y + 1.0f, command.z,
                   PackRecordColor(command), uv.left, uv.top, uv.right, uv.bottom);
}

}  // namespace

void DrawOffScreenTexture(int source, int destination, int preset, uint8_t alpha, float scale, int fragmentProgram,
                          const float* constants) {
    KZT_GLib* glib = GetGLib();
    if (glib->shaders->currentVertex != 0) glib->SelectVertexShader(0, nullptr);
    glib->SelectFragmentShader(fragmentProgram, preset, constants);
    SetRenderTarget2D(destination);
    glib->BindOffScreenTexture(source);
    const UvRect uv = ViewportUv(source);
    SetDepthMode2D(0, 6, 1);
    // White with the given alpha, so only opacity changes: alpha 128 gives 0x80FFFFFF.
    const uint32_t color = static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu;
    // The scale is the half-extent around the centre and is also passed as the depth: 0.5 covers
    // the middle half of each axis at z 0.5.
    DrawTargetQuad(-scale, -scale, scale, scale, scale, color, uv.left, uv.top, uv.right, uv.bottom);
}

void RunDrawCommand2D(const DrawCommand2D* command) {
    if (command == nullptr) return;
    // Kind 1 is the blur and kinds 7 to 14 become shader presets 1 to 8; any other kind draws
    // nothing.
    if (command->kind == 1) {
        RunBlur(*command);
    } else if (command->kind >= 7 && command->kind <= 14) {
        RunShaderEffect(*command, command->kind - 6);
    }
}

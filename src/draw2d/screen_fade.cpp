// The screen fade and the screen transition.
#include "draw2d/screen_fade.h"

#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "graphics/core/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// The counter and frame count are floats so that their ratio gives the blend factor directly. The
// colour last drawn is kept apart from the two end colours, which stay unchanged while the fade
// runs.
struct FadeState {
    uint32_t state = kScreenFadeOff;
    FadeColor from{0, 0, 0, 0};
    FadeColor to{0, 0, 0, 0};
    float frames = 0.0f;
    float counter = 0.0f;
    uint32_t keep = 0;
    FadeColor drawn{0, 0, 0, 0};
};

FadeState g_fade;
const float kFadeDepth = std::nextafter(1.0f, 0.0f);

constexpr std::array<TransitionPreset, kTransitionPresetCount> kBuiltInPresets = {{
    {0xf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, {0, 0, 0, 0}},
    {0xf, 0.025f, 0.0005f, 0.0125f, 192, 0, 0, 0, 0, 0, 1, 2, {0, 0, 0, 0}},
    {0xf, 0.03f, 0.0006f, 0.015f, 192, 0, 0, 0, 0, 0, 1, 2, {0, 0, 0, 0}},
    {0xf, 0.03f, 0.0006f, 0.015f, 192, 0, 0, 0, 0, 0, 1, 2, {0, 0, 0, 0}},
    {0xf, 0.045f, 0.0009f, 0.0225f, 192, 1, 48, 0, 0.0003f, 0.02f, 1, -1, {0, 255, 255, 0}},
    {0xf, 0.03f, 0.0003f, 0.0225f, 192, 0, 0, 0, 0, 0, 1, -1, {255, 0, 255, 0}},
    {0xf, 0.03f, 0.0004f, 0.0225f, 192, 0, 0, 0, 0, 0, 1, -1, {255, 255, 0, 0}},
    {0xf, 0.045f, 0.0009f, 0.0225f, 192, 1, 48, 0, 0.0003f, 0.02f, 3, 2, {0, 0, 0, 0}},
    {0xf, 0.04f, 0.0008f, 0.02f, 160, 1, 32, 0, 0.0005f, 0.02f, 1, 10, {0.2f, -0.5f, 0.2f, 0}},
    {0xf, 0.04f, 0.0008f, 0.02f, 240, 0, 0, 0, 0.0005f, 0.01f, 1, 13, {1, 0, 0, 0}},
    {0xf, 0, 0, 0, 160, 1, 32, 0, 0, 0, 1, 10, {0.2f, -0.5f, 0.2f, 0}},
}};

// The table pointer has to be set before first use, because SetEntry and StartScreenTransition
// index it without a null check.
ScreenTransition MakeTransition() {
    ScreenTransition t;
    t.table = kBuiltInPresets.data();
    return t;
}

ScreenTransition g_transition = MakeTransition();

constexpr int kTransitionCapture = 2;
constexpr int kTransitionFrame = 0;

// Whether the 2D layer can draw (a graphics context made its shader set).
bool CanDraw() {
    // The capture target has index 2, so at least three off-screen targets must exist.
    KZT_GLib* glib = GetGLibInstance();
    return glib != nullptr && glib->shaders != nullptr && glib->targetCount > kTransitionCapture;
}

// Base, step and limit of an oscillator from a preset; the step keeps the sign of `signOf`'s step.
void TakePreset(Oscillator& out, float base, float step, float limit, const Oscillator& signOf) {
    // The oscillator's value is left alone, so a change of preset does not make the picture jump
    // back to the middle of its swing. A step of zero in signOf counts as positive. With a preset
    // step of 0.0005 and a running step of -0.0003, the result is -0.0005.
    out.base = base;
    out.step = signOf.step < 0.0f ? -step : step;
    out.limit = limit;
}

void Glide(Oscillator& out, const Oscillator& start, const Oscillator& target, float c) {
    out.base = target.base + (start.base - target.base) * c;
    out.step = target.step + (start.step - target.step) * c;
    out.limit = target.limit + (start.limit - target.limit) * c;
}

// Copies the frame target into the capture target, then makes the frame the drawing target again
// so that later drawing does not land in the capture.
void CaptureFrame(uint8_t alpha) {
    DrawOffScreenTexture(kTransitionFrame, kTransitionCapture, 0, alpha, 1.0f, 1, nullptr);
    SetRenderTarget2D(kTransitionFrame);
}

bool ValidPreset(int n) { return n >= 0 && n < kTransitionPresetCount; }

}  // namespace

// ---- fade --------------------------------------------------------------------------------------------------------

int StartScreenFade(const FadeColor& from, const FadeColor& to, int frames, float, int keep) {
    // Starting over a running fade replaces it at once. The counter must return to 0 here, or the
    // new fade would begin partway through.
    g_fade.from = from;
    g_fade.to = to;
    g_fade.frames = static_cast<float>(frames);
    g_fade.keep = static_cast<uint32_t>(keep);
    g_fade.counter = 0.0f;
    g_fade.state = kScreenFadeRunning;
    return keep;
}

void StopScreenFade() { g_fade.state = kScreenFadeOff; }

// The counter and state advance even when no quad can be drawn, so code waiting on the state still
// sees the fade finish. When the fade is off, the early return leaves the virtual screen and
// texture mode untouched.
void DrawScreenFade() {
    if (g_fade.state != kScreenFadeRunning && g_fade.state != kScreenFadeHeld) return;
    SetVirtualScreen(0);
    // This test comes before the change to held below, so a fade without keep gets one more draw.
    // With 2 frames, draw 1 shows t = 0.5, draw 2 shows t = 1, draw 3 turns held, draw 4 turns off
    // but still paints, and draw 5 returns early.
    if (g_fade.state == kScreenFadeHeld && g_fade.keep == 0) g_fade.state = kScreenFadeOff;
    if (g_fade.counter < g_fade.frames) {
        g_fade.counter += 1.0f;
    } else if (g_fade.state == kScreenFadeRunning) {
        g_fade.state = kScreenFadeHeld;
    }
    float t = g_fade.counter / g_fade.frames;
    // A fade of 0 frames divides 0 by 0. The NaN has to be replaced before the clamp, which would
    // let it through; 0 selects the from colour.
    if (std::isnan(t)) t = 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const auto mix = [t](float a, float b) { return (1.0f - t) * a + t * b; };
    g_fade.drawn = FadeColor{mix(g_fade.from.r, g_fade.to.r), mix(g_fade.from.g, g_fade.to.g),
                             mix(g_fade.from.b, g_fade.to.b), mix(g_fade.from.a, g_fade.to.a)};
    SetColorOperation2D(1);
    SetDrawUntextured();
    SetScreenFitMode(2);
    if (Quad2D* quad = CanDraw() ? GetPrimitiveBuffer(4) : nullptr) {
        // At the far end of the depth range: the last float below 1, which the clipper keeps.
        SetQuadRect(quad, 0.0f, 0.0f, 960.0f, 544.0f, kFadeDepth);
        quad->SetColorF(g_fade.drawn.r, g_fade.drawn.g, g_fade.drawn.b, g_fade.drawn.a);
        quad->SetUvRect(0.0f, 0.0f, 0.0f, 0.0f);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    }
    SetDrawTextured();
    // Virtual screen 4 is set whatever was active before, so a caller that needs another one has
    // to set it again.
    SetVirtualScreen(4);
}

int GetScreenFadeState() { return static_cast<int>(g_fade.state); }

// A negative count is treated as 0. A counter at 10 of 30 moved on by 25 stops at 30, and the
// state stays running until the next draw, which shows the to colour and turns it held.
void AdvanceScreenFade(int frames) {
    if (g_fade.counter < g_fade.frames) {
        g_fade.counter = std::min(g_fade.counter + static_cast<float>(std::max(frames, 0)), g_fade.frames);
    }
}
bool IsScreenFadeKept() { return g_fade.keep != 0; }
FadeColor GetScreenFadeColor() { return g_fade.drawn; }

// ---- transition --------------------------------------------------------------------------------------------------

const std::array<TransitionPreset, kTransitionPresetCount>& BuiltInTransitionPresets() { return kBuiltInPresets; }

ScreenTransition& GetScreenTransition() { return g_transition; }

// Clamping also pulls the value back when a glide has shrunk the limit below it. With limit 0 and
// a positive step both tests hold, so the step is turned round twice and keeps its sign while the
// value rests at 0.
void StepOscillator(Oscillator& o) {
    o.value += o.step;
    if (o.value >= o.limit) {
        o.value = o.limit;
        o.step = -o.step;
    }
    if (o.value <= -o.limit) {
        o.value = -o.limit;
        o.step = -o.step;
    }
}

// An out-of-range number leaves the record as it is. Clearing the remaining count drops a glide in
// progress, which would otherwise overwrite these values on the next draw.
void ScreenTransition::SetEntry(int n) {
    if (!ValidPreset(n)) return;
    const TransitionPreset& p = table[n];
    flags = p.flags;
    TakePreset(zoom, p.zoomBase, p.zoomStep, p.zoomLimit, zoom);
    TakePreset(alpha, p.alphaBase, p.alphaStep, p.alphaLimit, alpha);
    TakePreset(angle, p.angleBase, p.angleStep, p.angleLimit, angle);
    blendPreset = p.blendPreset;
    program = p.program;
    std::copy(std::begin(p.constants), std::end(p.constants), constants);
    current = n;
    remaining = 0;
}

// The order is capture on request, glide, oscillators, overlay, then capture of the result. Glide
// and oscillators also advance when nothing can be drawn, so the timing does not depend on the
// device.
void ScreenTransition::Draw() {
    const bool drawing = CanDraw();
    KZT_GLib* glib = GetGLibInstance();
    // A single capture request only takes the picture and returns, so that call does not use up a
    // glide frame. With bit 7 set, the same call goes on to draw.
    if (capture != 0 || (flags & 0x80) != 0) {
        if (drawing) {
            ResetShadersIfChanged(0, 1);
            ResetShadersIfChanged(0, 1);
            CaptureFrame(192);
            ResetShadersIfChanged(0, 1);
        }
        capture = 0;
        if ((flags & 0x80) == 0) return;
    }
    // Counting down before dividing makes the last step land exactly on the target: over 4 frames
    // c is 0.75, 0.5, 0.25 and 0. The total is not zero here, because both counts start from the
    // same number.
    if (remaining > 0) {
        --remaining;
        const float c = static_cast<float>(remaining) / static_cast<float>(total);
        Glide(zoom, zoomStart, zoomTarget, c);
        Glide(alpha, alphaStart, alphaTarget, c);
        Glide(angle, angleStart, angleTarget, c);
        for (int k = 0; k < 4; ++k) {
            constants[k] = constantsTarget[k] + (constantsStart[k] - constantsTarget[k]) * c;
        }
        // A glide to preset 0 keeps the old preset current until this point, so the old look fades
        // out before drawing stops.
        if (remaining == 0) current = target;
    }
    if (active == 0 || current == 0) return;

    if (drawing) {
        ResetShadersIfChanged(0, 1);
        SetRenderTarget2D(kTransitionFrame);
        glib->SelectVertexShader(0, nullptr);
        glib->SelectFragmentShader(program == -1 ? 2 : program, blendPreset, constants);
        glib->BindOffScreenTexture(kTransitionCapture);
    }
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    if (drawing) {
        GetViewportUvRect(kTransitionCapture, left, top, right, bottom);
        SetDepthMode2D(0, 6, 1);
    }

    if ((flags & 0x1) != 0) StepOscillator(zoom);
    // The sum widens the quad on all four sides: 0.04 puts the corners at -1.04 and 1.04, so the
    // old picture grows a little past the screen edges.
    const float s = zoom.value + zoom.base;
    if ((flags & 0x4) != 0) StepOscillator(alpha);
    // The clamp keeps the alpha within its byte before the shift. A base of 192 with a limit of 48
    // swings between 144 and 240.
    const uint32_t a = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(alpha.value + alpha.base), 0, 255));
    uint32_t r = 255, g = 255, b = 255;
    if (program == -1) {
        // Constants 0, 255 and 255 invert to red 255, green 0 and blue 0, which is a pure red
        // tint.
        r = ~static_cast<uint32_t>(static_cast<int32_t>(constants[0])) & 0xFFu;
        g = ~static_cast<uint32_t>(static_cast<int32_t>(constants[1])) & 0xFFu;
        b = ~static_cast<uint32_t>(static_cast<int32_t>(constants[2])) & 0xFFu;
    }
    const uint32_t color = a << 24 | b << 16 | g << 8 | r;
    lastColor = color;
    if ((flags & 0x2) != 0) StepOscillator(angle);
    if (!drawing) return;
    Vertex2D* v = GetPrimitiveVertices(4);
    if (v == nullptr) return;
    v[0] = Vertex2D{-1.0f - s, -1.0f - s, 0.0f, 0.0f, color, left, top};
    v[1] = Vertex2D{1.0f + s, -1.0f - s, 0.0f, 0.0f, color, right, top};
    v[2] = Vertex2D{-1.0f - s, 1.0f + s, 0.0f, 0.0f, color, left, bottom};
    v[3] = Vertex2D{1.0f + s, 1.0f + s, 0.0f, 0.0f, color, right, bottom};
    if ((flags & 0x2) != 0) RotateScaleVertices(v, 4, 1.0f, angle.value + angle.base);
    SetScreenFitMode(0);
    DrawVertices2D(kTopologyTriangleStrip, v, 4);
    SetRenderTarget2D(-1);
    // The capture is taken after the overlay is blended in, so the next call draws a picture that
    // already holds the earlier ones; this is what builds the trail.
    CaptureFrame(255);
    ResetShadersIfChanged(0, 0);
}

void ResetScreenTransition() {
    g_transition.table = kBuiltInPresets.data();
    g_transition.SetEntry(0);
    g_transition.active = 0;
    g_transition.capture = 0;
}

// The table is kept by pointer, so it must outlive its use and hold kTransitionPresetCount
// entries. Preset 0 is current at first, so nothing is overlaid until StartScreenTransition
// chooses another.
void SetScreenTransitionTable(const TransitionPreset* table) {
    g_transition.table = table != nullptr ? table : kBuiltInPresets.data();
    g_transition.SetEntry(0);
    g_transition.active = 1;
    g_transition.capture = 1;
}

// The present values become the start, so a call during a glide continues from the point reached.
void StartScreenTransition(int n, int frames) {
    if (!ValidPreset(n)) return;
    ScreenTransition& t = g_transition;
    const TransitionPreset& p = t.table[n];
    t.zoomStart = t.zoom;
    t.alphaStart = t.alpha;
    t.angleStart = t.angle;
    t.total = frames;
    t.remaining = frames;
    t.target = n;
    TakePreset(t.zoomTarget, p.zoomBase, p.zoomStep, p.zoomLimit, t.zoomTarget);
    TakePreset(t.alphaTarget, p.alphaBase, p.alphaStep, p.alphaLimit, t.alphaTarget);
    TakePreset(t.angleTarget, p.angleBase, p.angleStep, p.angleLimit, t.angleTarget);
    // For preset 0 the old blend, program and flags stay in use while the values glide. Going from
    // alpha base 192 to preset 0 over 60 draws, the base is 96 after 30.
    if (n != 0) {
        t.current = n;
        t.blendPreset = p.blendPreset;
        t.program = p.program;
        t.flags = p.flags;
    }
    for (int k = 0; k < 4; ++k) {
        // The flags tested are the new preset's, or the old one's for preset 0. Setting start and
        // target alike makes the glide formula return the same constant on each draw.
        if ((t.flags & (0x100 << k)) != 0) {
            t.constants[k] = t.constantsStart[k] = t.constantsTarget[k] = p.constants[k];
        } else {
            t.constantsStart[k] = t.constants[k];
            t.constantsTarget[k] = p.constants[k];
        }
    }
}

int IsScreenTransitionActive() { return g_transition.active; }

void DrawScreenTransition() { g_transition.Draw(); }

// Changes the positions in place and leaves colours and texture coordinates alone. At scale 1 and
// a quarter turn, (1, 0) becomes (0, 1).
void RotateScaleVertices(Vertex2D* vertices, int count, float scale, float angle) {
    if (vertices == nullptr) return;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Row vectors: x' = x cos a - y sin a, y' = x sin a + y cos a.
    const float rotation[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float scaling[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m[16];
    // Scaling first, then the rotation: m = scaling x rotation.
    sce::SampleUtil::Graphics::MultiplyMatrix4(rotation, m, scaling);
    for (int i = 0; i < count; ++i) {
        Vertex2D& v = vertices[i];
        const float x = v.x, y = v.y, z = v.z;
        const float ox = x * m[0] + y * m[4] + z * m[8] + m[12];
        const float oy = x * m[1] + y * m[5] + z * m[9] + m[13];
        const float oz = x * m[2] + y * m[6] + z * m[10] + m[14];
        const float ow = x * m[3] + y * m[7] + z * m[11] + m[15];
        v.x = ox / ow;
        v.y = oy / ow;
        v.z = oz / ow;
    }
}

/*
 * Steps animated values and draws flat rectangles from a configuration made of them. DrawRect
 * fills a default configuration and hands it to DrawConfigQuad, which sets the virtual screen,
 * draws an optional frame and then the rectangle; each of the two passes resolves its own colour.
 * Drawing reads only the current field of a slot, so an animation becomes visible once its owner
 * has called Step.
 */
#include "intermission/scenekit/draw_config.h"

#include "draw2d/renderer2d.h"
#include "draw2d/render_state_scope.h"

#include <algorithm>

void AnimatedValue::Set(float v) {
    current = start = target = v;
    frames = 0;
}

void AnimatedValue::StartTo(float to, int32_t frameCount) {
    // The run begins at the value shown now, so retargeting in the middle of an animation causes
    // no jump.
    start = current;
    target = to;
    frames = frameCount;
}

// The elapsed count runs from the start of the animation, not from the last call, so the result
// depends on start, target and elapsed alone and skipped frames add no error.
bool AnimatedValue::Step(int32_t elapsed) {
    if (frames == 0) return false;
    if (elapsed >= frames) {
        current = target;
        frames = 0;
        return false;
    }
    // t is the share of the run gone by. From 0 to 100 over 10 frames at elapsed 5, t is 0.5:
    // linear gives 50, ease-in 100 - 100 * 0.75 = 25, ease-out 100 - 100 * 0.25 = 75.
    const float t = static_cast<float>(elapsed) / static_cast<float>(frames);
    const float d = target - start;
    if (easing == kLinear) {
        current = target - d * (1 - t);
    } else if (easing == kEaseIn) {
        current = target - d * (1 - t * t);
    } else {
        current = target - d * (1 - t) * (1 - t);
    }
    return true;
}

namespace pelk {

DrawConfig::DrawConfig(float x, float y, float depth, float width, float height, float sourceX, float sourceY,
                       float sourceWidth, float sourceHeight, int32_t kindValue, uint32_t flagWord)
    : DrawConfig() {
    kind = kindValue;
    flags = flagWord;
    const std::pair<Slot, float> given[] = {{kX, x},           {kY, y},         {kDepth, depth},
                                            {kWidth, width},   {kHeight, height}, {kBaseWidth, width},
                                            {kBaseHeight, height}, {kSourceX, sourceX}, {kSourceY, sourceY},
                                            {kSourceWidth, sourceWidth}, {kSourceHeight, sourceHeight}};
    // Only current is written; start and target stay 0 until StartTo or Set fills them.
    for (const auto& [slot, value] : given) At(slot).current = value;
}

DrawConfig::DrawConfig() {
    for (const Slot slot : {kScale, kRed, kGreen, kBlue, kAlpha, kExtraFactor}) At(slot).current = 1.0f;
}

}  // namespace pelk

namespace {

constexpr std::array<QuadColor, 7> kQuadColorPresets = {{{0.4f, 0.2f, 0.2f, 1},
                                                         {0.2f, 0.4f, 0.2f, 1},
                                                         {0.2f, 0.2f, 0.4f, 1},
                                                         {0.4f, 0.4f, 0.2f, 1},
                                                         {0.4f, 0.4f, 0.4f, 1},
                                                         {0, 0, 0, 1},
                                                         {0.2f, 0.2f, 0.2f, 1}}};

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

QuadColor Clamped(QuadColor c) { return {Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}; }

// The clamp comes after the factor, so 0.9 * 1.2 = 1.08 is held at 1; alpha is not scaled.
QuadColor ScaledRgb(QuadColor c, float factor) { return Clamped({c.r * factor, c.g * factor, c.b * factor, c.a}); }

// The quad itself: untextured, colour operation 1, one colour, the flagged corner darkened.
void DrawPlainQuad(const pelk::DrawConfig& config, const QuadColor* color, uint32_t flags) {
    using pelk::DrawConfig;
    const QuadColor c = ResolveQuadColor(config, color, flags);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetDrawUntextured();
    SetColorOperation2D(1);
    // The scale multiplies the size but not the position, so a scaled rectangle grows away from
    // its x, y corner.
    const float scale = config.Value(DrawConfig::kScale);
    SetQuadRect(quad, config.Value(DrawConfig::kX), config.Value(DrawConfig::kY),
                config.Value(DrawConfig::kWidth) * scale, config.Value(DrawConfig::kHeight) * scale,
                config.Value(DrawConfig::kDepth));
    quad->SetColorF(c.r, c.g, c.b, c.a);
    // 0x200 gives corner 2, which is vertex 1 of the strip. 0 and 5..15 darken nothing, which also
    // keeps the index inside the four vertices.
    const uint32_t corner = (flags & quadflag::kCornerMask) >> quadflag::kCornerShift;
    if (corner >= 1 && corner <= 4) {
        constexpr float kTwoThirds = 2.0f / 3.0f;
        SetQuadColorF(&quad->vertices[corner - 1], c.r * kTwoThirds, c.g * kTwoThirds, c.b * kTwoThirds, c.a);
    }
    SetScreenFitMode(3);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
}

}  // namespace

const QuadColor* GetQuadColorPreset(uint32_t preset) {
    return preset >= 1 && preset <= kQuadColorPresets.size() ? &kQuadColorPresets[preset - 1] : nullptr;
}

QuadColor ResolveQuadColor(const pelk::DrawConfig& config, const QuadColor* color, uint32_t flags) {
    using pelk::DrawConfig;
    QuadColor c;
    // Preset numbers 0 and 8..15 give null and fall through to the given colour or the
    // configuration's.
    if (const QuadColor* preset = GetQuadColorPreset(flags & quadflag::kPresetMask)) {
        c = *preset;
    } else if (color != nullptr) {
        c = *color;
    } else {
        c = {config.Value(DrawConfig::kRed), config.Value(DrawConfig::kGreen), config.Value(DrawConfig::kBlue),
             config.Value(DrawConfig::kAlpha)};
    }
    c = Clamped(c);
    // The changes add up, and their order matters because each one clamps. White with kRaised and
    // kBrighter becomes 0.8, then 0.96; brightening first would be cut to 1 and end at 0.8.
    if ((flags & quadflag::kRaised) != 0) c = ScaledRgb(c, 0.8f);
    if ((flags & quadflag::kHalfAlpha) != 0) c.a = Unit(c.a * 0.5f);
    if ((flags & quadflag::kDarker) != 0) c = ScaledRgb(c, 0.8f);
    if ((flags & quadflag::kBrighter) != 0) c = ScaledRgb(c, 1.2f);
    return c;
}

void DrawConfigQuad(const pelk::DrawConfig& config, const QuadColor* color, uint32_t flags) {
    using pelk::DrawConfig;
    RenderStateScope saved;
    saved.Save();
    SetVirtualScreen(4);
    if ((flags & quadflag::kRaised) != 0) {
        // The frame is a changed copy, since config is still needed for the rectangle itself.
        // Moving it by 2 and growing it by 4 leaves a 2 pixel rim on each side at scale 1.
        DrawConfig frame = config;
        frame.At(DrawConfig::kX).current -= 2;
        frame.At(DrawConfig::kY).current -= 2;
        frame.At(DrawConfig::kWidth).current += 4;
        frame.At(DrawConfig::kHeight).current += 4;
        DrawPlainQuad(frame, color, flags);
        // Without clearing the bit the inner rectangle would be darkened like its frame and the
        // rim would not show.
        flags &= ~quadflag::kRaised;
    }
    DrawPlainQuad(config, color, flags);
    saved.Restore();
}

void DrawRect(float x, float y, float depth, float width, float height, uint32_t flags) {
    using pelk::DrawConfig;
    DrawConfig config;
    config.At(DrawConfig::kX).current = x;
    config.At(DrawConfig::kY).current = y;
    config.At(DrawConfig::kDepth).current = depth;
    config.At(DrawConfig::kWidth).current = width;
    config.At(DrawConfig::kHeight).current = height;
    DrawConfigQuad(config, nullptr, flags);
}

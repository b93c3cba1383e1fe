/*
 * Applies a draw block's colour rules and makes temporary changes to the block for pulsing and
 * dimming. PushPulse and DimOn store the old values in statics of this file, and PopPulse and
 * DimOff write them back, so each pair must be closed on the same block before another one opens.
 */
#include "draw2d/skin/draw_param.h"

#include "draw2d/text/glyph_atlas.h"
#include "base/pulse_timers.h"

#include <algorithm>

DrawParam& InitDrawParam(DrawParam& param) {
    const int32_t index = param.overrideIndex;
    param = DrawParam{};
    param.overrideIndex = index;
    return param;
}

void InitDrawParamAlt(DrawParam* param) {
    if (param != nullptr) InitDrawParam(*param);
}

void DrawParam::ModulateColor(uint32_t& color, const DrawParam* param, uint32_t ignored) {
    if (param == nullptr) return;
    // Masks a copy, so the block's own flags are unchanged.
    const uint32_t f = param->flags & ~ignored;
    if ((f & drawflag::kColorOverride) != 0) color = param->colorOverride;
    if ((f & (drawflag::kBrightness | drawflag::kAlpha)) == 0) return;
    // Scales one byte in place: 200 with factor 128 gives 100. A factor above 256 can wrap: 255
    // with 300 gives 298, stored as 42.
    auto scale = [&](int byte, uint32_t factor) {
        const uint32_t shift = static_cast<uint32_t>(byte) * 8;
        const uint32_t value = ((color >> shift) & 0xffu) * factor / 256u;
        color = (color & ~(0xffu << shift)) | ((value & 0xffu) << shift);
    };
    if ((f & 0x20) != 0) scale(0, param->brightness);
    if ((f & 0x40) != 0) scale(1, param->brightness);
    if ((f & 0x80) != 0) scale(2, param->brightness);
    if ((f & drawflag::kAlpha) != 0) scale(3, param->alpha);
}

void DrawParam::ClearFitWidth(DrawParam* param) {
    if (param != nullptr) {
        param->flags &= ~drawflag::kFitWidth;
        param->fitScale = 1.0f;
    }
    SetTextFitFlag(0);
}

namespace {
struct PulseSave {
    void* userData = nullptr;
    uint32_t flags = 0;
    uint16_t channel = 0;
};
PulseSave g_pulseSave;
}  // namespace

void DrawParam::PushPulse(DrawParam* param, int timer, bool invert, bool plain, bool toBrightness, int maximum,
                          int minimum) {
    if (param == nullptr || (param->flags & drawflag::kPulseLock) != 0) return;
    g_pulseSave.userData = param->userData;
    g_pulseSave.flags = param->flags;
    // This bit is off only during the pulse; PopPulse restores it with the saved flags.
    param->flags &= ~0x80000000u;
    const int v = GetPulseTimerValue(timer == -1 ? 1 : timer);
    int g = plain ? v : v + (v >> 1);
    // The minimum is applied last, so it wins if it exceeds the maximum.
    g = std::max(std::min(g, maximum), minimum);
    uint16_t* channel = nullptr;
    if (toBrightness) {
        param->flags |= drawflag::kBrightness;
        channel = &param->brightness;
    } else {
        param->flags |= drawflag::kAlpha;
        channel = &param->alpha;
    }
    g_pulseSave.channel = *channel;
    // Combines the pulse with the saved value: 256 with a saved 128 gives 128. The result may fall
    // below minimum.
    if ((g_pulseSave.flags & drawflag::kAlpha) != 0) g = std::min((g * g_pulseSave.channel) >> 8, maximum);
    *channel = static_cast<uint16_t>(invert ? 256 - g : g);
}

// Pass the same toBrightness as to PushPulse, since one saved value serves both channels.
void DrawParam::PopPulse(DrawParam* param, bool toBrightness) {
    if (param == nullptr || (param->flags & drawflag::kPulseLock) != 0) return;
    param->userData = g_pulseSave.userData;
    param->flags = g_pulseSave.flags;
    (toBrightness ? param->brightness : param->alpha) = g_pulseSave.channel;
}

void ResetPulseTimer(int n) { RestartPulseTimer(n == -1 ? 1 : n, true); }

namespace {
uint16_t g_dimSave = 256;
}  // namespace

void DrawParam::DimOn(DrawParam* param) {
    if (param == nullptr) return;
    // A second DimOn before DimOff would save the halved value, 128 instead of 256.
    g_dimSave = param->brightness;
    param->brightness = static_cast<uint16_t>(param->brightness / 2);
    param->flags |= drawflag::kBrightness;
}

void DrawParam::DimOff(DrawParam* param) {
    if (param == nullptr) return;
    param->flags &= ~drawflag::kBrightness;
    param->brightness = g_dimSave;
}

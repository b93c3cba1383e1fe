// The per-draw parameter block every skin draw carries: an offset from the layout position, colour and alpha scaling
// or replacement, text overrides, a replacement texture and the flags below. Callers own it, initialise it with
// InitDrawParam, change a few fields and pass it by pointer; the skin layer changes some fields for the length of one
// element and puts them back.
#pragma once
#include <cstdint>

struct TextureGroup;

namespace drawflag {
inline constexpr uint32_t kRect = 0x1;             // a frame takes the rectangle of the block
inline constexpr uint32_t kRectX = 0x4;            // quads take left and right x from x0, x1
inline constexpr uint32_t kRectY = 0x8;            // quads take top and bottom y from y0, y1
inline constexpr uint32_t kPlaced = 0x10;          // the next positioned reference adds no offset (then cleared)
inline constexpr uint32_t kBrightness = 0xe0;      // red 0x20, green 0x40, blue 0x80 scaled by the brightness
inline constexpr uint32_t kAlpha = 0x100;          // alpha scaled by the alpha
inline constexpr uint32_t kColorOverride = 0x200;  // the colour replaced before scaling
inline constexpr uint32_t kPaletteOverride = 0x400;
inline constexpr uint32_t kUserPoints = 0x8000;    // image points from the user data
inline constexpr uint32_t kDashes = 0x10000;
inline constexpr uint32_t kQuestionMarks = 0x20000;
inline constexpr uint32_t kLeadingZeros = 0x40000;
inline constexpr uint32_t kNoOutline = 0x80000;
inline constexpr uint32_t kPulseLock = 0x100000;
inline constexpr uint32_t kMaxWidth = 0x200000;
inline constexpr uint32_t kColorOperation = 0x400000;
inline constexpr uint32_t kKeepState = 0x800000;
inline constexpr uint32_t kFitWidth = 0x2000000;
}  // namespace drawflag

struct DrawParam {
    float x = 0, y = 0;                    // normalised, added to the layout position
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // replacement edges (flags 0x1, 0x4, 0x8)
    uint16_t brightness = 256;             // 256 = unchanged
    uint16_t alpha = 256;
    uint32_t colorOverride = 0;  // bytes R, G, B, A
    uint8_t paletteIndex = 0;
    int32_t colorOperation = 1;
    uint32_t flags = 0;
    void* userData = nullptr;
    const void* userData2 = nullptr;  // the button-hint key item
    float maxTextWidth = 0;           // normalised; 2.0 spans the screen
    float fitScale = 1.0f;
    TextureGroup* overrideGroup = nullptr;
    int32_t overrideIndex = 0;
    uint64_t reserved = 0;

    // The colour rule: the override replaces the colour (0x200), then red, green, blue and alpha are scaled
    // (integer, truncating, wrapping within the byte). `ignored` flags are left out. Nothing for a null block.
    static void ModulateColor(uint32_t& color, const DrawParam* param, uint32_t ignored = 0);
    // Clears the fit flag and scale (when a block is given) and turns the text layer's fit setting off.
    static void ClearFitWidth(DrawParam* param);
    // Pulses the alpha (or the brightness) by pulse timer n (-1 means 1): g = v + v / 2 unless plain, clamped to
    // [minimum, maximum]; 256 - g when inverted. One save level for the whole process: pop before the next push.
    static void PushPulse(DrawParam* param, int timer, bool invert, bool plain, bool toBrightness, int maximum,
                          int minimum);
    static void PopPulse(DrawParam* param, bool toBrightness);
    // Half brightness: DimOn keeps the brightness (one save level for the process), halves it and turns brightness
    // scaling on; DimOff turns it off and puts the kept value back. Nothing for a null block.
    static void DimOn(DrawParam* param);
    static void DimOff(DrawParam* param);
};

// Every field to its initial value except the override texture index.
DrawParam& InitDrawParam(DrawParam& param);
void InitDrawParamAlt(DrawParam* param);
// Pulse timer n (-1 means 1) to its maximum.
void ResetPulseTimer(int n);

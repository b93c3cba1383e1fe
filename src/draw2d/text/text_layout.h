// Text layout: a UTF-8 string turned into textured glyph quads of one glyph atlas and drawn in one draw call, or
// measured with the same rules. Positions are normalised target coordinates (x -1 left to 1 right, y -1 top to 1
// bottom); sizes are virtual-screen pixels. Lines break only at LF or the \n code; the layout never wraps, and a
// line that would pass the maximum width ends with U+2026.
//
// Control codes (a one-byte backslash, then):
//   \\            one backslash                  \n        line break
//   \a d1 d2      button icon of number d1 d2    \c k      colour k ('1'..'?' = table entry 1..15; else the start)
//   \t1, \t2      to tab stop 1 or 2             \t        to tab stop 1 (the next character stays)
//   \mx           remember the column            \jx       jump to the remembered column (kept across calls)
//   anything else draws a backslash (after \m or \j without x the letter is dropped).
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class Texture;
}
class FontManager;

struct TextLayoutParams {
    float glyphWidth = 0;   // O, pixels
    float glyphHeight = 0;  // P, pixels
    float charPitch = 0;    // advance per character in fixed pitch; not above 0: the glyph width
    float linePitch = 0;    // exactly 0: the glyph height; negative moves lines up
    uint32_t color = 0xFFFFFFFFu;  // bytes R, G, B, A in memory
    int32_t atlasIndex = 0;        // 3 or more: atlas 0
    uint8_t proportional = 0;
    float proportionalSpacing = 0;
    uint8_t outline = 0;
    uint32_t outlineColor = 0xFF000000u;
    int32_t alignment = 0;  // 0 left, 1 centred on the start x, 2 right-aligned to it
    uint8_t lineAtATime = 0;
    uint8_t slantOn = 0;
    float slantShear = 0;   // pixels the top edge moves right
    float maxWidth = 0;     // normalised units; 0 none
    int32_t tabStop1 = 0;   // pixels from the line start
    int32_t tabStop2 = 0;
    int32_t blendPreset = 1;
};

struct ButtonIconRequest {
    sce::SampleUtil::Graphics::Texture* firstImage = nullptr;
    sce::SampleUtil::Graphics::Texture* secondImage = nullptr;
    char keyText[32] = {};
    uint8_t textFlag = 0;
};

inline constexpr uint32_t kIconKeyTextColor = 0xFF20A8DAu;
inline constexpr int32_t kMaxIconsPerCall = 64;

// Draws one line (line-at-a-time) or the whole text from (x, y). The out-values get the x after the last glyph and
// the y of the line after the last break. Returns the rest of the text after a break with line-at-a-time, else
// null (also for an atlas that was never built, which draws nothing).
const char* LayoutText(FontManager& manager, float x, float y, const char* text, const TextLayoutParams& params,
                       float* endX, float* nextY);
// Width of the widest line in normalised units (of the first line with line-at-a-time); 0 for a null text.
float MeasureLayoutWidth(FontManager& manager, const char* text, const TextLayoutParams& params);
// The images (or key text) of icon n for the active input family: 48..54 fixed images, 0..46 input actions; any
// other number leaves the request empty.
void ResolveButtonIcon(uint32_t n, ButtonIconRequest& request);

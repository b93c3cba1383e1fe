/*
 * Turns strings and numbers into calls of the layout code. Settings gather in g_textStyleState;
 * ApplyGlobals copies them into a TextStyle record, multiplying base colour by palette colour, and
 * LayoutParamsOf turns the record into layout parameters. Drawing and measuring both pass through
 * LayoutParamsOf, so a measured width fits the drawn text while the settings stay the same. A
 * setting changed after ApplyGlobals reaches the glyphs only at the next one, which
 * DrawTextWithFlags, DrawNumber and MeasureWidth call themselves and DrawLines and
 * DrawTextWithStyle do not.
 */
#include "draw2d/text/text_style.h"

#include "draw2d/renderer2d.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/pixel_cast.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr std::array<uint32_t, kTextPaletteSize> kDefaultTextPalette = {
    0xffffffff, 0xff486bea, 0xfff0f058, 0xff60e0f0, 0xff50b050, 0xff009cee, 0xffc17f5c, 0xff4050ff,
    0xffff7058, 0xff789810, 0xff00c8c8, 0xffff5058, 0xffd098f0, 0xff010101, 0xff0e006c, 0xff312d01,
    0xffffffff, 0xff486bea, 0xfff0f058, 0xff60e0f0, 0xff50b050, 0xff009cee, 0xffc17f5c, 0xff4050ff,
};

std::array<uint32_t, kTextPaletteSize> g_textPalette = kDefaultTextPalette;
TextStyleState g_textStyleState;
std::unique_ptr<TextStyle> g_textStyle;

// The fields SetTextShadow sets, as SaveTextStyleExtras keeps them.
struct SavedExtras {
    std::array<float, 8> sizes;
    uint16_t flag;
    std::array<uint8_t, 5> bytes;
};
// Starts with the default sizes and no flag, so RestoreTextStyleBackup before a first save writes
// the same values as a fresh TextStyleState.
SavedExtras g_savedExtras{TextStyleState{}.extraSizes, 0, {}};

// Half the virtual screen, in whole pixels (at least 1).
void HalfScreen(int32_t& halfW, int32_t& halfH) {
    int32_t w = 0;
    int32_t h = 0;
    GetVirtualScreenSize(w, h);
    // Callers divide by these halves, so a screen size of 0 or 1 must still give 1.
    halfW = std::max(1, w / 2);
    halfH = std::max(1, h / 2);
}

uint8_t ByteOf(uint32_t color, int i) { return static_cast<uint8_t>(color >> (8 * i)); }

// Layout parameters as a draw or a measurement of the record takes them: atlas 2, no outline from atlas index 2.
TextLayoutParams LayoutParamsOf(const TextStyle& style, int32_t alignment) {
    TextLayoutParams params;
    style.ToLayoutParams(params, alignment);
    // ToLayoutParams leaves the atlas index and the colour alone, so both are set here. The
    // record's own index serves only to drop the outline.
    if (style.atlasIndex == 2) params.outline = 0;
    params.atlasIndex = 2;
    params.color = style.PackedColor();
    return params;
}

// With alignment 0 one LayoutText call takes the whole text. Otherwise each call takes one line
// and returns the rest, and every line starts again from style.x because centring and right
// alignment refer to that x. An empty text draws nothing and gives the start position back.
void DrawFromRecord(TextStyle& style, const char* text, int32_t alignment, float* endX, float* endY) {
    FontManager& manager = GetFontManager();
    const TextLayoutParams params = LayoutParamsOf(style, alignment);
    float y = style.y;
    float x = style.x;
    const char* rest = text;
    while (rest != nullptr && *rest != 0) {
        float lineEnd = x;
        float nextY = y;
        rest = LayoutText(manager, style.x, y, rest, params, &lineEnd, &nextY);
        x = lineEnd;
        if (rest != nullptr) y = nextY;
    }
    if (endX != nullptr) *endX = x;
    if (endY != nullptr) *endY = y;
}

}  // namespace

TextStyleState& GetTextStyleState() { return g_textStyleState; }
std::array<uint32_t, kTextPaletteSize>& GetTextPalette() { return g_textPalette; }

void SetTextSize(float width, float height, float charSpacing, float lineSpacing) {
    TextStyleState& s = g_textStyleState;
    s.textWidth = width;
    s.textHeight = height;
    s.textCharSpacing = charSpacing;
    s.textLineSpacing = lineSpacing;
}

void SetNumberTextSize(float width, float height, float charSpacing) {
    TextStyleState& s = g_textStyleState;
    s.numberWidth = width;
    s.numberHeight = height;
    s.numberCharSpacing = charSpacing;
}

uint32_t SetTextColorIndex(int16_t index) {
    // Indexes come from skin data too: one outside the palette leaves the colour as it is.
    if (index < 0 || index >= static_cast<int16_t>(kTextPaletteSize)) return g_textStyleState.paletteColor;
    g_textStyleState.paletteIndex = index;
    // The colour is copied here, so a later change of the palette entry shows only after the index
    // is set again.
    g_textStyleState.paletteColor = g_textPalette[static_cast<std::size_t>(index)];
    return g_textStyleState.paletteColor;
}

void SelectTextColorIndex(int16_t index) { SetTextColorIndex(index); }

void SetTextColorRGBA(int32_t r, int32_t g, int32_t b, int32_t a) {
    // Replaces the palette factor of the colour and leaves the palette index as it was. The parts
    // are added, not masked, so each must be 0..255: 255, 128, 0, 255 gives 0xFF0080FF, while 256
    // for red would add 1 to green.
    g_textStyleState.paletteColor = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                                    static_cast<uint32_t>(b) * 65536u + static_cast<uint32_t>(a) * 16777216u;
}

void SetTextColor(uint32_t color) { g_textStyleState.baseColor = color; }
void SetTextColorAlt(uint32_t color) { SetTextColor(color); }
void SetTextOutline(int32_t on) { g_textStyleState.outline = static_cast<uint8_t>(on); }
void SetTextOutlineColor(uint32_t) {}

void SetTextSlant(float shear) {
    g_textStyleState.slantShear = shear;
    g_textStyleState.slantOn = 1;
}

void ClearTextSlant() { g_textStyleState.slantOn = 0; }

void SetTextShadow(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, uint8_t b0,
                   uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
    TextStyleState& s = g_textStyleState;
    s.extraSizes = {x1, y1, x2, y2, x3, y3, x4, y4};
    s.extraBytes = {b0, b1, b2, b3, b4};
    s.extraFlag = 1;
}

void ClearTextShadow() {
    g_textStyleState.extraFlag = 0;
    g_textStyleState.extraBytes = {};
}

void SetTextStyleExtraFlag(int32_t value) { g_textStyleState.extraFlag = static_cast<uint16_t>(value); }
void SetTextStyleExtraValue(int32_t value) { g_textStyleState.extraBytes[0] = static_cast<uint8_t>(value); }

void SetTextColorOperation(int32_t mode) {
    SetColorOperation2D(mode);
    g_textStyleState.colorOperation = mode;
}

uint32_t ResetTextStyleColor() {
    // Replaces the whole state, then takes entry 0 of the live palette instead of the struct's
    // white. Only the copy of the colour operation is reset, not the 2D layer's own, so a caller
    // that needs both calls SetTextColorOperation as well.
    g_textStyleState = TextStyleState{};
    g_textStyleState.paletteColor = g_textPalette[0];
    return g_textStyleState.paletteColor;
}

void ResetTextStyle() { ResetTextStyleColor(); }

void SaveTextStyleExtras() {
    const TextStyleState& s = g_textStyleState;
    // There is one backup: a second save before a restore overwrites it, by then with the defaults
    // unless the fields were set again. The copy must come before the reset, which wipes the
    // fields.
    g_savedExtras = {s.extraSizes, s.extraFlag, s.extraBytes};
    ResetTextStyle();
}

void RestoreTextStyleBackup() {
    TextStyleState& s = g_textStyleState;
    s.extraSizes = g_savedExtras.sizes;
    s.extraFlag = g_savedExtras.flag;
    s.extraBytes = g_savedExtras.bytes;
}

void TextStyle::Reset() { *this = TextStyle{}; }

uint32_t TextStyle::PackedColor() const {
    return static_cast<uint32_t>(color[0]) | static_cast<uint32_t>(color[1]) << 8 |
           static_cast<uint32_t>(color[2]) << 16 | static_cast<uint32_t>(color[3]) << 24;
}

void TextStyle::ApplyGlobals(bool numberStyle) {
    const TextStyleState& s = g_textStyleState;
    glyphWidth = WholePixel(numberStyle ? s.numberWidth : s.textWidth);
    glyphHeight = WholePixel(numberStyle ? s.numberHeight : s.textHeight);
    charSpacing = WholePixel(numberStyle ? s.numberCharSpacing : s.textCharSpacing);
    // The number style has no line spacing of its own, so both styles share this one.
    lineSpacing = WholePixel(s.textLineSpacing);
    for (int i = 0; i < 4; ++i) {
        // Two full bytes give 255 * 255 / 256 = 254, so default white is drawn with 254 in each
        // channel, alpha included. A zero in either factor gives zero.
        color[static_cast<std::size_t>(i)] =
            static_cast<uint8_t>(ByteOf(s.baseColor, i) * ByteOf(s.paletteColor, i) / 256);
    }
    outline = s.outline != 0 ? 1 : 0;
    slantOn = s.slantOn == 1 ? 1 : 0;
    slantShear = s.slantShear;
}

void TextStyle::SetPixelPosition(int32_t px, int32_t py, float z) {
    int32_t halfW = 1;
    int32_t halfH = 1;
    HalfScreen(halfW, halfH);
    // Maps 0 to -1 and the full width to 1: on a 1280-pixel screen, px 320 gives 320 / 640 - 1 =
    // -0.5.
    x = static_cast<float>(px) / static_cast<float>(halfW) - 1.0f;
    y = static_cast<float>(py) / static_cast<float>(halfH) - 1.0f;
    depth = z;
}

void TextStyle::SetTabStop(int32_t value, int32_t index) {
    (index == 1 ? tabStop2 : tabStop1) = static_cast<float>(value);
}

void TextStyle::SetBlendMode(int32_t mode) { blendPreset = mode >= 0 && mode <= 3 ? mode : 1; }

void TextStyle::ToLayoutParams(TextLayoutParams& params, int32_t alignment) const {
    params.glyphWidth = glyphWidth;
    params.glyphHeight = glyphHeight;
    params.charPitch = charSpacing;
    params.linePitch = lineSpacing;
    params.proportional = proportional != 0 ? 1 : 0;
    params.proportionalSpacing = proportionalSpacing;
    params.outline = outline;
    params.outlineColor = outlineColor;
    params.slantOn = slantOn;
    params.slantShear = slantShear;
    params.alignment = alignment;
    params.maxWidth = maxWidth;
    params.tabStop1 = PixelFromFloat(tabStop1);
    params.tabStop2 = PixelFromFloat(tabStop2);
    params.blendPreset = blendPreset;
    // Centring and right alignment work on single lines, so LayoutText then stops at each break
    // and DrawFromRecord loops over the rest.
    params.lineAtATime = alignment != 0 ? 1 : 0;
}

void TextStyle::DrawLines(const char* text, int32_t alignment, float* endX, float* endY) {
    // A null text leaves the out-pointers unwritten. The record is used as it stands, without the
    // current settings being copied in.
    if (text == nullptr) return;
    DrawFromRecord(*this, text, alignment, endX, endY);
}

void TextStyle::DrawNumber(int32_t value, float px, float py, int32_t rightAligned, float z, int32_t signMode,
                           int32_t placeholderMode, int32_t digits) {
    ApplyGlobals(true);
    // The cap keeps the fill loop and the padded number inside the 40 bytes with room for the
    // terminating zero; a negative count fills nothing.
    const int32_t n = std::min(digits, 16);
    char text[40] = {};
    if (placeholderMode != 0) {
        const char fill = placeholderMode == 1 ? '-' : placeholderMode == 2 ? '?' : 0;
        for (int32_t i = 0; fill != 0 && i < n; ++i) text[i] = fill;
    } else {
        // 64 bits, since negating the lowest 32-bit value would overflow in 32.
        int64_t v = value;
        const char* sign = "";
        if (v < 0) {
            sign = "-";
            v = -v;
        } else if (v == 0) {
            sign = signMode == 1 ? "±" : signMode == 2 ? "+" : "";
        } else if (signMode != 0) {
            sign = "+";
        }
        // Zeros pad the digits alone because the sign is printed apart: -5 with three digits and
        // leading zeros gives -005, without them -5. The width is a minimum, so 12345 with three
        // digits keeps all five.
        const int32_t width = leadingZeros != 0 ? std::max(n, 1) : 1;
        std::snprintf(text, sizeof text, "%s%0*lld", sign, static_cast<int>(width), static_cast<long long>(v));
    }
    DrawTextWithStyle(*this, text, px, py, z, rightAligned != 0 ? 2 : 0);
}

float TextStyle::MeasureWidth(const char* text) {
    // Overwrites the record's sizes and colour with the text style, even for a null text, so a
    // number drawn before does not affect the width.
    ApplyGlobals(false);
    if (text == nullptr) return 0;
    return MeasureLayoutWidth(GetFontManager(), text, LayoutParamsOf(*this, 0));
}

TextStyle& GetTextStyle() {
    if (!g_textStyle) g_textStyle = std::make_unique<TextStyle>();
    return *g_textStyle;
}

void DrawTextWithStyle(TextStyle& style, const char* text, float px, float py, float z, int32_t alignment) {
    if (text == nullptr) return;
    int32_t halfW = 1;
    int32_t halfH = 1;
    HalfScreen(halfW, halfH);
    style.x = WholePixel(px) / static_cast<float>(halfW) - 1.0f;
    style.y = WholePixel(py) / static_cast<float>(halfH) - 1.0f;
    style.depth = z;
    DrawFromRecord(style, text, alignment, nullptr, nullptr);
}

void DrawTextWithFlags(const char* text, float x, float y, float depth, int32_t alignment) {
    if (text == nullptr) return;
    TextStyle& style = GetTextStyle();
    style.ApplyGlobals(false);
    DrawTextWithStyle(style, text, x, y, depth, alignment);
}

void DrawTextAligned(const char* text, float x, float y, float depth, int32_t alignment) {
    DrawTextWithFlags(text, x, y, depth, alignment);
}

void DrawTextCentered(const char* text, float x, float y, float depth, int32_t) {
    DrawTextWithFlags(text, x, y, depth, 1);
}

void DrawNumberText(int32_t value, float x, float y, int32_t rightAligned, float depth, int32_t signMode,
                    int32_t placeholderMode, int32_t digits) {
    GetTextStyle().DrawNumber(value, x, y, rightAligned, depth, signMode, placeholderMode, digits);
}

int32_t MeasureTextWidth(const char* text) {
    int32_t halfW = 1;
    int32_t halfH = 1;
    HalfScreen(halfW, halfH);
    // The normalised width spans 2 across the screen, so half the screen width converts it: 0.5 on
    // a 1280-pixel screen gives 320.
    return PixelFromFloat(GetTextStyle().MeasureWidth(text) * static_cast<float>(halfW));
}

int32_t MeasureTextWidthWithSize(const char* text, float width, float height, float charSpacing,
                                 float lineSpacing) {
    TextStyleState& s = g_textStyleState;
    const TextStyleState saved = s;
    SetTextSize(width, height, charSpacing, lineSpacing);
    const int32_t measured = MeasureTextWidth(text);
    // Only the state is put back; the record keeps the measuring sizes until the next
    // ApplyGlobals.
    s.textWidth = saved.textWidth;
    s.textHeight = saved.textHeight;
    s.textCharSpacing = saved.textCharSpacing;
    s.textLineSpacing = saved.textLineSpacing;
    return measured;
}

void GetVirtualScreenSize(int32_t& width, int32_t& height) {
    float w = 0;
    float h = 0;
    // The float arguments select the other overload, so this does not call itself.
    GetVirtualScreenSize(w, h);
    width = PixelFromFloat(w);
    height = PixelFromFloat(h);
}

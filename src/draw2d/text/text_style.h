// The text front end: every piece of text of the game is drawn and measured through it. Callers set the process-wide
// text settings (TextStyleState) with the small setters below before a draw; the frame start resets them
// (ResetTextStyle). Each draw copies them into the TextStyle record, which also holds settings only it has (atlas
// index, outline colour, proportional spacing, tab stops, maximum width, blend preset, leading zeros), and lays the
// text out from glyph atlas 2. Positions are virtual-screen pixels; glyph sizes and spacings too.
#pragma once
#include "draw2d/text/text_layout.h"

#include <array>
#include <cstdint>

inline constexpr int32_t kTextPaletteSize = 24;

// Colours are u32 whose bytes in memory are R, G, B, A.
struct TextStyleState {
    // Style 0, the text style.
    float textWidth = 12, textHeight = 12, textCharSpacing = 12, textLineSpacing = 12;
    // Style 1, the number style.
    float numberWidth = 12, numberHeight = 12, numberCharSpacing = 12;
    // Set by SetTextShadow; no text drawing reads them.
    std::array<float, 8> extraSizes = {22, 11, 22, 11, 22, 11, 22, 11};
    float slantShear = 0;
    int16_t paletteIndex = 0;
    uint32_t paletteColor = 0xFFFFFFFFu;
    uint32_t baseColor = 0xFFFFFFFFu;
    int32_t colorOperation = 1;
    uint16_t extraFlag = 0;
    std::array<uint8_t, 5> extraBytes{};
    uint8_t outline = 0;
    int32_t slantOn = 0;
};

TextStyleState& GetTextStyleState();
// Entries 0..15 fixed; 16..23 start as copies of 0..7 and take the loaded skin's style colours.
std::array<uint32_t, kTextPaletteSize>& GetTextPalette();

// Setters of the current settings.
void SetTextSize(float width, float height, float charSpacing, float lineSpacing);
void SetNumberTextSize(float width, float height, float charSpacing);
// Stores the index and takes its palette colour (returned); an index outside 0..23 changes nothing and returns
// the current colour.
uint32_t SetTextColorIndex(int16_t index);
void SelectTextColorIndex(int16_t index);
void SetTextColorRGBA(int32_t r, int32_t g, int32_t b, int32_t a);
void SetTextColor(uint32_t color);
void SetTextColorAlt(uint32_t color);
void SetTextOutline(int32_t on);
// Does nothing: the outline colour lives on the TextStyle record.
void SetTextOutlineColor(uint32_t color);
void SetTextSlant(float shear);
void ClearTextSlant();
void SetTextShadow(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, uint8_t b0,
                   uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4);
void ClearTextShadow();
// The first two extra fields (the on/off word and the first extra byte).
void SetTextStyleExtraFlag(int32_t value);
void SetTextStyleExtraValue(int32_t value);
// The 2D primitive layer's draw preset, and a copy kept here.
void SetTextColorOperation(int32_t mode);
// Every setting back to its default (also declared in draw2d/renderer2d.h, which the frame start uses).
void ResetTextStyle();
uint32_t ResetTextStyleColor();
// The extra fields SetTextShadow sets are saved and the style reset; RestoreTextStyleBackup writes them back.
void SaveTextStyleExtras();
void RestoreTextStyleBackup();

class TextStyle {
public:
    // The defaults again (position and depth 0, line spacing 0, atlas index 0).
    void Reset();
    // The current settings of the text style (or of the number style) copied in.
    void ApplyGlobals(bool numberStyle);
    void SetPixelPosition(int32_t x, int32_t y, float depth);
    // index 0 tab stop 1, 1 tab stop 2, any other tab stop 1.
    void SetTabStop(int32_t value, int32_t index);
    // 0..3, else 1.
    void SetBlendMode(int32_t mode);
    void ToLayoutParams(TextLayoutParams& params, int32_t alignment) const;
    // Draws from the record's normalised position; the end x and the last line's y go to the out-pointers.
    void DrawLines(const char* text, int32_t alignment, float* endX, float* endY);
    // Sign mode 0 none, 1 "±" for zero and "+" for positives, 2 "+" for zero and positives; placeholder mode 1
    // dashes, 2 question marks, other non-zero modes nothing; at most 16 digits.
    void DrawNumber(int32_t value, float x, float y, int32_t rightAligned, float depth, int32_t signMode,
                    int32_t placeholderMode, int32_t digits);
    // Widest line in normalised units, with the text style's settings.
    float MeasureWidth(const char* text);

    float x = 0, y = 0;
    float depth = 0;
    float glyphWidth = 40, glyphHeight = 40;
    float charSpacing = 0;
    float lineSpacing = 0;
    std::array<uint8_t, 4> color = {255, 255, 255, 255};
    int32_t atlasIndex = 0;  // 2 draws without outline
    uint8_t outline = 0;
    uint32_t outlineColor = 0xFF000000u;
    int32_t proportional = 0;
    float proportionalSpacing = 0;
    uint8_t slantOn = 0;
    uint8_t leadingZeros = 0;
    float slantShear = 0;
    float tabStop1 = 0, tabStop2 = 0;
    float maxWidth = 0;  // normalised units; 0 none
    int32_t blendPreset = 1;

    uint32_t PackedColor() const;
};

// The process-wide record, created with the defaults on first use.
TextStyle& GetTextStyle();
// Draws with the record's settings at a pixel position; alignment 0 left, 1 centred on x, 2 right-aligned to x.
void DrawTextWithStyle(TextStyle& style, const char* text, float x, float y, float depth, int32_t alignment);

// With the current settings.
void DrawTextWithFlags(const char* text, float x, float y, float depth, int32_t alignment);
void DrawTextAligned(const char* text, float x, float y, float depth, int32_t alignment);
// Centred whatever the last argument.
void DrawTextCentered(const char* text, float x, float y, float depth, int32_t ignored);
void DrawNumberText(int32_t value, float x, float y, int32_t rightAligned, float depth, int32_t signMode,
                    int32_t placeholderMode, int32_t digits);
// Whole virtual-screen pixels.
int32_t MeasureTextWidth(const char* text);
// Measured with these text sizes; the previous four are put back.
int32_t MeasureTextWidthWithSize(const char* text, float width, float height, float charSpacing, float lineSpacing);
void GetVirtualScreenSize(int32_t& width, int32_t& height);

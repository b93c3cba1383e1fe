// The text styles of the message layer: where a message text starts, how large its glyphs are, how far apart its
// characters and lines are, its colour and how many lines its box holds. Fifteen records in three tables, filled
// from the talk-window layouts of the active skin by InitTextStyles, and three fixed records. Positions are pixels
// of the 1920 x 1080 virtual screen.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

using SkinRecord = const uint8_t*;

struct MessageTextStyle;

// Called before a text is laid out with the style: `working` starts as a copy the hook may move; `text` is the
// text to be drawn.
using MessageTextDrawHook = void (*)(const MessageTextStyle& style, MessageTextStyle& working, const char* text);

struct MessageTextStyle {
    // Indices of the size bytes.
    static constexpr int kWidth1 = 0;
    static constexpr int kHeight1 = 1;
    static constexpr int kSpacing1 = 2;
    static constexpr int kPitch1 = 3;
    static constexpr int kWidth2 = 4;
    static constexpr int kHeight2 = 5;
    static constexpr int kSpacing2 = 6;
    static constexpr int kPitch2 = 7;
    // Flag bit 0: the eight size bytes are shadow parameters; bits 1 to 5: the five shadow option flags.
    static constexpr uint32_t kShadowMode = 1u;
    static constexpr uint32_t kLayoutFlagMask = 0x3Fu;

    uint32_t flags = 0;
    // Used while the shadow mode is off.
    int32_t glyphWidth = 0;
    int32_t glyphHeight = 0;
    int32_t charSpacing = 0;
    int32_t lineSpacing = 0;
    // Bytes 0 to 2 (lowest first) the colour channels, byte 3 the opacity.
    uint32_t colour = 0;
    // Entry of the text palette whose colour multiplies the base colour.
    uint8_t paletteIndex = 0;
    // Start of the first line.
    int16_t x = 0;
    int16_t y = 0;
    // The text box; only its height limits anything (the number of lines).
    int16_t boxLeft = -150;
    int16_t boxTop = -150;
    int16_t boxRight = 150;
    int16_t boxBottom = 150;
    // Width 1, height 1, spacing 1, pitch 1, width 2, height 2, spacing 2, pitch 2 (the shadow parameters in shadow
    // mode). The layout reads spacing 1 as the character advance and pitch 1 as the line pitch.
    std::array<int8_t, 8> sizes{};
    MessageTextDrawHook drawHook = nullptr;

    int32_t Spacing1() const { return sizes[kSpacing1]; }
    int32_t Pitch1() const { return sizes[kPitch1]; }
    int32_t Width1() const { return sizes[kWidth1]; }
    int32_t BoxHeight() const { return int32_t{boxBottom} - boxTop; }
};

// A pixel coordinate as a style holds it, kept within 16 bits.
inline int16_t StylePixel(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Fills every record of the three tables that has a layout source from the active skin's talk-window layouts; a
// record whose layout part is missing keeps what it held. Without a skin nothing changes.
void InitTextStyles();
// Every record back to its state before the first fill (the process's tests start from it).
void ResetTextStyles();

// Message body styles 0 to 5.
const MessageTextStyle* GetDemoBodyStyleA();
const MessageTextStyle* GetDemoBodyStyleADim();
const MessageTextStyle* GetDemoBodyStyleB();
const MessageTextStyle* GetDemoBodyStyleBDim();
const MessageTextStyle* GetMapBodyStyle();
const MessageTextStyle* GetMapBodyStyleDim();
// Speaker-name style n (0 story-demo A, 1 story-demo B, 2 map event, 3 to 5 the same dimmed); null outside 0..5.
const MessageTextStyle* GetSpeakerNameStyle(int n);
// Panel styles 0 and 2.
const MessageTextStyle* GetBackLogTextStyle();
const MessageTextStyle* GetCommentaryTextStyle();
// The fixed records: the alternative map-event body style and the two spare styles of text slots 2 and 3.
const MessageTextStyle* GetMapBodyStyleAlt();
const MessageTextStyle* GetSpareTextStyle1();
const MessageTextStyle* GetSpareTextStyle2();

// Record n of the style storage InitTextStyles fills: 0 to 5 the body styles, 6 to 11 the speaker-name styles, 12
// to 14 the panel styles (12 back log, 13 spare, 14 keyword commentary); null outside 0..14.
MessageTextStyle* GetStyleRecordAt(int n);
inline constexpr int kTextStyleRecordCount = 15;

// The back log's own colour and palette index, which InitTextStyles sets apart before it blackens the back-log
// style, written into `style`.
void RestoreBackLogStyleColour(MessageTextStyle& style);

// The back log's recolour of a copy of its skin text record (48 bytes): colour bytes 0 to 2 become 0x00, 0x50 and
// 0x50, the opacity byte stays, and the palette index becomes 0.
void RecolourBackLogTextRecord(std::span<uint8_t, 48> record);

// Each colour channel c becomes c - 4 * (c / 10) (255 gives 155); the opacity stays.
uint32_t DimTextColour(uint32_t colour);

// Fills `style` from a skin text record at the pixel position (x, y): flags, colour and palette index from the
// record; width and height 1 and 2 from the record's font size pairs 0 and 1 and the four spacing bytes; while the
// shadow mode is off, the glyph size from the font's pair 1, the character and line spacing from the record's
// layout spacing, and both size sets from those four.
void FillTextStyleFromPart(SkinRecord text, MessageTextStyle& style, int32_t x, int32_t y);

/*
 * Builds the text styles of the message layer from the active skin and hands out pointers to them.
 * InitTextStyles runs a filler for each row of the source table, then adjusts the results: it
 * blackens the back log, raises the body texts, and sets hooks and boxes before dimming. All of
 * this lives in one static storage, which the getters index by position, so a later fill shows
 * through pointers already handed out. Until the first fill the records hold their defaults.
 * FillTextStyleFromPart is the conversion from one skin text record to a style.
 */
#include "dialogue/text/message_text_style.h"

#include "dialogue/text/bg_name_drawer.h"
#include "dialogue/windows/talk_window_skin.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_format.h"

#include <algorithm>

namespace {

// Positions in the style storage.
constexpr int kBodyFirst = 0;
constexpr int kNameFirst = 6;
constexpr int kPanelFirst = 12;
// Position 13, between these two panel records, has no row in the source table, so a fill leaves
// it as it is.
constexpr int kBackLogRecord = kPanelFirst + 0;
constexpr int kCommentaryRecord = kPanelFirst + 2;

// The text record of a skin, byte by byte.
constexpr uint32_t kTextFlags = 0;
constexpr uint32_t kTextColour = 28;
constexpr uint32_t kTextSpacingBytes = 32;  // spacing 1, pitch 1, spacing 2, pitch 2
constexpr uint32_t kTextCharSpacing = 36;
constexpr uint32_t kTextLineSpacing = 37;
constexpr uint32_t kTextPalette = 45;
// Has to equal the 48 bytes in the header, or the definition of RecolourBackLogTextRecord below
// would no longer match its declaration.
constexpr std::size_t kTextRecordSize = skinfmt::kRecordSize[skinfmt::kTableText];

// Where a record of the storage is filled from: the text area of a talk-window, back-log or keyword layout.
struct StyleSource {
    int record;
    MtA::TextAreaFiller filler;
};

// Story-demo texts: element 0 the speaker's name, element 1 the body; the same for the map window.
constexpr std::array<StyleSource, 14> kStyleSources = {{
    {kBodyFirst + 0, MtA::SDemoTextArea1},
    {kBodyFirst + 1, MtA::SDemoTextArea1},
    {kBodyFirst + 2, MtA::SDemoTextArea1},
    {kBodyFirst + 3, MtA::SDemoTextArea1},
    {kBodyFirst + 4, MtA::MapTextArea1},
    {kBodyFirst + 5, MtA::MapTextArea1},
    {kNameFirst + 0, MtA::SDemoTextArea0},
    {kNameFirst + 1, MtA::SDemoTextArea0},
    {kNameFirst + 2, MtA::MapTextArea0},
    {kNameFirst + 3, MtA::SDemoTextArea0},
    {kNameFirst + 4, MtA::SDemoTextArea0},
    {kNameFirst + 5, MtA::MapTextArea0},
    {kBackLogRecord, MtA::BackLogTextArea},
    {kCommentaryRecord, MtA::KeywordTextArea},
}};

// The dimmed records and those that take the opening-space hook.
constexpr std::array<int, 6> kDimmedRecords = {kBodyFirst + 1, kBodyFirst + 3, kBodyFirst + 5,
                                               kNameFirst + 3, kNameFirst + 4, kNameFirst + 5};
constexpr int kHookedBodyRecords = 4;

// The back log is laid out with this colour (bytes 0 to 2) and palette index, which are set apart for it, and then
// drawn black in its own box.
constexpr uint32_t kBackLogChannels = 0x00505000u;
constexpr uint32_t kOpacityMask = 0xFF000000u;
constexpr int16_t kBackLogBoxLeft = -256, kBackLogBoxTop = -68, kBackLogBoxRight = 58, kBackLogBoxBottom = 76;
constexpr int16_t kCommentaryBoxTop = -330, kCommentaryBoxBottom = 330;

// The back log's colour and palette index sit beside the records because its own record loses them
// during the fill.
struct StyleStorage {
    std::array<MessageTextStyle, kTextStyleRecordCount> records{};
    uint32_t backLogColour = 0;
    uint8_t backLogPalette = 0;
};

// Built on the first call. The records are stored in place and a reset assigns over them, so
// record pointers stay valid for the life of the storage while their contents change.
StyleStorage& Storage() {
    static StyleStorage storage;
    return storage;
}

// The fixed records: the alternative map-event body style starts at (-496, -173) with glyphs of 16 x 12 on a
// 16-pixel advance and a 12-pixel pitch; the spare records hold nothing.
MessageTextStyle MakeMapBodyStyleAlt() {
    MessageTextStyle style;
    style.glyphWidth = 16;
    style.glyphHeight = 12;
    style.charSpacing = 16;
    style.lineSpacing = 12;
    style.colour = 0xFFFFFFFFu;
    style.x = -496;
    style.y = -173;
    // Both size sets repeat the glyph size, advance and pitch above, because the layout reads its
    // spacing and pitch from these bytes.
    style.sizes = {16, 12, 16, 12, 16, 12, 16, 12};
    return style;
}
const MessageTextStyle kMapBodyStyleAlt = MakeMapBodyStyleAlt();
const MessageTextStyle kSpareStyle1{};
const MessageTextStyle kSpareStyle2{};

}  // namespace

// Writes straight through the span, so the caller passes a copy to keep the skin unchanged. Colour
// 0xFFFFFFFF becomes 0xFF505000.
void RecolourBackLogTextRecord(std::span<uint8_t, kTextRecordSize> record) {
    const uint32_t colour = skinfmt::Read<uint32_t>(record.data(), kTextColour);
    skinfmt::Write<uint32_t>(record.data(), kTextColour, (colour & kOpacityMask) | kBackLogChannels);
    record[kTextPalette] = 0;
}

uint32_t DimTextColour(uint32_t colour) {
    uint32_t out = colour & kOpacityMask;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFFu;
        // The division drops the remainder, so channels below 10 stay unchanged while 10 becomes
        // 6. Opaque white 0xFFFFFFFF gives 0xFF9B9B9B.
        out |= (c - 4 * (c / 10)) << shift;
    }
    return out;
}

// A null record leaves the style untouched. Box and hook are not written here, so they keep what
// the style already held.
void FillTextStyleFromPart(SkinRecord text, MessageTextStyle& style, int32_t x, int32_t y) {
    if (text == nullptr) return;
    style.x = StylePixel(x);
    style.y = StylePixel(y);
    style.flags = text[kTextFlags] & MessageTextStyle::kLayoutFlagMask;
    style.colour = skinfmt::Read<uint32_t>(text, kTextColour);
    style.paletteIndex = text[kTextPalette];
    int32_t width0 = 0, height0 = 0, width1 = 0, height1 = 0;
    GetTextFontSize(text, false, width0, height0);
    GetTextFontSize(text, true, width1, height1);
    // The names count font pairs from 0 while the size bytes count from 1: pair 0 goes to width
    // and height 1, pair 1 to width and height 2.
    style.sizes = {static_cast<int8_t>(width0),
                   static_cast<int8_t>(height0),
                   static_cast<int8_t>(text[kTextSpacingBytes + 0]),
                   static_cast<int8_t>(text[kTextSpacingBytes + 1]),
                   static_cast<int8_t>(width1),
                   static_cast<int8_t>(height1),
                   static_cast<int8_t>(text[kTextSpacingBytes + 2]),
                   static_cast<int8_t>(text[kTextSpacingBytes + 3])};
    // In shadow mode the eight bytes just stored must survive, so the overwrite below is skipped
    // and the four layout fields keep their earlier values.
    if ((style.flags & MessageTextStyle::kShadowMode) != 0) return;
    style.glyphWidth = width1;
    style.glyphHeight = height1;
    style.charSpacing = text[kTextCharSpacing];
    style.lineSpacing = text[kTextLineSpacing];
    const std::array<int8_t, 4> set = {static_cast<int8_t>(style.glyphWidth), static_cast<int8_t>(style.glyphHeight),
                                       static_cast<int8_t>(style.charSpacing), static_cast<int8_t>(style.lineSpacing)};
    // Replaces both sets with the same four values. A 24 x 24 font with character spacing 24 and
    // line spacing 36 gives 24, 24, 24, 36 twice.
    std::copy(set.begin(), set.end(), style.sizes.begin());
    std::copy(set.begin(), set.end(), style.sizes.begin() + 4);
}

void InitTextStyles() {
    if (GetSystemSkin() == nullptr) return;
    StyleStorage& storage = Storage();
    // Each step below runs only on the records filled now, so that a record whose part is missing is not moved or
    // dimmed a second time by a later fill.
    std::array<bool, kTextStyleRecordCount> filled{};
    for (const StyleSource& source : kStyleSources) {
        MessageTextStyle& style = storage.records[static_cast<std::size_t>(source.record)];
        // A filler that returns false excludes its record from the position, colour and back-log
        // steps below.
        filled[static_cast<std::size_t>(source.record)] = source.filler(style);
    }
    if (filled[kBackLogRecord]) {
        MessageTextStyle& backLog = storage.records[kBackLogRecord];
        // Must come before the two lines that clear colour and palette index, since
        // RestoreBackLogStyleColour reads these saved values. If the part is missing, the values
        // of an earlier fill stay.
        storage.backLogColour = backLog.colour;
        storage.backLogPalette = backLog.paletteIndex;
        backLog.colour &= kOpacityMask;
        backLog.paletteIndex = 0;
        backLog.boxLeft = kBackLogBoxLeft;
        backLog.boxTop = kBackLogBoxTop;
        backLog.boxRight = kBackLogBoxRight;
        backLog.boxBottom = kBackLogBoxBottom;
    }
    for (int n = kBodyFirst; n < kNameFirst; ++n) {
        MessageTextStyle& body = storage.records[static_cast<std::size_t>(n)];
        // Moves the start up by one line pitch: y 900 with pitch 40 becomes 860. Repeating this on
        // an unfilled record would raise it again on every call.
        if (filled[static_cast<std::size_t>(n)]) body.y = StylePixel(body.y - body.Pitch1());
        // The hook does not depend on the fill, so body records 0 to 3 get it even when their part
        // is missing; the map bodies 4 and 5 do not.
        if (n - kBodyFirst < kHookedBodyRecords) body.drawHook = &MtA::IndentOpeningSpaceHook;
    }
    storage.records[kCommentaryRecord].boxTop = kCommentaryBoxTop;
    storage.records[kCommentaryRecord].boxBottom = kCommentaryBoxBottom;
    for (const int n : kDimmedRecords) {
        MessageTextStyle& style = storage.records[static_cast<std::size_t>(n)];
        // Dimming is not idempotent: 255 gives 155, and a second pass would give 95. That is why
        // only freshly filled records are dimmed.
        if (filled[static_cast<std::size_t>(n)]) style.colour = DimTextColour(style.colour);
    }
}

void ResetTextStyles() { Storage() = StyleStorage{}; }

MessageTextStyle* GetStyleRecordAt(int n) {
    if (n < 0 || n >= kTextStyleRecordCount) return nullptr;
    return &Storage().records[static_cast<std::size_t>(n)];
}

const MessageTextStyle* GetDemoBodyStyleA() { return GetStyleRecordAt(kBodyFirst + 0); }
const MessageTextStyle* GetDemoBodyStyleADim() { return GetStyleRecordAt(kBodyFirst + 1); }
const MessageTextStyle* GetDemoBodyStyleB() { return GetStyleRecordAt(kBodyFirst + 2); }
const MessageTextStyle* GetDemoBodyStyleBDim() { return GetStyleRecordAt(kBodyFirst + 3); }
const MessageTextStyle* GetMapBodyStyle() { return GetStyleRecordAt(kBodyFirst + 4); }
const MessageTextStyle* GetMapBodyStyleDim() { return GetStyleRecordAt(kBodyFirst + 5); }

const MessageTextStyle* GetSpeakerNameStyle(int n) {
    // Needs its own range check: without it, n = 6 would reach the back-log record and n = -1 the
    // last body style, both valid positions in the storage.
    if (n < 0 || n >= kPanelFirst - kNameFirst) return nullptr;
    return GetStyleRecordAt(kNameFirst + n);
}

const MessageTextStyle* GetBackLogTextStyle() { return GetStyleRecordAt(kBackLogRecord); }
const MessageTextStyle* GetCommentaryTextStyle() { return GetStyleRecordAt(kCommentaryRecord); }
const MessageTextStyle* GetMapBodyStyleAlt() { return &kMapBodyStyleAlt; }
const MessageTextStyle* GetSpareTextStyle1() { return &kSpareStyle1; }
const MessageTextStyle* GetSpareTextStyle2() { return &kSpareStyle2; }

// Changes only colour and palette index. Both are zero until a fill has found the back log's part.
void RestoreBackLogStyleColour(MessageTextStyle& style) {
    style.colour = Storage().backLogColour;
    style.paletteIndex = Storage().backLogPalette;
}

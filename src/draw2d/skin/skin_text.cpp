/*
 * Draws the text and number slots of a skin by copying a slot record's look into the global text
 * state and then drawing at a pixel position. For text the order is fixed: the width fit writes a
 * scale into the DrawParam, the style step reads it, and the draw uses the state the style step
 * set. Numbers go through DrawNumberAt, which sets the style and draws in one call. Flags in the
 * DrawParam take priority over the record's colour operation, palette and outline. The text state
 * is shared and stays as the last slot left it, so the style has to be set before each draw unless
 * the caller asks to keep it.
 */
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/glyph_atlas.h"
#include "draw2d/text/text_style.h"

#include <cmath>

namespace {

using skinfmt::Read;

// Colour-operation codes 0..3 give modes 1, 2, 3, 0; any other code 0.
int32_t ColorOperationMode(int code) {
    static constexpr std::array<int32_t, 4> kModes = {1, 2, 3, 0};
    return code >= 0 && code < 4 ? kModes[static_cast<std::size_t>(code)] : 0;
}

}  // namespace

void KZT_Skin::SetItalicSlant(bool on, float size) {
    if (on) {
        // The tangent of the angle times the height is how far the top leans sideways over the
        // bottom. std::tan takes radians.
        SetTextSlant(std::tan(SlantAngle()) * size);
    } else {
        ClearTextSlant();
    }
}

void KZT_Skin::ApplyTextRecordStyle(SkinRecord text, const DrawParam* param) {
    // With kKeepState the style of the previous draw is used again, which lets a row of digits or
    // texts set it once.
    if (text == nullptr || (param != nullptr && (param->flags & drawflag::kKeepState) != 0)) return;
    SkinRecord font = TextSlotFont(text);
    if (font == nullptr) return;
    ClearTextShadow();
    float w = Read<int16_t>(font, 8);
    const float h = Read<int16_t>(font, 10);
    // Fitting narrows the glyphs but leaves their height alone. The result is cut to a whole
    // number before skinScale is applied: 24 at a scale of 0.8 is 19.2 and becomes 19.
    if (param != nullptr && (param->flags & drawflag::kFitWidth) != 0) w = std::trunc(w * param->fitScale);
    const float s = skinScale;
    SetTextSize(w * s, h * s, static_cast<float>(text[36]) * s, static_cast<float>(text[37]) * s);
    uint32_t color = Read<uint32_t>(text, 28);
    DrawParam::ModulateColor(color, param);
    SetTextColor(color);
    TextStyle& record = GetTextStyle();
    const bool outline = (text[40] & 0x20) != 0 && (param == nullptr || (param->flags & drawflag::kNoOutline) == 0);
    SetTextOutline(outline ? 1 : 0);
    if (outline) {
        // The low four bits of byte 40 choose the outline colour: 0 to 7 from the colour table, 8
        // to 15 opaque black.
        const int i = text[40] & 0xf;
        uint32_t outlineColor = i < 8 ? ColorAt(skinfmt::kOutlineColorBase + i) : 0xff000000u;
        DrawParam::ModulateColor(outlineColor, param, drawflag::kColorOverride);
        record.outlineColor = outlineColor;
        SetTextOutlineColor(outlineColor);
    }
    const int palette =
        param != nullptr && (param->flags & drawflag::kPaletteOverride) != 0 ? param->paletteIndex : text[45];
    // The packed colour has red in its lowest byte and alpha in its highest: 0x80FF4020 splits
    // into red 0x20, green 0x40, blue 0xFF and alpha 0x80.
    const uint32_t paletteColor = ColorAt(palette);
    SetTextColorRGBA(static_cast<int32_t>(paletteColor & 0xff), static_cast<int32_t>((paletteColor >> 8) & 0xff),
                     static_cast<int32_t>((paletteColor >> 16) & 0xff), static_cast<int32_t>(paletteColor >> 24));
    SetItalicSlant((text[44] & 0x10) != 0, h);
    const int32_t mode = param != nullptr && (param->flags & drawflag::kColorOperation) != 0
                             ? param->colorOperation
                             : ColorOperationMode(text[44] & 0xf);
    SetTextColorOperation(mode);
    record.SetBlendMode(mode);
    const bool column1 = textColumn == 1;
    record.proportional = (text[44] & (column1 ? 0x80 : 0x20)) != 0 ? 1 : 0;
    // Text column 1 has its own flag bit and its own percentage byte. The percentage is signed, so
    // it can also tighten the text: -10 with a width of 24 gives -2.4, cut to -2. The width used
    // is the fitted one.
    const auto percentage = static_cast<int8_t>(text[column1 ? 47 : 46]);
    record.proportionalSpacing = std::trunc(static_cast<float>(percentage) * 0.01f * w);
    // Without the flag the limit is set to 0, so one left by an earlier text does not carry over.
    // With no param the old limit stays.
    if (param != nullptr) record.maxWidth = (param->flags & drawflag::kMaxWidth) != 0 ? param->maxTextWidth : 0.0f;
}

// The part of a number's style that both callers share. They set size and text colour first and
// pass the palette entry from the number or from a text record; a palette override in param beats
// either.
void KZT_Skin::ApplyGlyphStyle(SkinRecord number, const DrawParam* param, int palette) {
    SkinRecord font = NumberSlotFont(number);
    TextStyle& record = GetTextStyle();
    const bool outline = (number[20] & 0x10) != 0 && (param == nullptr || (param->flags & drawflag::kNoOutline) == 0);
    SetTextOutline(outline ? 1 : 0);
    if (outline) {
        const int i = number[20] & 0xf;
        uint32_t outlineColor = i < 8 ? ColorAt(skinfmt::kOutlineColorBase + i) : 0xff000000u;
        DrawParam::ModulateColor(outlineColor, param, drawflag::kColorOverride);
        record.outlineColor = outlineColor;
        SetTextOutlineColor(outlineColor);
    }
    if (param != nullptr && (param->flags & drawflag::kPaletteOverride) != 0) palette = param->paletteIndex;
    const uint32_t paletteColor = ColorAt(palette);
    SetTextColorRGBA(static_cast<int32_t>(paletteColor & 0xff), static_cast<int32_t>((paletteColor >> 8) & 0xff),
                     static_cast<int32_t>((paletteColor >> 16) & 0xff), static_cast<int32_t>(paletteColor >> 24));
    // Byte 21 packs four settings: bits 0 and 1 go to DrawNumberText, bits 2 to 5 are the
    // operation code, 0x40 is the slant and 0x80 proportional spacing. 0xC5 means 1, code 1 (mode
    // 2), slanted and proportional.
    const int32_t mode = param != nullptr && (param->flags & drawflag::kColorOperation) != 0
                             ? param->colorOperation
                             : ColorOperationMode((number[21] >> 2) & 0xf);
    SetTextColorOperation(mode);
    record.SetBlendMode(mode);
    const float glyphHeight = font != nullptr ? Read<int16_t>(font, 14) : 0.0f;
    const float glyphWidth = font != nullptr ? Read<int16_t>(font, 12) : 0.0f;
    SetItalicSlant((number[21] & 0x40) != 0, glyphHeight);
    record.proportional = (number[21] & 0x80) != 0 ? 1 : 0;
    record.proportionalSpacing = static_cast<float>(Read<int16_t>(number, 26)) * 0.01f * glyphWidth;
}

// Numbers have no test for kKeepState, so the style is set again on each call. Glyph width and
// height are the words at bytes 12 and 14 of the font record, not 8 and 10 as for text.
void KZT_Skin::ApplyNumberRecordStyle(SkinRecord number, const DrawParam* param) {
    SkinRecord font = NumberSlotFont(number);
    if (font == nullptr) return;
    const float s = skinScale;
    SetNumberTextSize(Read<int16_t>(font, 12) * s, Read<int16_t>(font, 14) * s, static_cast<float>(number[16]) * s);
    uint32_t color = Read<uint32_t>(number, 12);
    DrawParam::ModulateColor(color, param);
    SetTextColor(color);
    ApplyGlyphStyle(number, param, number[19]);
}

void KZT_Skin::ApplyNumberStyleFromText(SkinRecord number, SkinRecord text, const DrawParam* param) {
    if (text == nullptr) return;
    SkinRecord font = NumberSlotFont(number);
    if (font == nullptr) return;
    const float s = skinScale;
    SetNumberTextSize(Read<int16_t>(font, 12) * s, Read<int16_t>(font, 14) * s, static_cast<float>(number[16]) * s);
    // Only the colour and the palette entry come from the text record. Size, outline, slant and
    // spacing remain the number's own, so the number matches the text in colour without changing
    // shape.
    uint32_t color = Read<uint32_t>(text, 28);
    DrawParam::ModulateColor(color, param);
    SetTextColor(color);
    ApplyGlyphStyle(number, param, text[45]);
}

bool KZT_Skin::FitTextByWidthTable(const char* string, DrawParam* param) {
    if (string == nullptr || widthDictionary.TotalCount() == 0) return false;
    SysTextRef ref;
    if (!widthDictionary.Find(string, ref)) return false;
    // The dictionary entry names a slot width and gives the string's natural width. A slot width
    // of 120 for a natural 150 gives a scale of 0.8. A natural width of 0 is turned away because
    // it is the divisor.
    const int32_t slot = GetSysTextParam(ref, 3);
    const int32_t natural = GetSysTextParam(ref, 0);
    if (slot < 0 || slot >= 64 || natural == 0) return false;
    if (param != nullptr) {
        // The scale is only stored here and takes effect in ApplyTextRecordStyle, so this must run
        // first. When the function returns false, param is untouched.
        param->flags |= drawflag::kFitWidth;
        param->fitScale = slotWidths[static_cast<std::size_t>(slot)] / static_cast<float>(natural);
    }
    SetTextFitFlag(1);
    return true;
}

void KZT_Skin::DrawTextPart(SkinRecord text, const DrawParam* param, float dx, float dy, const char* string) {
    // A slot whose font is not in the font table has no style of its own: it draws nothing rather than draw with
    // whatever style the previous text left.
    if (text == nullptr || param == nullptr || SkinHidden(text) || TextSlotFont(text) == nullptr) return;
    const float x = Read<float>(text, 20), y = Read<float>(text, 24);
    const int32_t px = SkinPixelX(param->x + x + dx);
    const int32_t py = SkinPixelY(y + param->y + dy);
    ResetShadersIfChanged(1, 0);
    // The top two bits of byte 39 hold the alignment, 0 to 3.
    const int alignment = text[39] >> 6;
    if ((text[40] & 0x10) != 0) {
        // Callback texts: the one callback slot is never filled, so id 0 shows the placeholder.
        if (Read<uint16_t>(text, 42) != 0) return;
        const char* placeholder = "ＮＯＷ　ＰＲＩＮＴＩＮＧ！！";
        if (alignment == 1) {
            DrawTextCentered(placeholder, x + param->x, y + param->y, 0.0f, 0);
        } else {
            DrawTextAligned(placeholder, x + param->x, y + param->y, 0.0f, 0);
        }
        return;
    }
    // A null string stands for the slot's own text in the current column; if there is none either,
    // nothing is drawn.
    if (string == nullptr) string = TextSlotString(text, textColumn);
    if (string == nullptr) return;
    SetVirtualScreen(6);
    DrawTextAligned(string, static_cast<float>(px), static_cast<float>(py), 0.0f, alignment);
}

void KZT_Skin::DrawTextRecord(const char* string, SkinRecord text, DrawParam* param) {
    if (text == nullptr || SkinHidden(text)) return;
    // The fit writes into the caller's param, so it is cleared again after the draw or the next
    // text would be narrowed too. A null string is not looked up, so a slot's own text keeps its
    // full width.
    FitTextByWidthTable(string, param);
    ApplyTextRecordStyle(text, param);
    DrawTextPart(text, param, 0, 0, string);
    DrawParam::ClearFitWidth(param);
}

void KZT_Skin::DrawTextPartFormatted(const char* string, SkinRecord subPart, const DrawParam* param, int n) {
    if (subPart == nullptr || SkinHidden(subPart) || subPart[14] != skinfmt::kTableText) return;
    DrawParam local;
    // Works on a copy because the offset and the fit must not reach the caller's const param. With
    // no param the copy keeps the defaults from InitDrawParamAlt.
    InitDrawParamAlt(&local);
    if (param != nullptr) local = *param;
    local.x = (param != nullptr ? param->x : 0.0f) + Read<float>(subPart, 4);
    local.y = (param != nullptr ? param->y : 0.0f) + Read<float>(subPart, 8);
    SkinRecord text = GetSubPartTargetAt(subPart, n);
    if (text == nullptr || SkinHidden(text)) return;
    FitTextByWidthTable(string, &local);
    ApplyTextRecordStyle(text, &local);
    DrawTextPart(text, &local, 0, 0, string);
    // The fit scale vanishes with the local copy, but the fit flag belongs to the shared text
    // state and has to be reset by hand.
    SetTextFitFlag(0);
}

void KZT_Skin::DrawTextSubPart(const char* string, SkinRecord part, int m, const DrawParam* param, int n) {
    // A missing sub-part arrives as null and draws nothing.
    DrawTextPartFormatted(string, FindSubPart(part, skinfmt::kTableText, m), param, n);
}

void KZT_Skin::DrawNumberAt(int32_t value, SkinRecord number, float x, float y, const DrawParam* param,
                            SkinRecord text) {
    if (NumberSlotFont(number) == nullptr) return;  // no style of its own, as for text slots
    if (text != nullptr) {
        ApplyNumberStyleFromText(number, text, param);
    } else {
        ApplyNumberRecordStyle(number, param);
    }
    ResetShadersIfChanged(1, 0);
    SetVirtualScreen(6);
    // Bits 16 and 17 of the flags become a number from 0 to 3. kDashes is bit 16, so it arrives as
    // 1.
    const int32_t placeholder = param != nullptr ? static_cast<int32_t>((param->flags >> 16) & 3) : 0;
    DrawNumberText(value, static_cast<float>(SkinPixelX(x + Read<float>(number, 4))),
                   static_cast<float>(SkinPixelY(y + Read<float>(number, 8))), (number[20] & 0x20) != 0 ? 1 : 0,
                   0.0f, number[21] & 3, placeholder, number[22]);
}

void KZT_Skin::DrawNumberPart(int32_t value, SkinRecord subPart, const DrawParam* param) {
    DrawNumberPartStyled(value, subPart, nullptr, param);
}

void KZT_Skin::DrawNumberPartStyled(int32_t value, SkinRecord subPart, SkinRecord text, const DrawParam* param) {
    if (subPart == nullptr || SkinHidden(subPart) || subPart[14] != skinfmt::kTableNumber) return;
    SkinRecord number = GetSubPartTarget(subPart);
    if (number == nullptr) return;
    // Three offsets add up in the end: param, the sub-part and, in DrawNumberAt, the number
    // record. 20, 100 and 5 put the number at x = 125 before the change to pixels.
    const float x = Read<float>(subPart, 4) + (param != nullptr ? param->x : 0.0f);
    const float y = Read<float>(subPart, 8) + (param != nullptr ? param->y : 0.0f);
    DrawNumberAt(value, number, x, y, param, text);
}

void KZT_Skin::DrawNumberPartZero(int32_t value, SkinRecord subPart, DrawParam* param) {
    if (param == nullptr || value != 0) {
        DrawNumberPart(value, subPart, param);
        return;
    }
    // A value of 0 shows as dashes by way of a flag set only for this draw. Without param there is
    // nowhere to set the flag, so 0 is drawn as an ordinary number.
    const uint32_t saved = param->flags;
    param->flags |= drawflag::kDashes;
    DrawNumberPart(value, subPart, param);
    param->flags = saved;
}

void KZT_Skin::DrawNumberSubPart(int32_t value, SkinRecord part, int m, const DrawParam* param) {
    DrawNumberPart(value, FindSubPart(part, skinfmt::kTableNumber, m), param);
}

void KZT_Skin::DrawNumberSubPartZero(int32_t value, SkinRecord part, int m, DrawParam* param) {
    DrawNumberPartZero(value, FindSubPart(part, skinfmt::kTableNumber, m), param);
}

void KZT_Skin::DrawNumberRecord(int32_t value, SkinRecord number, const DrawParam* param) {
    if (number == nullptr || SkinHidden(number)) return;
    // There is no sub-part here, so only param and the record's own offset place the number.
    DrawNumberAt(value, number, param != nullptr ? param->x : 0.0f, param != nullptr ? param->y : 0.0f, param);
}

void DrawTextInSubPart(const char* string, SkinRecord part, DrawParam* param, int a, int b) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr) return;
    // Goes down two levels: group sub-part a of the part, then text sub-part b of the group's
    // target. The group's offset must be added to param first, because the inner call adds only
    // the text sub-part's own. Since the lookup uses the system skin, part has to be one of its
    // records.
    SkinRecord group = skin->FindSubPart(part, skinfmt::kTablePartGroup, a);
    if (group == nullptr) return;
    const float x = param->x, y = param->y;
    AddPartOffset(skin, group, param);
    skin->DrawTextSubPart(string, skin->GetSubPartTarget(group), b, param, 0);
    param->x = x;
    param->y = y;
}

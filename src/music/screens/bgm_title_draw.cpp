/*
 * Draws BGM titles and the music mark through the system skin, and measures how wide a sub-part's
 * target is. Both title functions go through DrawTitle, which changes the caller's draw parameters
 * and the shared text style for one draw and undoes that before returning. A width from
 * GetSubPartWidth can be passed on as the fitting width, where its 0 for "no target" means no
 * limit. Without a system skin nothing is drawn.
 */
#include "music/screens/bgm_title_draw.h"

#include "music/slots/bgm_display.h"

#include "draw2d/text/text_style.h"
#include "data/providers/sys_text.h"

namespace {

constexpr const char* kMusicMarkKey = "BTKW_BSTL_MUSIC";
constexpr const char* kAlternateMusicMarkKey = "BTKW_BSTL_MUSIC_PLUS";
// The text mode of built-in titles under the Korean font: the atlas that draws without outline.
constexpr int32_t kNoOutlineTextMode = 2;
constexpr int kWidthSubPartKind = 5;

enum class Target : uint8_t { kSubPartOfPart, kTextSubPart };

void DrawTitle(bool custom, const char* text, SkinRecord record, int n, Target target, DrawParam* param, float width,
               SkinRecord styleSubPart) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr) return;
    // Saved before the optional steps below add their flags, so one shared DrawParam can serve a
    // whole row without a width limit leaking into the next draw.
    const uint32_t kept = param->flags;
    if (width != 0.0f) {
        param->maxTextWidth = width;
        param->flags |= drawflag::kMaxWidth;
    }
    // Comes after the width block, so the skin's fit already finds the maximum width in the
    // parameters when one was given.
    if (styleSubPart != nullptr) {
        skin->FitTextByWidthTable(text, param);
        skin->ApplyTextRecordStyle(styleSubPart, param);
        param->flags |= drawflag::kKeepState;
    }
    TextStyle& style = GetTextStyle();
    // The text style is shared by all text drawing, so the mode is set just before the draw and
    // goes back to 0 right after it.
    if (!custom) style.atlasIndex = IsKoreanFontActive() ? kNoOutlineTextMode : 0;
    if (target == Target::kSubPartOfPart) {
        skin->DrawTextSubPart(text, record, n, param, 0);
    } else {
        skin->DrawTextPartFormatted(text, record, param, 0);
    }
    if (!custom) style.atlasIndex = 0;
    DrawParam::ClearFitWidth(param);
    param->flags = kept;
}

}  // namespace

void DrawMusicMark(bool alternate, SkinRecord textSubPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    const char* text = GetSysTextLine(alternate ? kAlternateMusicMarkKey : kMusicMarkKey, 0);
    skin->DrawTextPartFormatted(text != nullptr ? text : "", textSubPart, param, alternate ? 1 : 0);
}

void DrawBgmTitle(bool custom, const char* text, SkinRecord part, int n, DrawParam* param, float width,
                  SkinRecord styleSubPart) {
    DrawTitle(custom, text, part, n, Target::kSubPartOfPart, param, width, styleSubPart);
}

void DrawBgmTitleInTextPart(bool custom, const char* text, SkinRecord textSubPart, DrawParam* param, float width,
                            SkinRecord styleSubPart) {
    DrawTitle(custom, text, textSubPart, 0, Target::kTextSubPart, param, width, styleSubPart);
}

float GetSubPartWidth(SkinRecord part, int n) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return 0.0f;
    const SkinRecord subPart = skin->FindSubPart(part, kWidthSubPartKind, n);
    const SkinRecord target = subPart != nullptr ? skin->GetSubPartTarget(subPart) : nullptr;
    if (target == nullptr) return 0.0f;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    skin->GetPartBounds(target, kWidthSubPartKind, minX, minY, maxX, maxY);
    // Bounds left at their initial zeros, or inverted ones, give 0 instead of a negative width;
    // 0.25 to 0.75 gives 0.5.
    return maxX > minX ? maxX - minX : 0.0f;
}

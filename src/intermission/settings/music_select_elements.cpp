/*
 * Draws the header and the cursor bars of the music selector straight from the selector's fields,
 * which reach each callback through the draw parameter. No state is kept between calls, so what
 * appears depends on the fields alone. The three bar callbacks share one routine, and the shown
 * list together with the track level decides which of them draws. The header looks up its part
 * once, then draws the tabs, the subject and the list body, each on its own moved copy of the
 * parameter.
 */
#include "intermission/settings/music_select_elements.h"

#include "data/records/master_rows.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "music/screens/bgm_title_draw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMusicSelectPulse = 6;
constexpr uint16_t kMusicSelectGreyed = 96;
constexpr uint16_t kMusicSelectGreyedBrightness = 128;

const CustomBgmSelectFields* FieldsOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const CustomBgmSelectFields*>(param->userData) : nullptr;
}

// Works on a copy, so greying one tab leaves the parameter used for the other tab as it was.
DrawParam Greyed(const DrawParam& param) {
    DrawParam copy = param;
    copy.flags |= drawflag::kBrightness | drawflag::kAlpha;
    copy.brightness = kMusicSelectGreyedBrightness;
    copy.alpha = kMusicSelectGreyed;
    return copy;
}

// Runs sub-elements 0, 1 and 2 of the element's part, one row pitch lower per row, pulsed by timer 6.
void DrawCursorBarAt(SkinRecord element, DrawParam* param, int32_t row, float pitch) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || element == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(element);
    if (part == nullptr) return;
    // The parameter isn't checked for null here: both callers have already read the fields through
    // it, which a null one can't give. Shift and pulse go on a copy, and the push is matched by
    // the pop after the loop. With a pitch of 0.05, row 3 lands 0.15 lower.
    DrawParam bar = *param;
    bar.y += static_cast<float>(row) * pitch;
    DrawParam::PushPulse(&bar, kMusicSelectPulse, false, false, false, 256, 0);
    // Only the part's own elements (a shorter part would run its neighbours' records).
    const int count = std::min(3, static_cast<int>(skinfmt::Read<uint16_t>(part, 6)));
    for (int n = 0; n < count; ++n) skin->RunPartElement(part, n, &bar);
    DrawParam::PopPulse(&bar, false);
}

void DrawUserCursorBar(SkinRecord element, DrawParam* param, int32_t element4or5) {
    const CustomBgmSelectFields* fields = FieldsOf(param);
    // In the built-in view the function gives 0, which equals neither 4 nor 5, so both user bars
    // stay away.
    if (fields == nullptr || ShownUserCursorBar(*fields) != element4or5) return;
    // A tab outside 0..3 falls back to 0, which keeps the index inside the cursor banks.
    const int32_t tab = fields->tab >= 0 && fields->tab < kMusicSelectTabs ? fields->tab : 0;
    const auto& bank = fields->trackLevel != 0 ? fields->trackCursors : fields->groupCursors;
    DrawCursorBarAt(element, param, bank[static_cast<std::size_t>(tab)].row, fields->userRowPitch);
}

// The target part of the part's part-group sub-part n, and the draw parameter moved to that sub-part.
SkinRecord MoveToSubPart(const KZT_Skin& skin, SkinRecord part, int n, DrawParam& param) {
    // The move is added to the caller's parameter, so callers pass a copy. If the sub-part is
    // missing, the result is null and nothing has been moved.
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, n);
    if (sub == nullptr) return nullptr;
    AddPartOffset(&skin, sub, &param);
    return skin.GetSubPartTarget(sub);
}

void DrawTabs(KZT_Skin& skin, const CustomBgmSelectFields& fields, SkinRecord part, const DrawParam& param) {
    DrawParam at = param;
    SkinRecord tabs = MoveToSubPart(skin, part, 0, at);
    if (tabs == nullptr) return;
    // The alpha is set before the copies are made, so all three images get it. A greyed tab then
    // differs only by its brightness of 128.
    at.flags |= drawflag::kAlpha;
    at.alpha = kMusicSelectGreyed;
    skin.DrawImageSubPart(0, tabs, 0, &at);
    const MusicSelectTabs state = GetMusicSelectTabs(fields);
    DrawParam user = state.userTabGreyed ? Greyed(at) : at;
    skin.DrawImageSubPart(0, tabs, 2, &user);
    DrawParam builtIn = state.builtInTabGreyed ? Greyed(at) : at;
    skin.DrawImageSubPart(state.builtInTabState, tabs, 1, &builtIn);
}

void DrawSubject(KZT_Skin& skin, const CustomBgmSelectFields& fields, SkinRecord part, const DrawParam& param) {
    DrawParam at = param;
    SkinRecord subject = MoveToSubPart(skin, part, 1, at);
    if (subject == nullptr) return;
    const bool custom = fields.titleIsUserFile != 0;
    const float width = GetSubPartWidth(subject, 0);
    // The title's text slot depends on the mode. Outside mode 1 the caption may take text 0 or 1,
    // so the title goes to text 2; in mode 1 the name takes text 0 and the title text 1.
    int titleText = 2;
    if (fields.mode == 1) {
        if (fields.robotId != -1) {
            // The robot's id replaces the user data on a separate copy, because the draws that
            // follow still use the parameter that carries the fields.
            DrawParam robot = at;
            robot.userData = skinprog::WordData(fields.robotId);
            skin.DrawSubPart21(0, subject, 0, &robot);
        }
        if (fields.targetTitle != nullptr) skin.DrawTextSubPart(fields.targetTitle, subject, 0, &at, 0);
        titleText = 1;
        if (fields.weapon != nullptr) skin.DrawImageSubPart(fields.weapon->weaponKind, subject, 0, &at);
    } else if (const int32_t text = MusicSelectCaptionText(fields.groupCaption); text >= 0) {
        skin.DrawTextSubPart(fields.groupCaption, subject, text, &at, 0);
    }
    if (fields.currentTitle != nullptr) DrawBgmTitle(custom, fields.currentTitle, subject, titleText, &at, width, nullptr);
    DrawParam label = at;
    DrawMusicMark(fields.alternate != 0, skin.FindSubPart(subject, skinfmt::kTableText, 3), &label);
}

void DrawList(KZT_Skin& skin, const CustomBgmSelectFields& fields, SkinRecord part, const DrawParam& param) {
    const bool user = fields.listShown == 1;
    const SkinCallback draw = user ? fields.drawUserList : fields.drawBuiltInList;
    if (draw == nullptr) return;
    DrawParam at = param;
    SkinRecord list = MoveToSubPart(skin, part, user ? 3 : 2, at);
    if (list == nullptr) return;
    // From here on the parameter leads to the list's context and no longer to the fields, so
    // everything needed from the fields is read before this.
    at.userData = fields.listContext;
    draw(list, &at);
}

}  // namespace

int32_t MusicSelectCaptionText(const char* caption) {
    // The length is counted in bytes, so characters of several bytes reach the limit sooner. 60
    // bytes give 0 and 61 give 1; an empty caption also gives 0.
    if (caption == nullptr) return -1;
    return std::strlen(caption) > kMusicSelectShortCaption ? 1 : 0;
}

int32_t ShownUserCursorBar(const CustomBgmSelectFields& fields) {
    if (fields.listShown != 1) return 0;
    return fields.trackLevel != 0 ? 5 : 4;
}

MusicSelectTabs GetMusicSelectTabs(const CustomBgmSelectFields& fields) {
    const bool usable = HasCustomBgmList();
    const bool builtIn = fields.listShown == 0;
    // Without usable user lists, the built-in view gives {true, true, 1}; with them, the user view
    // gives {false, false, 0}.
    return {!usable, builtIn, builtIn ? 1 : 0};
}

void DrawBuiltInCursorBar(SkinRecord element, DrawParam* param) {
    const CustomBgmSelectFields* fields = FieldsOf(param);
    if (fields == nullptr || fields->listShown != 0) return;
    DrawCursorBarAt(element, param, fields->builtInCursor.row, fields->builtInRowPitch);
}

// A skin callback isn't told its element number, so these two wrappers supply it.
void DrawUserCursorBarFirst(SkinRecord element, DrawParam* param) { DrawUserCursorBar(element, param, 4); }

void DrawUserCursorBarSecond(SkinRecord element, DrawParam* param) { DrawUserCursorBar(element, param, 5); }

void DrawMusicSelectHeader(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const CustomBgmSelectFields* fields = FieldsOf(param);
    if (skin == nullptr || fields == nullptr || element == nullptr) return;
    SkinRecord part = skin->GetSubPartTarget(element);
    if (part == nullptr) return;
    DrawTabs(*skin, *fields, part, *param);
    DrawSubject(*skin, *fields, part, *param);
    DrawList(*skin, *fields, part, *param);
}

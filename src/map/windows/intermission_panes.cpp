/*
 * Draws the parts of two screens' skin layouts through callback tables: a callback gets a skin
 * record and a DrawParam, resolves the record to its image part and draws that part's sub-parts.
 * The route callbacks read a SkillRouteView from the param's userData, and topMode divides them:
 * when it is set the pulse and the route text draw, when it is zero the skill description does.
 * The key-glyph callbacks need no view. The tables begin with a null entry, so a callback's number
 * is its index.
 */
#include "map/windows/intermission_panes.h"

#include "base/utf8.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"
#include "map/windows/command_list_panes.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kRoutePulseTimer = 7;
constexpr int32_t kStartAction = 12;
constexpr int32_t kNextAction = 6;
constexpr int32_t kPreviousAction = 7;

constexpr std::array<const char*, 3> kRouteDescriptionKeys = {
    "BTKW_SKILLROUTE_SKILL_DESC",
    "BTKW_SKILLROUTE_PARAM_DESC",
    "BTKW_SKILLROUTE_SPECIAL_DESC",
};

// The cast is unchecked: whoever draws a route layout must have put a SkillRouteView in userData.
const SkillRouteView* ViewOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const SkillRouteView*>(param->userData) : nullptr;
}

// Appends as much of the text as fits before the terminator, at a whole character; false when it was cut.
bool AppendBounded(std::span<char> out, std::size_t& length, const char* text, std::size_t size) {
    // A full buffer still counts as success for an empty piece, since nothing of it was lost.
    if (out.empty() || length + 1 >= out.size()) return size == 0;
    // One byte is held back for the terminator: with 1024 bytes and length 1000, room is 23.
    const std::size_t room = out.size() - 1 - length;
    const std::size_t taken = utf8::WholeCharacterPrefix(text, size, room);
    std::memcpy(out.data() + length, text, taken);
    length += taken;
    out[length] = '\0';
    return taken == size;
}


}  // namespace

const char* SkillRouteDescriptionKey(int32_t route) {
    return route >= 0 && route < static_cast<int32_t>(kRouteDescriptionKeys.size())
               ? kRouteDescriptionKeys[static_cast<std::size_t>(route)]
               : nullptr;
}

// {"A", null, "B"} gives "A\n\nB\n" and returns 5.
std::size_t JoinSkillDescription(const char* const (&lines)[3], std::span<char> out) {
    std::size_t length = 0;
    if (out.empty()) return 0;
    out[0] = '\0';
    for (const char* line : lines) {
        // A cut line ends the loop before its line feed, so no later text follows the place of the
        // cut.
        if (line != nullptr && !AppendBounded(out, length, line, std::strlen(line))) break;
        if (!AppendBounded(out, length, "\n", 1)) break;
    }
    return length;
}

void SkillRoute_DrawTopPulse(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    const SkillRouteView* view = ViewOf(param);
    if (part == nullptr || view == nullptr || view->topMode == 0) return;
    // The pulse covers both images and must be popped before returning, because the caller goes on
    // using the same param.
    DrawParam::PushPulse(param, kRoutePulseTimer, false, false, false, 256, 0);
    skin->DrawImageSubPart(0, part, 0, param);
    skin->DrawImageSubPart(0, part, 1, param);
    DrawParam::PopPulse(param, false);
}

void SkillRoute_DrawRouteDescription(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    const SkillRouteView* view = ViewOf(param);
    if (part == nullptr || view == nullptr || view->topMode == 0) return;
    const char* key = SkillRouteDescriptionKey(view->route);
    const char* text = key != nullptr ? GetSysTextLine(key, 0) : nullptr;
    skin->DrawTextSubPart(text != nullptr ? text : "", part, 0, param, 0);
    skin->DrawImageSubPart(0, part, 0, param);
    skin->RunPartElement(part, 2, param);
}

void SkillRoute_DrawSkillDescription(SkinRecord record, DrawParam* param) {
    // The buffer is static, so each call overwrites the text of the one before.
    static std::array<char, kSkillDescriptionBytes> description{};
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    const SkillRouteView* view = ViewOf(param);
    if (part == nullptr || view == nullptr || view->topMode != 0) return;
    if (view->selectedKind != kNoSkillProgram && view->selectedOpen) {
        JoinSkillDescription(view->selectedLines, description);
        skin->DrawTextSubPart(description.data(), part, 0, param, 0);
    }
    // The image and elements 2 to 4 draw even when no open program is selected; only the text
    // depends on that.
    skin->DrawImageSubPart(0, part, 0, param);
    for (int element = 2; element <= 4; ++element) skin->RunPartElement(part, element, param);
}

SkinCallbacks SkillRouteParts() {
    static constexpr SkinCallback kParts[4] = {nullptr, SkillRoute_DrawTopPulse, SkillRoute_DrawRouteDescription,
                                               SkillRoute_DrawSkillDescription};
    return kParts;
}

void HeroSetUp_DrawStartKeyGlyph(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || param == nullptr) return;
    // The key item has to stay a named local: it must live until RunPart has drawn the glyph.
    const ScopedKeyItem key(*param, ActionKeyItem(kStartAction));
    skin->RunPart(part, param);
}

void HeroSetUp_DrawPageKeyGlyphs(SkinRecord record, DrawParam* param) {
    SaveTextStyleExtras();
    KZT_Skin* skin = GetSystemSkin();
    if (SkinRecord part = ImagePartOf(skin, record); part != nullptr && param != nullptr) {
        DrawKeyGlyph(*skin, part, 0, kPreviousAction, param);
        DrawKeyGlyph(*skin, part, 1, kNextAction, param);
    }
    // Reset and restore sit outside the test so that they pair with the save even when nothing was
    // drawn.
    ResetTextStyle();
    RestoreTextStyleBackup();
}

SkinCallbacks HeroSetUpTopParts() {
    static constexpr SkinCallback kParts[2] = {nullptr, HeroSetUp_DrawStartKeyGlyph};
    return kParts;
}

SkinCallbacks HeroSetUpBirthdayParts() {
    static constexpr SkinCallback kParts[2] = {nullptr, HeroSetUp_DrawPageKeyGlyphs};
    return kParts;
}

/*
 * Draws the key help of the sortie placement window in one of two forms, chosen by the number of
 * filled slots and whether a squad is held. DrawSortieCommandHelp reads both from the placement
 * state and passes them to DrawSortieCommandHelpPart, which draws on a copy of the parameters.
 * RegisterSortieCommandHelp must run before the window can call it.
 */
#include "musicwindows/lists/sortie_command_help.h"

#include "app/input/input_actions.h"
#include "data/squads/unit_slot_array.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "map/targets/sortie_placement.h"
#include "data/providers/sys_text.h"

namespace {

constexpr uint16_t kDimLevel = 128;
constexpr uint16_t kPositionTextLevel = 255;

// Image sub-part n in state 0, with the glyph of an input action (none for a negative action).
void HelpImage(KZT_Skin& skin, SkinRecord part, int n, int32_t action, DrawParam& param) {
    if (action < 0) {
        skin.DrawImageSubPart(0, part, n, &param);
        return;
    }
    // The key item must stay in scope until the image is drawn, hence the named local.
    const ScopedKeyItem key(param, ActionKeyItem(action));
    skin.DrawImageSubPart(0, part, n, &param);
}

void Dim(DrawParam& param) {
    param.flags |= drawflag::kBrightness;
    param.brightness = kDimLevel;
}

}  // namespace

void DrawSortieCommandHelpPart(SkinRecord part, DrawParam* param, int32_t filled, bool placing) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    DrawParam local = *param;
    if (filled > 0 && !placing) {
        HelpImage(*skin, part, 0, -1, local);
        HelpImage(*skin, part, 1, kActionSpecial1, local);
        HelpImage(*skin, part, 2, kActionStart, local);
        skin->DrawTextSubPart(GetSysTextLine("BTKW_COMMANDHELP_UNITSELECT", 0), part, 0, &local, 0);
        return;
    }
    // With squads in the slots and one held, image 0 stays bright; with none it is dimmed too.
    if (filled <= 0) Dim(local);
    HelpImage(*skin, part, 0, -1, local);
    Dim(local);
    HelpImage(*skin, part, 1, kActionSpecial1, local);
    // The brightness flag set by Dim stays on, so the level is raised again to keep the text from
    // being dimmed.
    local.brightness = kPositionTextLevel;
    skin->DrawTextSubPart(GetSysTextLine("BTKW_COMMANDHELP_UNITPOSITION", 0), part, 0, &local, 0);
}

void DrawSortieCommandHelp(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || subPart == nullptr) return;
    const SortiePlacementState& state = GetSortiePlacementState();
    // Missing slots count as 0 filled, which selects the cell form with everything but the text
    // dimmed.
    const int32_t filled = state.slots != nullptr ? CountFilledUnitSlots(*state.slots) : 0;
    DrawSortieCommandHelpPart(skin->GetSubPartTarget(subPart), param, filled, state.held != nullptr);
}

void RegisterSortieCommandHelp() { SetSortieCommandHelp(DrawSortieCommandHelp); }

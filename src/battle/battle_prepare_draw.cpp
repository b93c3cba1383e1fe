// The battle preparation window's drawing: the main layout with its header (buttons, battle counter), the two side
// panes (member 0's robot, pilot and weapon line, hit rate), the support panes on the button bar and the combo
// count; and the weapon-name drawing the panes share.
#include "battle/battle_prep.h"
#include "battle/battle_prepare_window.h"
#include "battle/weapon_name.h"
#include "data/master/runtime_build.h"
#include "data/progress_display.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "map/map_loop.h"
#include "map/map_window_services.h"
#include "ui/sys_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr const char* kMainLayout = "KZFK_BattlePrep_Main_ExV";
constexpr const char* kNoWeaponKey = "BTKW_10BAR";
// Counted in pairs of bytes: DrawWeaponName compares the name's byte length with twice this value,
// so 17 lets 34 bytes through.
constexpr int32_t kPaneNameLimit = 17;
constexpr int32_t kPaneSpacingCap = 21;
// Bytes of a text record copied before its spacing is changed. It must cover offsets 34 and 36,
// and the source record must be at least this long because the copy reads it in full.
constexpr uint32_t kTextRecordSize = 48;
constexpr int kPrepTextType = skinfmt::kTableText;

// The cast is unchecked: userData must hold the window, as Draw sets it before the layout calls
// back.
const KZT_UIT_BattlePrepare* WindowOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_BattlePrepare*>(param->userData) : nullptr;
}

// Gives the part a callback draws into. A record whose byte 14 is not the part-group type gives
// null, and the callbacks then draw nothing there.
SkinRecord CallbackPart(KZT_Skin& skin, SkinRecord record) {
    if (record == nullptr || record[14] != skinfmt::kTablePartGroup) return nullptr;
    return skin.GetSubPartTarget(record);
}

// Keeps a forecast within what the panes show: 130 becomes 100.
int32_t ClampPercent(int32_t value) { return std::clamp(value, 0, 100); }

// The side shown on the left (0) or right (1): the attacker on the left unless the display is swapped.
int32_t RecordSideOfScreenSide(const KZT_UIT_BattlePrepare& window, int32_t screenSide) {
    // With the display swapped, screen side 0 reads record side 1 and screen side 1 reads record
    // side 0.
    return window.params.swapped != 0 ? 1 - screenSide : screenSide;
}

// Member 0 of a side: robot and pilot names, level and Will, the weapon line and the hit rate.
void DrawSidePane(KZT_Skin& skin, SkinRecord part, DrawParam* param, const KZT_UIT_BattlePrepare& window,
                  int32_t screenSide) {
    const BattleSide* side = GetCurrentBattlePrepState().SideRecord(RecordSideOfScreenSide(window, screenSide));
    // Without a member 0 the pane stays empty, down to the weapon line.
    if (side == nullptr || side->Participant(0) == nullptr) return;
    Coordinator* unit = side->Participant(0);
    skin.DrawTextSubPart(GetRobotName(unit->robot), part, 0, param, 0);
    skin.DrawTextSubPart(GetPilotName(unit->pilot), part, 1, param, 0);
    if (unit->pilot != nullptr && unit->pilot->data != nullptr) {
        skin.DrawNumberSubPart(unit->pilot->data->level, part, 0, param);
        skin.DrawNumberSubPart(unit->pilot->data->will, part, 1, param);
    }
    const WeaponRecord* weapon = side->Weapon(0);
    // Called for a null weapon too, since DrawWeaponName then draws the no-weapon text. The last
    // argument, 1, lets combination weapons have their spacing capped even when the name is short.
    DrawWeaponName(weapon, skin.FindSubPart(part, kPrepTextType, 2), param, kPaneNameLimit, kPaneSpacingCap, -1, 1);
    if (weapon != nullptr) {
        // Robots of kind code 4 show the cost times 100: a base cost of 5 is drawn as 500.
        const int32_t enCost = unit->robot != nullptr && unit->robot->definition != nullptr &&
                                       unit->robot->definition->kindCode == 4
                                   ? weapon->baseEnCost * 100
                                   : weapon->baseEnCost;
        skin.DrawNumberSubPart(enCost, part, 2, param);
        int32_t panelFlags = GetUnitPanelFlags(unit, side->WeaponSlot(0));
        skin.DrawSubPart21WithData(&panelFlags, 0, part, 0, param);
    }
    // A negative forecast leaves the number blank. Clamping it without this test would show a hit
    // rate of 0.
    if (side->forecastHit >= 0) skin.DrawNumberSubPart(ClampPercent(side->forecastHit), part, 3, param);
}

// The image a button shows: 0, or 2 for the scene button while the battle animation is chosen and for position 4
// while the player attacks; plus 1 under the cursor.
int32_t ButtonImage(const KZT_UIT_BattlePrepare& window, int32_t position) {
    int32_t image = 0;
    if (window.ButtonKind(position) == kPrepButtonScene && window.params.easyDisplay == 0) image = 2;
    if (position == 4 && window.PlayerAttacks()) image = 2;
    // Both cases above assign 2 and do not add to it, so the image stays within 0 to 3: an
    // attacking player's position 4 under the cursor gives 3.
    return image + (window.buttonCursor == position ? 1 : 0);
}

// The button bar: the five buttons (sub-part 1 of the bar, the next group without a player side), disabled and empty
// ones at alpha 128, and the battle counter of the shown side.
void DrawHeader(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    SkinRecord bar = CallbackPart(*skin, record);
    if (bar == nullptr) return;
    const int32_t group = window->playerSide >= 0 ? 1 : 2;
    SkinRecord buttons = skin->GetSubPartTarget(skin->FindSubPart(bar, skinfmt::kTablePartGroup, group));
    // Without a button group the loop does not run, but the battle counter below is still drawn.
    for (int32_t i = 0; buttons != nullptr && i < kPrepButtonCount; ++i) {
        SkinRecord sub = skin->FindSubPart(buttons, skinfmt::kTablePartGroup, i);
        if (sub == nullptr) continue;
        // Works on a fresh copy for each button, so that one button's offset and half alpha do not
        // carry over to the next.
        DrawParam at = *param;
        at.x += skinfmt::Read<float>(sub, 4);
        at.y += skinfmt::Read<float>(sub, 8);
        if (!window->IsButtonEnabled(i)) {
            at.flags |= drawflag::kAlpha;
            at.alpha = 128;
        }
        skin->DrawImageSubPart(0, skin->GetSubPartTarget(sub), ButtonImage(*window, i), &at);
    }
    // Finds the player's place on screen. An attacking player is at 0, or at 1 when swapped; a
    // defending player is at 1, or at 0 when swapped. When the player does neither, the result is
    // 0.
    const int32_t displaySide = (window->PlayerAttacks() && window->params.swapped != 0) ||
                                        (window->PlayerDefends() && window->params.swapped == 0)
                                    ? 1
                                    : 0;
    const BattleSide* shown = GetCurrentBattlePrepState().GetDisplaySide(displaySide);
    if (shown != nullptr && shown->tag != nullptr) {
        skin->DrawNumberSubPart(GetTagBattleCounterCapped(shown->tag), bar, 0, param);
    }
}

void DrawLeftPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    if (SkinRecord part = CallbackPart(*skin, record)) DrawSidePane(*skin, part, param, *window, 0);
}

void DrawRightPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    if (SkinRecord part = CallbackPart(*skin, record)) DrawSidePane(*skin, part, param, *window, 1);
}

// The support panes on the button bar: the selected support attacker and support defender.
void DrawOverlay(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    SkinRecord part = CallbackPart(*skin, record);
    if (part == nullptr) return;
    const BattlePrepData& d = GetCurrentBattlePrepState().Data();
    // The index may lie outside the slots when no support attacker is selected, so it is checked
    // before use.
    if (d.selectedSupportAttacker >= 0 && d.selectedSupportAttacker < kBattleSupportSlots) {
        const SupportAttackerView view = GetSupportAttacker(d.selectedSupportAttacker);
        if (view.unit != nullptr) {
            skin->DrawTextSubPart(GetRobotName(view.unit->robot), part, 0, param, 0);
            skin->DrawTextSubPart(GetPilotName(view.unit->pilot), part, 1, param, 0);
            if (view.forecastHit >= 0) skin->DrawNumberSubPart(ClampPercent(view.forecastHit), part, 0, param);
            DrawWeaponName(view.weapon, skin->FindSubPart(part, kPrepTextType, 2), param, kPaneNameLimit,
                           kPaneSpacingCap, -1, 1);
        }
    }
    // Independent of the attacker above: either support pane can be filled alone. Texts 0 to 2
    // belong to the attacker and 3 to 5 to the defender.
    if (d.selectedSupportDefender >= 0 && d.selectedSupportDefender < kBattleSupportSlots) {
        Coordinator* unit = d.supportDefenders[d.selectedSupportDefender].Participant(0);
        if (unit != nullptr) {
            skin->DrawTextSubPart(GetRobotName(unit->robot), part, 3, param, 0);
            skin->DrawTextSubPart(GetPilotName(unit->pilot), part, 4, param, 0);
            // The defender's weapon line is a fixed system text, not the name of a weapon.
            skin->DrawTextSubPart(GetSysText("BTKW_BP_DEFASSIST_WEAPONDISP", 0), part, 5, param, 0);
        }
    }
}

// Image n of the combo group for a non-zero combo count n.
void DrawCombo(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    SkinRecord part = CallbackPart(*skin, record);
    const int32_t count = GetGameStateFlagByte();
    // A count of 0 draws nothing, so image 0 of the group is not used from here.
    if (part == nullptr || count <= 0) return;
    skin->DrawSubPart21(count, part, 0, param);
}

// Entry 0 is empty, which puts the five drawing functions at positions 1 to 5. Keep the order,
// because an entry's position is all that tells it apart.
constexpr SkinCallback kMainCallbacks[] = {nullptr, DrawHeader, DrawLeftPane, DrawRightPane, DrawOverlay, DrawCombo};

}  // namespace

void KZT_UIT_BattlePrepare::Draw() {
    // Comes before the skin check, so the request is made even when nothing can be drawn.
    RequestMapViewHidden(false);
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    ApplySlide(*this, param.x, param.y, 0, 0);
    // The callbacks get the window back from here through WindowOf; without it the header, side
    // and support panes would return early or read the wrong object.
    param.userData = this;
    skin->DrawPartByName(kMainLayout, &param, kMainCallbacks);
}

// Draws a weapon name at its sub-part's offset, either with the text record as it stands or with a
// copy whose spacing is capped. The unnamed integer parameter has no effect.
void DrawWeaponName(const WeaponRecord* weapon, SkinRecord textSubPart, DrawParam* param, int nameLimit,
                    int spacingCap, int, int combinationFlag) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || textSubPart == nullptr || param == nullptr) return;
    SkinRecord text = skin->GetSubPartTarget(textSubPart);
    DrawParam at = *param;
    at.x += skinfmt::Read<float>(textSubPart, 4);
    at.y += skinfmt::Read<float>(textSubPart, 8);
    if (weapon == nullptr) {
        const char* bar = GetSysText(kNoWeaponKey, 0);
        if (bar != nullptr && text != nullptr) skin->DrawTextRecord(bar, text, &at);
        return;
    }
    const char* name = MasterText(weapon->displayName);
    if (name == nullptr || text == nullptr) return;
    const bool combination = combinationFlag != 0 && weapon->weaponKind == 2;
    // The length is in bytes, so with a limit of 17 a 34-byte name still fits and a 35-byte one is
    // too long. A negative limit turns the test off.
    const bool tooLong = nameLimit >= 0 && std::strlen(name) > static_cast<size_t>(2 * nameLimit);
    // A negative spacing cap also turns capping off, for combination weapons as well as long
    // names.
    if (!(combination || tooLong) || spacingCap < 0) {
        skin->DrawTextRecord(name, text, &at);
        return;
    }
    // The spacing is changed in a local copy, because the skin's own record also serves later
    // draws. The copy lives until the draw call returns.
    std::array<uint8_t, kTextRecordSize> capped{};
    std::memcpy(capped.data(), text, capped.size());
    const auto cap = static_cast<uint8_t>(std::min(spacingCap, 255));
    // The cap lowers spacing and does not raise it: with a cap of 21, a stored 24 becomes 21 while
    // 18 stays 18.
    capped[34] = std::min(capped[34], cap);
    capped[36] = std::min(capped[36], cap);
    skin->DrawTextRecord(name, capped.data(), &at);
}

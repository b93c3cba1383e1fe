// The battle preparation window's drawing: the side-colour background row, the main layout with its header (state
// icons, buttons, battle counter and extra-action marks), the two side panes (member 0's robot, pilot and weapon
// line, marks, hit rate), the support panes on the button bar and the combo count; and the weapon-name drawing the
// panes share.
//
// What the callbacks find in their parts:
// - header bar: image sub-part 0 the left side's state icon, 1 the buttons, 2 the buttons without a player side,
//   3 the battle counter's group, 4 the extra-action marks, 5 the right side's state icon;
// - side pane: texts 0 robot, 1 pilot, 2 weapon; numbers 0 level, 1 Will, 2 EN cost, 3 hit rate, 4 ammunition;
//   program 0 the panel flags; image sub-parts 0 the side mark (image 0 the attacker's, 1 a partner weapon),
//   1 the weapon kind icon, 2 the response icon of a defender without weapon;
// - support panes: image sub-part 0 the attacker's support pane, 1 the defender's; in each, texts 0 robot and
//   1 pilot (text record n + side group for the side's colour), 2 weapon (or the defence text); numbers 0 level,
//   1 Will, 2 hit rate; program 0 the unit, program 1 the value pair; image sub-part 0 the origin mark.
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "battle/prep/weapon_name.h"
#include "data/master/runtime_build.h"
#include "data/progress_display.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/map_window_services.h"
#include "ui/providers/mini_info_window.h"
#include "rules/squad_queries.h"
#include "rules/weapons/weapon_values.h"
#include "ui/menus/skin_geometry.h"
#include "data/providers/sys_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr const char* kMainLayout = "KZFK_BattlePrep_Main_ExV";
constexpr const char* kBackgroundRows = "KZFK_BattlePrep_Back_Color";
constexpr const char* kNoWeaponKey = "BTKW_10BAR";
constexpr int32_t kPaneNameLimit = 17;
constexpr int32_t kPaneSpacingCap = 21;
constexpr uint32_t kTextRecordSize = 48;
constexpr int kPrepTextType = skinfmt::kTableText;
constexpr int kButtonPulseTimer = 6;

// The header bar's image sub-parts.
constexpr int kLeftStateIcon = 0;
constexpr int kButtonGroup = 1;
constexpr int kButtonGroupWithoutPlayer = 2;
constexpr int kCounterGroup = 3;
constexpr int kMarksGroup = 4;
constexpr int kRightStateIcon = 5;

const KZT_UIT_BattlePrepare* WindowOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_BattlePrepare*>(param->userData) : nullptr;
}

int32_t ClampPercent(int32_t value) { return std::clamp(value, 0, 100); }

// The side shown on the left (0) or right (1): the attacker on the left unless the display is swapped.
int32_t RecordSideOfScreenSide(const KZT_UIT_BattlePrepare& window, int32_t screenSide) {
    return window.params.swapped != 0 ? 1 - screenSide : screenSide;
}

TagDun* SideSquad(const KZT_UIT_BattlePrepare& window, int32_t side) {
    return side == 0 ? window.params.attacker : window.params.target;
}

// Whether the state holds a combination partner's weapon for member 0 of a side.
bool HasPartnerWeapon(const ComboPartnerPair& pair) {
    for (int32_t i = 0; i < pair.count && i < 2; ++i) {
        if (pair.memberIndex[i] == 0 && pair.records[i].Weapon(0) != nullptr) return true;
    }
    return false;
}

// Member 0 of a side: robot and pilot names, level and Will, its mark, the weapon line (or the response of a
// defender without weapon) and the hit rate.
void DrawSidePane(KZT_Skin& skin, SkinRecord part, DrawParam* param, const KZT_UIT_BattlePrepare& window,
                  int32_t screenSide) {
    const int32_t recordSide = RecordSideOfScreenSide(window, screenSide);
    const BattlePrepState& state = GetCurrentBattlePrepState();
    const BattleSide* side = state.SideRecord(recordSide);
    if (side == nullptr || side->Participant(0) == nullptr) return;
    Coordinator* unit = side->Participant(0);
    skin.DrawTextSubPart(GetRobotName(unit->robot), part, 0, param, 0);
    skin.DrawTextSubPart(GetPilotName(unit->pilot), part, 1, param, 0);
    if (unit->pilot != nullptr && unit->pilot->data != nullptr) {
        skin.DrawNumberSubPart(unit->pilot->data->level, part, 0, param);
        skin.DrawNumberSubPart(unit->pilot->data->will, part, 1, param);
    }
    if (recordSide == 0) {
        skin.DrawImageSubPart(0, part, 0, param);
    } else if (HasPartnerWeapon(state.Data().defenderCombo)) {
        skin.DrawImageSubPart(1, part, 0, param);
    }
    const WeaponRecord* weapon = side->Weapon(0);
    DrawWeaponName(weapon, skin.FindSubPart(part, kPrepTextType, 2), param, kPaneNameLimit, kPaneSpacingCap, -1, 1);
    if (weapon != nullptr) {
        skin.DrawImageSubPart(weapon->weaponKind, part, 1, param);
        const int32_t shots =
            GetRemainingShots(unit, weapon, side->partnerEntry != nullptr ? *side->partnerEntry : uint16_t{0});
        const DrawParam ammo = DimmedParam(*param, shots <= 0);
        skin.DrawNumberSubPart(std::max(shots, 0), part, 4, &ammo);
        const int32_t cost = GetWeaponEnCost(unit, weapon, kWeaponSourceAll);
        const int32_t enCost = unit->robot != nullptr && unit->robot->definition != nullptr &&
                                       unit->robot->definition->kindCode == 4
                                   ? cost * 100
                                   : cost;
        skin.DrawNumberSubPart(enCost, part, 2, param);
        int32_t panelFlags = GetUnitPanelFlags(unit, side->WeaponSlot(0));
        skin.DrawSubPart21WithData(&panelFlags, 0, part, 0, param);
    } else if (recordSide == 1 && side->action >= kActionDefend) {
        skin.DrawImageSubPart(side->action - 1, part, 2, param);
    }
    if (side->forecastHit >= 0) skin.DrawNumberSubPart(ClampPercent(side->forecastHit), part, 3, param);
}

// The image a button shows: 0, or 2 for the scene button while the battle animation is chosen and for position 4
// while the player attacks; plus 1 under the cursor.
int32_t ButtonImage(const KZT_UIT_BattlePrepare& window, int32_t position) {
    int32_t image = 0;
    if (window.ButtonKind(position) == kPrepButtonScene && window.params.easyDisplay == 0) image = 2;
    if (position == 4 && window.PlayerAttacks()) image = 2;
    return image + (window.buttonCursor == position ? 1 : 0);
}

// The five buttons: the one under the cursor pulses, disabled and empty ones are drawn at alpha 128.
void DrawButtons(KZT_Skin& skin, SkinRecord buttons, DrawParam* param, const KZT_UIT_BattlePrepare& window) {
    for (int32_t i = 0; buttons != nullptr && i < kPrepButtonCount; ++i) {
        SkinRecord sub = skin.FindSubPart(buttons, skinfmt::kTablePartGroup, i);
        if (sub == nullptr) continue;
        DrawParam at = DimmedParam(*param, !window.IsButtonEnabled(i));
        at.x += skinfmt::Read<float>(sub, 4);
        at.y += skinfmt::Read<float>(sub, 8);
        const bool pulse = window.buttonCursor == i;
        if (pulse) DrawParam::PushPulse(&at, kButtonPulseTimer, false, false, false, 256, 0);
        skin.DrawImageSubPart(0, skin.GetSubPartTarget(sub), ButtonImage(window, i), &at);
        if (pulse) DrawParam::PopPulse(&at, false);
    }
}

// The header bar: the two state icons, the buttons (the next group without a player side), and the battle counter
// and extra-action marks of the shown side's squad.
void DrawHeader(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    SkinRecord bar = ImagePartOf(skin, record);
    if (bar == nullptr) return;
    skin->DrawImageSubPart(BattlePrepareStateIcon(SideSquad(*window, RecordSideOfScreenSide(*window, 0))), bar,
                           kLeftStateIcon, param);
    skin->DrawImageSubPart(BattlePrepareStateIcon(SideSquad(*window, RecordSideOfScreenSide(*window, 1))), bar,
                           kRightStateIcon, param);
    const int group = window->playerSide >= 0 ? kButtonGroup : kButtonGroupWithoutPlayer;
    DrawButtons(*skin, skin->GetSubPartTarget(skin->FindSubPart(bar, skinfmt::kTablePartGroup, group)), param,
                *window);
    const int32_t displaySide = (window->PlayerAttacks() && window->params.swapped != 0) ||
                                        (window->PlayerDefends() && window->params.swapped == 0)
                                    ? 1
                                    : 0;
    const BattleSide* shown = GetCurrentBattlePrepState().GetDisplaySide(displaySide);
    const TagDun* squad = shown != nullptr ? shown->tag : nullptr;
    AtImageSubPart(*skin, bar, kCounterGroup, param,
                   [&](SkinRecord counter) { DrawSquadBattleCounter(*skin, counter, squad, param); });
    AtImageSubPart(*skin, bar, kMarksGroup, param,
                   [&](SkinRecord marks) { DrawSquadExActionMarks(*skin, marks, squad, param); });
}

void DrawLeftPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    if (SkinRecord part = ImagePartOf(skin, record)) DrawSidePane(*skin, part, param, *window, 0);
}

void DrawRightPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    if (SkinRecord part = ImagePartOf(skin, record)) DrawSidePane(*skin, part, param, *window, 1);
}

// What the two support panes share: robot and pilot in the side's colour, the unit, level and Will, and the value
// pair through the pane's value program.
void DrawSupportUnit(KZT_Skin& skin, SkinRecord pane, DrawParam* param, Coordinator* unit,
                     std::array<int32_t, 2> values) {
    const int32_t colour = GetWindowUnitSideGroup(unit);
    skin.DrawTextSubPart(GetUnitRobotName(unit), pane, 0, param, colour);
    skin.DrawTextSubPart(GetUnitPilotName(unit), pane, 1, param, colour);
    DrawParam withUnit = *param;
    withUnit.flags |= programflag::kUnit;
    skin.DrawSubPart21WithData(unit, 0, pane, 0, &withUnit);
    skin.DrawNumberSubPart(GetUnitPilotLevel(unit), pane, 0, param);
    skin.DrawNumberSubPart(GetUnitPilotWill(unit), pane, 1, param);
    skin.DrawSubPart21WithData(values.data(), 0, pane, 1, param);
}

// The support panes on the button bar: the selected support attacker and support defender.
void DrawOverlay(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_BattlePrepare* window = WindowOf(param);
    if (skin == nullptr || window == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    const BattlePrepData& d = GetCurrentBattlePrepState().Data();
    if (d.selectedSupportAttacker >= 0 && d.selectedSupportAttacker < kBattleSupportSlots) {
        const SupportAttackerView view = GetSupportAttacker(d.selectedSupportAttacker);
        if (view.unit != nullptr) {
            AtImageSubPart(*skin, part, 0, param, [&](SkinRecord pane) {
                const bool own = GetSupportAttackerOrigin(d.selectedSupportAttacker) == 1;
                skin->DrawImageSubPart(own ? 0 : 1, pane, 0, param);
                std::array<int32_t, 2> pair{};
                if (own) pair = {GetUnitPilotByte102(view.unit), GetUnitPilotSkill32(view.unit)};
                DrawSupportUnit(*skin, pane, param, view.unit, pair);
                if (view.forecastHit >= 0) skin->DrawNumberSubPart(ClampPercent(view.forecastHit), pane, 2, param);
                DrawWeaponName(view.weapon, skin->FindSubPart(pane, kPrepTextType, 2), param, kPaneNameLimit,
                               kPaneSpacingCap, -1, 1);
            });
        }
    }
    if (d.selectedSupportDefender >= 0 && d.selectedSupportDefender < kBattleSupportSlots) {
        Coordinator* unit = d.supportDefenders[d.selectedSupportDefender].Participant(0);
        if (unit != nullptr) {
            AtImageSubPart(*skin, part, 1, param, [&](SkinRecord pane) {
                DrawSupportUnit(*skin, pane, param, unit,
                                {GetUnitPilotFlags103(unit), GetUnitPilotSkill36(unit)});
                skin->DrawTextSubPart(GetSysText("BTKW_BP_DEFASSIST_WEAPONDISP", 0), pane, 2, param, 0);
            });
        }
    }
}

// Image n of the combo group for a non-zero combo count n.
void DrawCombo(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    SkinRecord part = ImagePartOf(skin, record);
    const int32_t count = GetGameStateFlagByte();
    if (part == nullptr || count <= 0) return;
    skin->DrawSubPart21(count, part, 0, param);
}

constexpr SkinCallback kMainCallbacks[] = {nullptr, DrawHeader, DrawLeftPane, DrawRightPane, DrawOverlay, DrawCombo};

}  // namespace

int32_t BattlePrepareStateIcon(const TagDun* squad) {
    if (squad == nullptr) return 1;
    const int32_t terrain = GetTagCellTerrainValue(squad);
    if (terrain == 2) return 3;
    if (squad->State().layer != 0) return terrain == 0 ? 2 : 1;
    return IsSpaceStage() ? 3 : 0;
}

int32_t BattlePrepareBackgroundRow(const KZT_UIT_BattlePrepare& window) {
    const int32_t left = window.sideGroups[static_cast<size_t>(RecordSideOfScreenSide(window, 0))];
    const int32_t right = window.sideGroups[static_cast<size_t>(RecordSideOfScreenSide(window, 1))];
    return 4 * left + right;
}

void KZT_UIT_BattlePrepare::Draw() {
    RequestMapViewHidden(false);
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    ApplySlide(*this, param.x, param.y, 0, 0);
    int32_t first = 0;
    if (skin->FindByName(2, kBackgroundRows, &first) != nullptr) {
        DrawParam back = param;
        skin->DrawRow(first + BattlePrepareBackgroundRow(*this), &back, nullptr);
    }
    param.userData = this;
    skin->DrawPartByName(kMainLayout, &param, kMainCallbacks);
}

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
    const bool tooLong = nameLimit >= 0 && std::strlen(name) > static_cast<size_t>(2 * nameLimit);
    if (!(combination || tooLong) || spacingCap < 0) {
        skin->DrawTextRecord(name, text, &at);
        return;
    }
    std::array<uint8_t, kTextRecordSize> capped{};
    std::memcpy(capped.data(), text, capped.size());
    const auto cap = static_cast<uint8_t>(std::min(spacingCap, 255));
    capped[34] = std::min(capped[34], cap);
    capped[36] = std::min(capped[36], cap);
    skin->DrawTextRecord(name, capped.data(), &at);
}

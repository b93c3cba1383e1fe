// What the weapon page and its help window draw: the rows of the page, the robot's name, the row cursor, the page
// arrows, the combination members, the two detail panels, the map-weapon viewer and the help overlay. Every pane reads
// the status screen's state.
#include "battle/prep/weapon_name.h"
#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/window_queries.h"
#include "data/windows/pilot_display.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/skin_format.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/weapons/weapon_values.h"
#include "data/providers/sys_text.h"
#include "unitdev/rules/unit_checks.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

#include <array>

namespace {

using vela::mt::Coordinator;

constexpr int kWeaponPaneText = skinfmt::kTableText;
constexpr int kWeaponComboPulse = 1;
// A maximum range of 89 is still drawn as a number, and 90 is the first to get the mark.
constexpr int32_t kWeaponLongRange = 90;             // from here the row shows the unlimited-range mark
constexpr float kWeaponLongRangeDx = 0.38854166f;
constexpr float kWeaponLongRangeDy = -0.52222222f;
constexpr uint8_t kWeaponRangeBonusColour = 3;
constexpr float kWeaponCursorStep = 0.105f;
constexpr uint16_t kWeaponMemberBrightness = 128;
constexpr uint32_t kWeaponOwnMemberFlag = 0x100;
constexpr float kWeaponHelpNamePitch = 66.0f;        // design pixels
// Bar step for each help column, in design pixels. The second equals kWeaponHelpNamePitch, so the
// bar keeps pace with the effect names; change both together.
constexpr float kWeaponHelpRowBar[2] = {48.0f, 66.0f};

StatusScreenState& WeaponPaneState() { return GetStatusScreenState(); }

bool WeaponPaneHasRobot() { return WeaponPaneState().shown != nullptr && WeaponPaneState().shown->robot != nullptr; }

// Converts a height in design pixels to the pane's y units, where the full screen height counts as
// 2: on a height of 1080, 66 pixels give 132 / 1080, about 0.122. Without a skin or a height the
// result is 0, which avoids the division and leaves the lines unspaced.
float WeaponDesignToY(KZT_Skin* skin, float design) {
    int32_t width = 0, height = 0;
    if (skin != nullptr) skin->GetScreenSize(width, height);
    return height > 0 ? 2.0f * design / static_cast<float>(height) : 0.0f;
}

void DrawWeaponRangeNumbers(PaneDrawContext& ctx, const WeaponStatusRow& row, const char* rangeBar) {
    ctx.DrawText(rangeBar, 1, 0, false);
    DrawPaneNumber(ctx, row.maximumRange, 2);
}

// Draws one line at the position already held in the draw parameters; WeaponRowsPane moves that
// position. The weapon, skin and part must not be null, which the caller checks.
void DrawWeaponStatusRow(PaneDrawContext& ctx, const WeaponStatusRow& row, const WeaponRecord* weapon) {
    StatusScreenState& s = WeaponPaneState();
    DrawParam* param = ctx.Param();
    KZT_Skin* skin = ctx.Skin();
    DrawWeaponName(weapon, skin->FindSubPart(ctx.Part(), kWeaponPaneText, 0), param, -1, -1, 0, 0);
    ctx.DrawImage(weapon->weaponKind, 0, false);
    ctx.DrawUnitPanelFlags(s.shown, row.slot, 0, 0);
    if (row.combination != 0) {
        // Each pushed pulse must be popped before the next drawing step, or the rest of the row
        // would be drawn under it.
        DrawParam::PushPulse(param, kWeaponComboPulse, false, false, false, 256, 0);
        ctx.DrawImage(0, 1, false);
        DrawParam::PopPulse(param, false);
    }
    const char* rangeBar = s.barTexts[1] != nullptr ? s.barTexts[1] : "";
    // With a maximum range of 1 neither the bar nor the maximum is drawn, so the row shows its
    // minimum range alone.
    if (row.maximumRange > 1) {
        if (row.maximumRange >= kWeaponLongRange) {
            // The offset goes on a copy, so that the remaining parts of the row keep their place.
            DrawParam at = *param;
            at.x += kWeaponLongRangeDx;
            at.y += kWeaponLongRangeDy;
            skin->DrawPartByName("KZIK_Mugen_Shatei", &at, nullptr);
            ctx.DrawText(rangeBar, 1, 0, false);
        } else {
            DrawWeaponRangeNumbers(ctx, row, rangeBar);
        }
    }
    ctx.DrawText(s.barTexts[2] != nullptr ? s.barTexts[2] : "", 2, 0, false);
    DrawPaneNumber(ctx, row.power, 0);
    DrawPaneNumber(ctx, row.minimumRange, 1);
    DrawPaneNumber(ctx, row.hit, 3);
    DrawPaneNumber(ctx, row.critical, 4);
    // A weapon without a maximum ammunition passes 0, whatever its gauge says.
    DrawPaneNumber(ctx, row.maximumAmmunition < 1 ? 0 : row.ammunition, 5);
    DrawPaneNumber(ctx, row.enCost, 6);
    // Draws the range again in the bonus colour, pulsing, on top of the plain numbers. Map weapons
    // and weapons with a maximum range of 1 keep the plain look.
    if ((s.flags & statusflag::kRangeBonus) != 0 && row.mapWeapon == 0 && row.maximumRange > 1) {
        DrawParam::PushPulse(param, kWeaponComboPulse, false, false, false, 256, 0);
        ctx.BeginTextOverride(kWeaponRangeBonusColour);
        ctx.DrawNumberColoured(row.minimumRange, kWeaponRangeBonusColour, 1);
        ctx.DrawNumberColoured(row.maximumRange, kWeaponRangeBonusColour, 2);
        ctx.DrawText(rangeBar, 1, 0, false);
        ctx.EndTextOverride();
        DrawParam::PopPulse(param, false);
    }
}

// Walks the page by moving the shared y position down one line pitch per row.
void WeaponRowsPane(SkinRecord subPart, DrawParam* param) {
    if (IsStatusRobotMissing() || param == nullptr) return;
    StatusScreenState& s = WeaponPaneState();
    PaneDrawContext ctx(subPart, param);
    if (ctx.Skin() == nullptr || ctx.Part() == nullptr) return;
    ctx.SetTextElement(0);
    const float top = param->y;
    for (int32_t i = 0; i < s.rowsOnPage; ++i) {
        const WeaponStatusRow* row = s.WeaponRowAt(i);
        const WeaponRecord* weapon = row != nullptr ? WeaponInSlot(s.shown, row->slot) : nullptr;
        // A row whose slot holds no weapon is left blank but still takes up its line, so the rows
        // below stay level with the cursor.
        if (weapon != nullptr) DrawWeaponStatusRow(ctx, *row, weapon);
        param->y += ctx.linePitch;
    }
    // The parameters belong to the caller, so the starting height is put back.
    param->y = top;
}

void WeaponRobotNamePane(SkinRecord subPart, DrawParam* param) {
    if (IsStatusRobotMissing()) return;
    PaneDrawContext ctx(subPart, param);
    const RobotObject* robot = WeaponPaneHasRobot() ? WeaponPaneState().shown->robot : nullptr;
    // The name is looked up only for a robot with a definition. Otherwise, or when the lookup
    // gives null, the system text for a missing robot takes its place.
    const char* name = robot != nullptr && robot->definition != nullptr ? GetRobotName(robot) : nullptr;
    if (name == nullptr) name = GetSysText("BTKW_DISPNAME_NOROBOT", 0);
    if (name != nullptr) ctx.DrawText(name, 0, 0, false);
}

void WeaponCursorPane(SkinRecord subPart, DrawParam* param) {
    if (IsStatusRobotMissing()) return;
    PaneDrawContext ctx(subPart, param);
    ctx.DrawShiftedImage(WeaponPaneState().row, kWeaponCursorStep);
}

void WeaponPageArrowsPane(SkinRecord subPart, DrawParam* param) {
    const StatusScreenState& s = WeaponPaneState();
    if (s.pageCount < 2) return;
    PaneDrawContext ctx(subPart, param);
    // The first image shows while a later page exists, the second while an earlier one does. With
    // three pages, page 0 has only the first, page 1 both and page 2 only the second.
    if (s.page != s.pageCount - 1) ctx.DrawImage(0, 0, true);
    if (s.page != 0) ctx.DrawImage(0, 1, true);
}

// Draws the partners that SelectWeaponRow stored for the row under the cursor. That method limits
// the count to the array size, so the loop needs no check of its own, and a count of 0 draws
// nothing.
void CombinationMembersPane(SkinRecord subPart, DrawParam* param) {
    const CombinationMembers& members = WeaponPaneState().combination;
    if (members.count <= 0 || param == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    if (ctx.Skin() == nullptr || ctx.Part() == nullptr) return;
    ctx.Skin()->RunPartElement(ctx.Part(), 0, param);
    // Brightness and flags are changed in the caller's parameters and must be restored after the
    // loop.
    const uint16_t brightness = param->brightness;
    const uint32_t flags = param->flags;
    param->brightness = kWeaponMemberBrightness;
    for (int32_t i = 0; i < members.count; ++i) {
        // Built from the saved flags each time, so the mark of one member does not carry over to
        // the next.
        param->flags = members.flags[static_cast<std::size_t>(i)] != 0 ? flags | kWeaponOwnMemberFlag : flags;
        ctx.DrawElementWithValue(members.robotIds[static_cast<std::size_t>(i)], 0, i);
    }
    param->flags = flags;
    param->brightness = brightness;
}

// Two numbers, both 0 when `shown` is false.
void DrawWeaponValuePair(PaneDrawContext& ctx, bool shown, int32_t a, int32_t b, int n) {
    // The pair takes the number elements n and n + 1, so callers step by two: 0, 2 and 4 below.
    DrawPaneNumber(ctx, shown ? a : 0, n);
    DrawPaneNumber(ctx, shown ? b : 0, n + 1);
}

// Combines texts prepared by SelectWeaponRow with values read from the unit at each draw, such as
// its current EN and the pilot's will. Without a robot or a row, only the first image is drawn.
void WeaponDetailAPane(SkinRecord subPart, DrawParam* param) {
    StatusScreenState& s = WeaponPaneState();
    PaneDrawContext ctx(subPart, param);
    const WeaponStatusRow* row = s.CurrentWeaponRow();
    if (!WeaponPaneHasRobot() || row == nullptr || param == nullptr) {
        ctx.DrawImage(0, 0, false);
        return;
    }
    Coordinator* unit = s.shown;
    ctx.SetTextElement(0);
    const float top = param->y;
    for (const char* text : s.effectTexts) {
        if (text != nullptr) ctx.DrawText(text, 0, 0, false);
        // The line advances for a null text too, so each effect keeps its fixed place in the list.
        param->y += ctx.linePitch;
    }
    // Back to the top before the other elements, which are not part of the list and would
    // otherwise be drawn below it.
    param->y = top;
    const auto upgrade = static_cast<uint8_t>(GetRobotDataByte45(unit->robot));
    ctx.DrawElementWithBytes(upgrade, upgrade, IsGameModeByteSet() ? 1 : 0, 0);
    ctx.DrawElementWithData(s.weaponTerrainRanks.data(), 0, 1);
    ctx.DrawText("Com_Slash", 2, 0, true);
    ctx.DrawText("Com_Parentheses", 4, 0, true);
    ctx.DrawText("Com_Parentheses", 5, 0, true);
    // Each pair shows two zeros when the weapon has no such limit or cost, so the unit's own value
    // does not appear beside an unused requirement.
    DrawWeaponValuePair(ctx, row->maximumAmmunition > 0, row->ammunition, row->maximumAmmunition, 0);
    DrawWeaponValuePair(ctx, row->enCost > 0, row->enCost, GetRobotCurrentEn(unit->robot), 2);
    DrawWeaponValuePair(ctx, row->requiredWill != 0, row->requiredWill, GetPilotWillOrZero(unit->pilot), 4);
    // A required pilot of -1 means that the weapon is not tied to a pilot. Text element 1 then
    // holds the skill note, and otherwise the pilot's name.
    if (row->requiredPilot == -1) {
        ctx.DrawImage(0, 0, false);
        if (s.noteText != nullptr) ctx.DrawText(s.noteText, 1, 0, false);
    } else {
        ctx.DrawImage(1, 0, false);
        const char* name = GetPilotNameById(row->requiredPilot);
        if (name == nullptr) name = GetSysText("BTKW_DISPNAME_NOPILOT", 0);
        if (name != nullptr) ctx.DrawText(name, 1, 0, false);
    }
    if (row->effectKind != 0) ctx.DrawImage(0, 1, false);
}

void WeaponDetailBPane(SkinRecord subPart, DrawParam* param) {
    StatusScreenState& s = WeaponPaneState();
    const WeaponStatusRow* row = s.CurrentWeaponRow();
    // The row keeps only its slot number, so the weapon record is fetched again at each draw.
    const WeaponRecord* weapon = row != nullptr ? WeaponInSlot(s.shown, row->slot) : nullptr;
    if (!WeaponPaneHasRobot() || weapon == nullptr) return;
    DrawWeaponDetailLinesB(subPart, param, s.shown, row->slot, weapon);
}

void MapWeaponViewerPane(SkinRecord subPart, DrawParam* param) {
    StatusScreenState& s = WeaponPaneState();
    const WeaponStatusRow* row = s.CurrentWeaponRow();
    if (!WeaponPaneHasRobot() || row == nullptr || row->mapWeapon == 0) return;
    // The viewer goes with the second detail panel: while the first one is shown, a map weapon
    // under the cursor draws nothing here.
    if (!GetStatusWindows().IsShown(statuswin::kWeaponB)) return;
    PaneDrawContext ctx(subPart, param);
    if (ctx.Skin() != nullptr && ctx.Part() != nullptr) ctx.Skin()->RunPart(ctx.Part(), param);
    WeaponListPanel::DrawMapWeaponArea(s.chosen, row->slot);
}

// Shows what BuildWeaponHelp stored: the skill name for column 0 if some weapon needs a skill,
// then the effect names of column 1 one below the other.
void WeaponHelpListPane(SkinRecord subPart, DrawParam* param) {
    const WeaponHelpRecord& help = WeaponPaneState().weaponHelp;
    if (param == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    if (help.skillKeySet != 0) {
        const char* name = GetSkillNameText(help.skillKeySet);
        if (name != nullptr) ctx.DrawText(name, 0, 0, false);
    }
    const float top = param->y;
    const float pitch = WeaponDesignToY(ctx.Skin(), kWeaponHelpNamePitch);
    for (const char* name : help.effectNames) {
        if (name != nullptr) ctx.DrawText(name, 1, 0, false);
        // Unfilled entries advance as well, which keeps every name at the height the cursor bar
        // uses for its row.
        param->y += pitch;
    }
    param->y = top;
}

void WeaponHelpTextPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawText(WeaponPaneState().helpCursor.label.c_str(), 0, 0, false);
}

// The column is a template argument because a pane function receives only the part and the
// parameters. Each instance draws only while the cursor is in its own column, so just one bar
// shows at a time.
template <int Column>
void WeaponHelpBar(SkinRecord subPart, DrawParam* param) {
    const pelk::scene::statusinfo::SIHelpCursor& cursor = WeaponPaneState().helpCursor;
    if (cursor.Column() == Column) {
        // Row 3 in column 1 moves the bar by 3 * 66 = 198 design pixels.
        DrawStatusCursorBar(subPart, param, 0.0f, static_cast<float>(cursor.Row()) * kWeaponHelpRowBar[Column]);
    }
}

void WeaponHelpElementPane(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    ctx.DrawElementWithValue(0, 0, 0);
}

}  // namespace

// Only binds the functions to their window and pane numbers. They read the screen's state when
// drawn, so the rows and the help record must be built before their windows have anything to show.
void RegisterWeaponStatusPanes() {
    SetStatusPane(statuswin::kWeapon, 1, WeaponRowsPane);
    SetStatusPane(statuswin::kWeapon, 2, WeaponRobotNamePane);
    SetStatusPane(statuswin::kWeapon, 3, WeaponCursorPane);
    SetStatusPane(statuswin::kWeapon, 4, WeaponPageArrowsPane);
    SetStatusPane(statuswin::kWeapon, 5, CombinationMembersPane);
    SetStatusPane(statuswin::kWeaponA, 1, WeaponDetailAPane);
    SetStatusPane(statuswin::kWeaponB, 1, WeaponDetailBPane);
    SetStatusPane(statuswin::kMapWeapon, 1, MapWeaponViewerPane);
    SetStatusPane(statuswin::kHelpWeapon, 1, WeaponHelpListPane);
    SetStatusPane(statuswin::kHelpWeapon, 2, WeaponHelpTextPane);
    SetStatusPane(statuswin::kHelpWeapon, 3, WeaponHelpBar<0>);
    SetStatusPane(statuswin::kHelpWeapon, 4, WeaponHelpBar<1>);
    SetStatusPane(statuswin::kHelpWeapon, 5, WeaponHelpElementPane);
}

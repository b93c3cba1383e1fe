// The page frames of the list windows (main callback 1) and the panels of the entry at the cursor they draw.
#include "data/crews/pilot_relation.h"
#include "data/runtime_tables.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "data/providers/sys_text.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_programs.h"
#include "map/spirits/spirit_target_draw.h"
#include "unitdev/lists/compare_panels.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/providers/list_rows.h"
#include "unitdev/lists/select_target_lists.h"
#include "unitdev/rules/unit_checks.h"
#include "unitdev/scenes/equipment_change_scene.h"

namespace {

using namespace listdraw;

using FrameImage = void (*)(SkinRecord cell, DrawParam* param);

// Runs `draw` on image sub-part n of the frame's part, at that sub-part's offset.
void AtFrameImage(KZT_Skin& skin, SkinRecord part, int n, DrawParam* param, FrameImage draw) {
    // A null entry draws nothing, but DrawListFrameWith has already counted it, so the entries
    // after it keep their image numbers.
    if (draw == nullptr) return;
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, n);
    if (sub == nullptr) return;
    // The offset goes into a copy because the same block serves the next image of the frame; added
    // to the caller's block, the offsets would pile up from image to image. The rest of the block
    // is carried over unchanged, so the callback can still find the window through it.
    DrawParam local = *param;
    AddPartOffset(&skin, sub, &local);
    draw(sub, &local);
}

// Fits the pane to the callback signature, which has no room for the squad flag. A window without
// a unit list still gets the squad form, as DrawSelectedEntryPane decides that itself.
void UnitEntryPane(SkinRecord cell, DrawParam* param) { DrawSelectedEntryPane(cell, param, false); }
// Forces the squad form even when the window has a unit list.
void SquadEntryPane(SkinRecord cell, DrawParam* param) { DrawSelectedEntryPane(cell, param, true); }

// Image 2 of the equipment-change list: the variant-parts text of the unit at the cursor and its two elements.
void EquipEntryPane(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // Without a unit at the cursor the text is set to an empty string and the robot id is not
    // asked for; the two elements below receive the null unit as it is.
    Text(skin, part, 0, unit != nullptr ? GetVariantPartsText(GetUnitRobotId(unit)) : "", param);
    UnitElement(skin, part, 0, unit, param);
    UnitElement(skin, part, 1, unit, param);
}

// Image 3 of the map's target list panes: the title the opener gave, in its text 0.
void TargetListTitle(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    const char* title = GetTargetListTitle(ListOf(param));
    // Without a title the text is not drawn at all, rather than drawn empty.
    if (part == nullptr || title == nullptr) return;
    Text(*GetSystemSkin(), part, 0, title, param);
}

// Image 3 of the spirit target list's frame: the caster pane of the command the list was opened for.
void SpiritCasterImage(SkinRecord cell, DrawParam* param) {
    // The caster and the spirit code are fields of this window type alone, so the cast doubles as
    // the check: for another kind of list, or no list, it gives null and the image stays undrawn.
    auto* window = dynamic_cast<KZT_UIT_SPTargetList*>(ListOf(param));
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || skin == nullptr) return;
    DrawSpiritCasterPane(*skin, ImagePartOf(GetSystemSkin(), cell), window->caster, window->spiritCode, param);
}

// Image 3 of the team list frames: the part drawn with the window's side group as value.
void SideGroupImage(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SF_ListWindow* window = ListOf(param);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || skin == nullptr) return;
    DrawParam local = *param;
    // The side group replaces the user data in a copy only, so the caller's block keeps the data
    // it came with. The cell's target part is then run directly with that value.
    local.userData = skinprog::WordData(window->sideGroup);
    skin->RunPart(skin->GetSubPartTarget(cell), &local);
}

// The six stats of a pilot panel in the order stat 1, 2, 4, 3, 5, 6; all 0 without a pilot or for a greyed one.
std::array<int32_t, 6> PanelStats(const vela::mt::Coordinator* unit) {
    // The empty braces give six zeros. The null tests come first, so IsGreyedPilot is asked only
    // about a unit that has a pilot. In the returned array index 2 holds stat 4 and index 3 holds
    // stat 3, an order DrawPilotPage2 also uses.
    if (unit == nullptr || unit->pilot == nullptr || IsGreyedPilot(unit)) return {};
    return {GetUnitPilotStat1(unit), GetUnitPilotStat2(unit), GetUnitPilotStat4(unit),
            GetUnitPilotStat3(unit), GetUnitPilotStat5(unit), GetUnitPilotStat6(unit)};
}

// Makes the same tests as PanelStats before asking for the kind, so a greyed pilot shows zeros and
// no labels together.
bool ShowsKind4Labels(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr && !IsGreyedPilot(unit) && IsUnitPilotKind4(unit);
}

// A pilot panel's stat lines: the kind-4 labels in texts `text` and `text` + 1, the six stats in numbers `number` on
// (the second as 0 under the labels).
void PilotPanelStats(KZT_Skin& skin, SkinRecord part, const vela::mt::Coordinator* unit, int text, int number,
                     DrawParam* param) {
    // The two start numbers let panels with different layouts share this block. DrawPilotPanel
    // passes 1 and 1: labels in texts 1 and 2, stats in numbers 1 to 6, with number 2 forced to 0
    // for kind 4. DrawTrainingPilotPanel passes 0 and 2: labels in texts 0 and 1, stats in numbers
    // 2 to 7, with number 3 forced to 0.
    const std::array<int32_t, 6> stats = PanelStats(unit);
    const bool kind4 = ShowsKind4Labels(unit);
    // Both label texts are set for each pilot, to an empty string when the pilot is not of kind 4.
    Text(skin, part, text, kind4 ? GetSysText(kKind4LabelKeys[0], 0) : "", param);
    Text(skin, part, text + 1, kind4 ? GetSysText(kKind4LabelKeys[1], 0) : "", param);
    Number(skin, part, number, stats[0], param, false);
    Number(skin, part, number + 1, kind4 ? 0 : stats[1], param, false);
    // Starts at 2 because the first two stats are drawn above, the second with its kind-4
    // exception.
    for (int i = 2; i < 6; ++i) Number(skin, part, number + i, stats[static_cast<std::size_t>(i)], param, false);
}

}  // namespace

// Draws the page counter, then runs each callback on the image sub-part whose number is its
// position in the list. The order of the initializer lists below is therefore part of the layout:
// moving an entry draws it in another image's place.
void DrawListFrameWith(SkinRecord cell, DrawParam* param, std::initializer_list<SkinCallback> images) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // The cursor's page counts from 0 and is shown from 1: page 0 of 3 gives the pair 1 and 3.
    // Both values reach the element through one pointer, so they must stay side by side in this
    // order.
    std::array<int32_t, 2> pages = {window->cursor.page + 1, window->cursor.pageCount};
    ValueElement(skin, part, 0, pages.data(), param);
    int n = 0;
    for (SkinCallback image : images) AtFrameImage(skin, part, n++, param, image);
}

void DrawSelectedEntryPane(SkinRecord cell, DrawParam* param, bool squad) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // A window without a unit list holds squads, so the entry is taken from the current squad and
    // its slot 0 unit stands for it. The flag forces the same path for windows that do have units.
    // With no squad at the cursor the unit is null, and the draws below still run with it.
    if (window->units == nullptr || squad) {
        rask::mt::TagDun* tag = window->GetCurrentTag();
        unit = tag != nullptr ? GetTagSlotUnit(tag, 0) : nullptr;
        Text(skin, part, 0, GetUnitPilotName(unit), param);
        UnitElement(skin, part, 0, unit, param);
        UnitElement(skin, part, 1, unit, param);
        Number(skin, part, 0, GetUnitPilotLevel(unit), param, false);
        Number(skin, part, 1, GetUnitPilotWill(unit), param, false);
        return;
    }
    Text(skin, part, 0, GetUnitPilotName(unit), param);
    UnitElement(skin, part, 1, unit, param);
    const int32_t level = GetUnitPilotLevel(unit);
    const int32_t will = GetUnitPilotWill(unit);
    // The last argument follows the value here, being true exactly when the level or the will is
    // 0; the squad form above passes false for both.
    Number(skin, part, 0, level, param, level == 0);
    Number(skin, part, 1, will, param, will == 0);
    UnitElement(skin, part, 0, unit, param);
}

void DrawPilotPanel(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    Text(skin, part, 0, GetUnitRobotName(unit), param);
    UnitElement(skin, part, 0, unit, param);
    Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
    // The robot name takes text 0 and the level takes number 0, so the stat block starts at 1 in
    // both series.
    PilotPanelStats(skin, part, unit, 1, 1, param);
    UnitElement(skin, part, 0, unit, param);
}

void DrawTrainingPilotPanel(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
    Number(skin, part, 1, GetUnitPilotSp(unit), param, false);
    // This panel has no text of its own, so the labels start at text 0; level and SP take numbers
    // 0 and 1, which puts the first stat at number 2.
    PilotPanelStats(skin, part, unit, 0, 2, param);
    UnitElement(skin, part, 0, unit, param);
    UnitElement(skin, part, 1, unit, param);
}

void DrawUpgradePanel(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // Read once because it blanks the same value in two places: number 6 and word element 5 both
    // show 0 instead of upgrade level 5 for a kind-4 pilot. The two must stay in step.
    const bool kind4 = IsUnitPilotKind4(unit);
    Text(skin, part, 0, GetUnitPilotName(unit), param);
    Number(skin, part, 0, GetUnitPilotLevel(unit), param, unit == nullptr || unit->pilot == nullptr);
    // The array order is the layout: max HP goes to number 1, combat stat 1 to number 2, combat
    // stat 3 to number 3, max EN to number 4 and combat stat 2 to number 5.
    const int32_t values[5] = {GetUnitMaxHp(unit), GetUnitCombatStat1(unit), GetUnitCombatStat3(unit),
                               GetUnitMaxEn(unit), GetUnitCombatStat2(unit)};
    for (int i = 0; i < 5; ++i) Number(skin, part, i + 1, values[i], param, false);
    Number(skin, part, 6, kind4 ? 0 : GetUnitRobotUpgradeLevel(unit, 5), param, false);
    SkinRecord levels = skin.FindSubPart(part, skinfmt::kTablePartGroup, 0);
    // The name and the numbers are already drawn by now, so a skin without this image loses only
    // the level marks.
    if (levels == nullptr) return;
    // The image has two target parts, and the game mode byte picks between them: target 1 when it
    // is set, target 0 otherwise.
    SkinRecord levelPart = skin.GetSubPartTargetAt(levels, IsGameModeByteSet() ? 1 : 0);
    if (levelPart == nullptr) return;
    DrawParam local = *param;
    // The level marks lie inside the sub-part, so they are placed relative to its offset; the copy
    // keeps that shift away from the caller.
    AddPartOffset(&skin, levels, &local);
    // Kinds 0 to 4 are drawn as they are; kind 5 is handled after the loop because of its kind-4
    // exception.
    for (int kind = 0; kind < 5; ++kind)
        WordElement(skin, levelPart, kind, GetUnitRobotUpgradeLevel(unit, kind), &local);
    WordElement(skin, levelPart, 5, kind4 ? 0 : GetUnitRobotUpgradeLevel(unit, 5), &local);
}

void DrawTransferPilotPanel(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    UnitElement(skin, part, 0, unit, param);
    Text(skin, part, 0, GetUnitPilotName(unit), param);
    Number(skin, part, 0, GetUnitPilotLevel(unit), param, true);
}

void DrawTeamListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, UnitEntryPane, SideGroupImage});
}
void DrawLaunchListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, UnitEntryPane});
}
void DrawKillListFrame(SkinRecord cell, DrawParam* param) {
    // This frame has no alternate rows, so the rows are image 0 and the entry pane is image 1,
    // where the other frames have the pane at image 2.
    DrawListFrameWith(cell, param, {DrawListImageRows, UnitEntryPane});
}
void DrawTargetUnitPane(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, UnitEntryPane, TargetListTitle});
}
void DrawSpiritTargetPane(SkinRecord cell, DrawParam* param) {
    // Image 2 uses the squad form of the pane, and image 3 draws only when the window really is a
    // spirit target list.
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, SquadEntryPane, SpiritCasterImage});
}
void DrawTargetTagPane(SkinRecord cell, DrawParam* param) {
    // Differs from DrawTargetUnitPane only in image 2, which shows the leading unit of the squad
    // at the cursor.
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, SquadEntryPane, TargetListTitle});
}
// The map's target lists draw the skin's first textured quad with a colour per corner as their frame.
void DrawListFrame(SkinRecord, DrawParam* param) {
    constexpr int kTexturedCornerQuad = 8;
    constexpr int kCornerTexelPoints = 3;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    // The cell is not used: the frame is picked by image kind and index rather than through a
    // part, and it shows neither rows nor the entry at the cursor.
    skin->DrawPartImage(kTexturedCornerQuad, 0, true, true, true, kCornerTexelPoints, param);
}
void DrawPilotListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, DrawPilotPanel});
}
void DrawTrainingListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, DrawTrainingPilotPanel});
}
void DrawUpgradeListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, DrawUpgradePanel});
}

namespace {

// Whether some unit of the window's list has a part in any usable slot.
bool AnyUnitHasParts(KZT_UIT_SF_ListWindow* window) {
    bool any = false;
    // A window that holds squads, or no window at all, counts as having no parts, so the notice
    // and the footer that rely on this are dimmed.
    if (window == nullptr || window->units == nullptr) return false;
    window->units->ForEachInPlace([&any](vela::mt::Coordinator* unit) {
        // Made anew and zeroed for each unit, so no slot value is left over from the unit before.
        std::array<int32_t, 4> slots{};
        PartSlotValues(unit, slots);
        // The value 2 marks a slot that holds a part, the same test EnhancePartNames uses. The
        // result is or-ed in, so once true it stays true whatever the later slots and units hold.
        for (int32_t value : slots) any = any || value == 2;
        return any;
    });
    return any;
}

// Image 2 of the enhancement list frame: the name of the part in each filled slot of the unit at the cursor.
void EnhancePartNames(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    const vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // Starts at zero, so a slot that PartSlotValues leaves alone reads as not filled and is
    // skipped.
    std::array<int32_t, 4> slots{};
    PartSlotValues(unit, slots);
    for (int32_t slot = 0; slot < 4; ++slot) {
        if (slots[static_cast<std::size_t>(slot)] != 2) continue;
        // The robot's byte for the slot is the key of the part's row. A missing row or a row
        // without a name leaves this slot's text undrawn, and the loop goes on with the next slot.
        const BoostPartRow* row = GetRuntimeTableRow(GetUnitRobotSlotByte(unit, slot));
        if (const char* name = row != nullptr ? RuntimeRowName(*row) : nullptr) Text(skin, part, slot, name, param);
    }
}

// Image 3 of the enhancement list frame: dimmed unless some unit of the list carries a part.
void EnhancePartsNotice(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr) return;
    DrawParam local = *param;
    // Dim changes the block it is given, so it works on the copy and the caller's brightness stays
    // as it was.
    if (!AnyUnitHasParts(ListOf(param))) Dim(&local, listrow::kNoticeBrightness);
    skin->RunPart(skin->GetSubPartTarget(cell), &local);
}

}  // namespace

void DrawTransferRobotPanel(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (window == nullptr || part == nullptr) return;
    KZT_Skin& skin = *GetSystemSkin();
    // Drawn before the unit is looked up, so this image appears even when no unit is at the
    // cursor; the rest of the panel needs one.
    Image(skin, part, 0, 0, param);
    SkinRecord sub = skin.FindSubPart(part, skinfmt::kTablePartGroup, 1);
    SkinRecord pane = sub != nullptr ? skin.GetSubPartTarget(sub) : nullptr;
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    if (pane == nullptr || unit == nullptr) return;
    DrawParam local = *param;
    // The sub-part cannot be null here, because without it the pane would be null and the function
    // would have returned above.
    AddPartOffset(&skin, sub, &local);
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    // A second copy, so that the dimming and the alpha below touch element 0 only; the other
    // element, the name, the level and the image use the plain one.
    DrawParam first = local;
    // Without the relation data no link can be tested, and element 0 is drawn at normal
    // brightness.
    if (relations != nullptr && relations->IsLinkedToReserved(unit)) {
        Dim(&first, listrow::kNoticeBrightness);
        first.flags |= drawflag::kAlpha;
        first.alpha = listrow::kDimBrightness;
    }
    UnitElement(skin, pane, 0, unit, &first);
    UnitElement(skin, pane, 1, unit, &local);
    Text(skin, pane, 0, GetUnitPilotName(unit), &local);
    Number(skin, pane, 0, GetUnitPilotLevel(unit), &local, true);
    // The extra image marks a unit whose pilot relation is not linked; a linked one shows the pane
    // without it.
    if (!IsUnitPilotRelationLinked(unit)) Image(skin, pane, 0, 0, &local);
}

// Whoever indexes this table depends on the order: entry 0 has no callback, entry 1 draws the
// panel and entry 2 draws the rows.
const SkinCallback kTransferRobotSideCallbacks[3] = {nullptr, DrawTransferRobotPanel, DrawTransferRobotRows};

void DrawEquipListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, EquipEntryPane});
}
void DrawEnhanceListFrame(SkinRecord cell, DrawParam* param) {
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, EnhancePartNames, EnhancePartsNotice});
}

// The parts footer's glyph: the input action of the key item {1, 1, 25, 1}.
constexpr int32_t kFooterAction = 25;

void RunPartsFooter(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr || param == nullptr) return;
    DrawParam local = *param;
    // The unit and squad flags describe the data of a list row. The footer belongs to no row, so
    // both are cleared in the copy before its part is run.
    local.flags &= ~(listrow::kUnitData | listrow::kSquadData);
    if (!AnyUnitHasParts(ListOf(param))) Dim(&local, listrow::kNoticeBrightness);
    // This must be a named object: it lives until the function ends and so covers the RunPart call
    // below, while an unnamed temporary would be gone before the part ran.
    const ScopedKeyItem key(local, ActionKeyItem(kFooterAction));
    skin->RunPart(skin->GetSubPartTarget(cell), &local);
}

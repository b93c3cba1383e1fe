// The weapon list's layouts and pane callbacks: the rows (through the 13-entry sub-part cache), the robot name, the
// cursor, the page numbers, the combination members, the two detail pages, the heading, the caution window's reasons
// and the map-weapon viewer's frame.
#include "unitdev/weapons/weapon_list_panes.h"

#include "battle/prep/weapon_name.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/master/runtime_build.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"
#include "data/providers/sys_text.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/weapons/weapon_list_panel.h"

#include <array>
#include <cstring>

using vela::mt::Coordinator;

namespace {

// Draws the weapon list from the panel's state, layout by layout. DrawWeaponListLayouts starts
// each named layout with a callback table, and the pane functions in it read the panel and the
// weapon under the cursor to fill in the sub-parts. The rows and detail page A both call
// LoadWeaponValues, which overwrites the panel's single set of values, so each loads its slot just
// before reading them. Where a pane shifts the draw parameter to place lines, the old position has
// to be put back before the next group is drawn. The key lookups turn kinds and reason bits into
// text keys.
constexpr int kText = skinfmt::kTableText;
constexpr int kNumber = skinfmt::kTableNumber;
constexpr int kImage = skinfmt::kTablePartGroup;
constexpr int kProgram = skinfmt::kTableProgramPart;
constexpr int kComboPulseTimer = 1;
constexpr int32_t kEffectLines = 3;
constexpr int32_t kReasonLines = 8;
constexpr size_t kReasonTextSize = 256;
constexpr float kCursorStep = 0.10555556f;
constexpr float kDetailBLineStep = 0.094444446f;
constexpr int32_t kRequirementSkillRowBase = 90;
constexpr int32_t kRequirementGroup = 33;
constexpr int32_t kRequirementGroupAlt = 34;
constexpr uint16_t kReasonDimAlpha = 64;
constexpr uint8_t kComboPowerColour = 2;

// Indexed by effect kind, with 10 and 11 being the numbers the panel's effectKinds uses for
// barrier penetration and size gap. Moving a key changes the text of a kind.
constexpr const char* kEffectKeys[] = {
    "WeaponEffect_MoveAfter", "WeaponEffect_SPDown",      "WeaponEffect_MobDown",  "WeaponEffect_WillDown",
    "WeaponEffect_ArmDown",   "WeaponEffect_StatusDown",  "WeaponEffect_ENDown",   "WeaponEffect_SgtDown",
    "WeaponEffect_Stun",      "WeaponEffect_Erosion",     "WeaponEffect_BarrierPenetrate",
    "WeaponEffect_SizeGapIgnore",
};
constexpr const char* kWeaponKindKeys[] = {"WeaponType_CCW", "WeaponType_RW", "WeaponType_Song"};
constexpr const char* kMapTargetKeys[] = {"MapWepType_SelectOff", "MapWepType_SelectOn", "MapWepType_SelectOn"};
// Indexed by the weapon's mapWeaponKind; kinds 0 and 3 have no area text of their own and share
// one key.
constexpr const char* kMapAreaKeys[] = {"Com_Bar5", "MapWepType_Circle", "MapWepType_Impact", "Com_Bar5",
                                        "MapWepType_Direction"};

// The row layout's sub-parts, looked up once per draw of the rows: (sub-part kind, index).
struct SubPartKey {
    int kind;
    int index;
};
// The order has to match RowEntry, which indexes the cache built from this table: kRowAmmo is 11,
// and entry 11 is number sub-part 5.
constexpr SubPartKey kRowSubParts[kWeaponListSubParts] = {
    {kText, 0},   {kNumber, 0}, {kNumber, 1}, {kNumber, 2}, {kNumber, 3}, {kNumber, 4}, {kImage, 0},
    {kProgram, 0}, {kImage, 1}, {kText, 1},   {kText, 2},   {kNumber, 5}, {kNumber, 6},
};
enum RowEntry : int {
    kRowName = 0, kRowPower, kRowMinRange, kRowMaxRange, kRowHit, kRowCritical, kRowKindIcon, kRowFlags,
    kRowComboMark, kRowRangeBar, kRowAlways, kRowAmmo, kRowEnCost,
};

// Attribute lines of detail page B: {panel flag, text key, icon frame}.
struct AttributeLine {
    int32_t flag;
    const char* key;
    int frame;
};
// Table order is the order on screen: flags 0x24 give the Move line with the Counter line below
// it. The icon frame is not the position in the table; Move has frame 2 and Counter frame 1.
constexpr AttributeLine kAttributeLines[] = {
    {0x02, "WeaponType_Special", 0}, {0x04, "WeaponType_Move", 2}, {0x20, "WeaponType_Counter", 1},
    {0x08, "WeaponType_Beam", 3},    {0x10, "WeaponType_Gravity", 4},
};

WeaponListPanel& Panel() { return WeaponListPanel::Get(); }

bool HasRobot(const Coordinator* unit) { return unit != nullptr && unit->robot != nullptr; }

// The weapon under the cursor; null for an empty entry.
const WeaponRecord* CursorWeapon(int32_t& slot) {
    // A weapon is returned only for a panel unit and a slot within 0..20, so after a null check
    // callers may index the per-slot arrays with the slot.
    slot = WeaponListPanel::GetCursorWeaponSlot();
    return slot >= 0 ? WeaponInSlot(Panel().unit, slot) : nullptr;
}

// The unit whose values are shown: the end of the panel unit's relation chain, or the unit itself.
Coordinator* ValuesUnit(Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    Coordinator* related = vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, GetMainUnitList());
    return related != nullptr ? related : unit;
}

// The scene text of a key into a bounded buffer; "" when absent.
const char* SceneText(const char* key, std::span<char> out) {
    if (out.empty()) return "";
    // Emptied first, so a buffer used for several keys does not keep the previous text when a
    // lookup writes nothing.
    out[0] = '\0';
    const char* line = TextTable::GetLine(key, 0, out);
    return line != nullptr ? out.data() : "";
}

// A number sub-part in its zero style (dashes) when `zero`, else plain.
void DrawNumberStyled(KZT_Skin* skin, int32_t value, SkinRecord subPart, DrawParam* param, bool zero) {
    // The flags go back afterwards because the caller keeps drawing with the same parameter, and
    // the numbers after this one would otherwise turn into dashes too.
    const uint32_t flags = param->flags;
    if (zero) param->flags |= drawflag::kDashes;
    skin->DrawNumberPart(value, subPart, param);
    param->flags = flags;
}

void DrawNumberStyled(PaneDrawContext& ctx, int32_t value, int n, bool zero) {
    if (ctx.Skin() == nullptr || ctx.Param() == nullptr) return;
    DrawNumberStyled(ctx.Skin(), value, ctx.Skin()->FindSubPart(ctx.Part(), kNumber, n), ctx.Param(), zero);
}

// A sub-part drawn at its own position: kind-21 sub-parts take the value as user data.
void DrawProgramWithValue(KZT_Skin* skin, SkinRecord subPart, DrawParam* param, void* data) {
    // Both callers pass the address of a local, so the pointer is good only during this call and
    // the old user data is put back before returning.
    void* saved = param->userData;
    param->userData = data;
    skin->DrawSubPart(subPart, 0, param, nullptr);
    param->userData = saved;
}

// A sub-part the layout lacks leaves its records null and its text size 0. The pointers are looked
// up for the part being drawn and replaced at the next draw of the rows, so they should not be
// read in between.
void BuildSubPartCache(KZT_Skin* skin, SkinRecord part, WeaponListSubPartCache& cache) {
    for (int32_t i = 0; i < kWeaponListSubParts; ++i) {
        WeaponListSubPartEntry& entry = cache[static_cast<size_t>(i)];
        entry.subPart = skin->FindSubPart(part, kRowSubParts[i].kind, kRowSubParts[i].index);
        entry.record = entry.subPart != nullptr ? skin->GetSubPartTarget(entry.subPart) : nullptr;
        entry.textSize = kRowSubParts[i].kind == kText && entry.record != nullptr ? static_cast<float>(entry.record[37])
                                                                                  : 0.0f;
    }
}

// The layout's own text of a text sub-part.
void DrawOwnText(KZT_Skin* skin, const WeaponListSubPartEntry& entry, DrawParam* param) {
    if (entry.record == nullptr) return;
    const char* text = skin->TextSlotString(entry.record, skin->textColumn);
    if (text != nullptr) skin->DrawTextPartFormatted(text, entry.subPart, param, 0);
}

// ---- "KZFK_Nouryoku_Weapon" ----------------------------------------------------------------------------------

void DrawOneRow(KZT_Skin* skin, SkinRecord rowsSubPart, WeaponListPanel& p, const WeaponRecord* weapon, int32_t slot,
                DrawParam* param) {
    const WeaponListSubPartCache& c = p.subParts;
    Coordinator* unit = p.unit;
    // Puts this row's values into the panel for the ammunition and EN numbers below. After the
    // last row they still describe that row's weapon, not the one under the cursor.
    WeaponListPanel::LoadWeaponValues(slot);
    param->flags |= drawflag::kAlpha;
    param->alpha = WeaponRowAlpha(p.usable[static_cast<size_t>(slot)]);

    DrawWeaponName(weapon, c[kRowName].subPart, param, -1, -1, 0, 0);
    if (IsComboWeapon(weapon)) {
        // DrawNumberInColour finds its sub-part by number through a pane context, so one is made
        // here; number 0 is the same sub-part as the cached power entry.
        PaneDrawContext row(rowsSubPart, param);
        DrawNumberInColour(row, GetComboWeaponPower(unit, weapon, kWeaponSourceAll), 0, kComboPowerColour);
    } else {
        skin->DrawNumberPart(GetWeaponPower(unit, weapon, kWeaponSourceAll), c[kRowPower].subPart, param);
    }
    // The cap affects the display only: a hit value of 120 shows as 99. The critical value below
    // is treated alike.
    skin->DrawNumberPart(std::min(GetWeaponHit(unit, weapon, kWeaponSourceAll), 99), c[kRowHit].subPart, param);
    skin->DrawSubPart(c[kRowKindIcon].subPart, weapon->weaponKind, param, nullptr);
    skin->DrawNumberPart(std::min(GetWeaponCritical(unit, weapon, kWeaponSourceAll), 99), c[kRowCritical].subPart,
                         param);
    const int32_t maxRange = GetWeaponMaxRange(unit, weapon, kWeaponSourceAll);
    // A weapon with maximum range 1 shows that number alone; from 2 on the minimum and the
    // layout's own range text are added.
    if (maxRange >= 2) {
        skin->DrawNumberPart(GetWeaponMinRange(unit, weapon, kWeaponSourceAll), c[kRowMinRange].subPart, param);
        DrawOwnText(skin, c[kRowRangeBar], param);
    }
    if (IsInfiniteRangeWeapon(weapon)) {
        if (c[kRowMaxRange].subPart != nullptr) {
            // The named part is drawn at the position it is given, so the sub-part's offset, read
            // at bytes 4 and 8, is added by hand. Working on a copy keeps the rest of the row in
            // place.
            DrawParam at = *param;
            at.x += skinfmt::Read<float>(c[kRowMaxRange].subPart, 4);
            at.y += skinfmt::Read<float>(c[kRowMaxRange].subPart, 8);
            skin->DrawPartByName("KZIK_Mugen_Shatei", &at, nullptr);
        }
    } else {
        skin->DrawNumberPart(maxRange, c[kRowMaxRange].subPart, param);
    }
    DrawOwnText(skin, c[kRowAlways], param);
    // Dashes mark what does not apply: ammunition for a weapon that uses none, and on the next
    // line an EN cost of 0.
    DrawNumberStyled(skin, p.values.ammo, c[kRowAmmo].subPart, param, !WeaponUsesAmmo(weapon));
    DrawNumberStyled(skin, p.values.enCost, c[kRowEnCost].subPart, param, p.values.enCost == 0);
    uint16_t flags = static_cast<uint16_t>(GetUnitPanelFlags(unit, slot));
    DrawProgramWithValue(skin, c[kRowFlags].subPart, param, &flags);
    if (IsComboWeapon(weapon)) {
        // Pushed and popped around the mark alone, so the pulse does not reach other elements.
        DrawParam::PushPulse(param, kComboPulseTimer, false, false, false, 256, 0);
        skin->DrawSubPart(c[kRowComboMark].subPart, 0, param, nullptr);
        DrawParam::PopPulse(param, false);
    }
}

void DrawWeaponRows(SkinRecord subPart, DrawParam* param) {
    WeaponListPanel& p = Panel();
    if (subPart == nullptr || subPart[14] != kImage || !HasRobot(p.unit)) return;
    PaneDrawContext ctx(subPart, param);
    KZT_Skin* skin = ctx.Skin();
    if (skin == nullptr || ctx.Part() == nullptr) return;
    BuildSubPartCache(skin, ctx.Part(), p.subParts);
    // The row distance follows the name's text size: size 24 gives 24 x 1.33 / 720, about 0.044.
    // Without a name sub-part the size is 0 and the rows share one position.
    const float step = p.subParts[kRowName].textSize * 1.33f / 720.0f;
    const DrawParam rowStart = *param;
    for (int32_t i = 0; i < p.rowsOnPage; ++i) {
        const int32_t index = p.page * p.rowsPerPage + i;
        const int32_t slot = index < kWeaponSlotCount ? p.order[static_cast<size_t>(index)] : -1;
        const WeaponRecord* weapon = WeaponInSlot(p.unit, slot);
        // Listed slots fill the order array from the front, so the first empty entry ends the
        // rows.
        if (weapon == nullptr) break;
        // Each row starts from the saved parameter, so the alpha and position set for one row do
        // not carry over to the next.
        DrawParam row = rowStart;
        row.y += step * static_cast<float>(i);
        DrawOneRow(skin, subPart, p, weapon, slot, &row);
    }
}

void DrawWeaponListRobotName(SkinRecord subPart, DrawParam* param) {
    const Coordinator* unit = Panel().unit;
    if (!HasRobot(unit)) return;
    PaneDrawContext ctx(subPart, param);
    // A robot without a definition gets a system text in place of its name.
    const char* name = unit->robot->definition != nullptr ? GetRobotName(unit->robot)
                                                          : GetSysText("BTKW_DISPNAME_NOROBOT", 0);
    if (name != nullptr) ctx.DrawText(name, 0, 0, false);
}

void DrawWeaponListCursor(SkinRecord subPart, DrawParam* param) {
    const WeaponListPanel& p = Panel();
    if (!HasRobot(p.unit) || p.count <= 0 || subPart == nullptr) return;
    if (subPart[14] != kImage && subPart[14] != kProgram) return;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam at = *param;
    // cursorRow counts within the page, so the page number plays no part: row 3 lies 3 x 0.1056,
    // about 0.317, below the first. The copy leaves the caller's parameter alone.
    at.y += static_cast<float>(p.cursorRow) * kCursorStep;
    DrawParam::PushPulse(&at, kWeaponListCursorPulse, false, false, true, 256, 0);
    skin->DrawSubPart(subPart, 0, &at, nullptr);
    DrawParam::PopPulse(&at, true);
}

void DrawWeaponListPageNumbers(SkinRecord subPart, DrawParam* param) {
    const WeaponListPanel& p = Panel();
    if (subPart == nullptr || subPart[14] != kProgram) return;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    // The panel counts pages from 0 and the display from 1: page 1 with lastPage 2 is passed on as
    // 2 and 3.
    int32_t pages[2] = {p.page + 1, p.lastPage + 1};
    DrawProgramWithValue(skin, subPart, param, pages);
}

void DrawComboWeaponMembers(SkinRecord subPart, DrawParam* param) {
    WeaponListPanel& p = Panel();
    if (!HasRobot(p.unit)) return;
    int32_t slot = -1;
    const WeaponRecord* weapon = CursorWeapon(slot);
    if (weapon == nullptr || !IsComboWeapon(weapon)) return;
    ComboWeaponMembers members;
    GetComboWeaponMembers(p.unit, slot, members);
    if (members.count <= 0) return;
    PaneDrawContext ctx(subPart, param);
    KZT_Skin* skin = ctx.Skin();
    if (skin == nullptr) return;
    const SkinRecord image = skin->FindSubPart(ctx.Part(), kImage, 0);
    // Saved because the image's offset is added to the shared parameter and stays there while the
    // members are drawn; the end of the function restores both coordinates.
    const float x = param->x, y = param->y;
    if (image != nullptr) {
        param->x += skinfmt::Read<float>(image, 4);
        param->y += skinfmt::Read<float>(image, 8);
        skin->DrawSubPart(image, 0, param, nullptr);
    }
    for (int32_t i = 0; i < members.count && i < kComboMembersMax; ++i) {
        // Switched on and off around a single member, so the dimming of the unit's own robot does
        // not spread to the next one.
        if (members.isOwnRobot[i]) DrawParam::DimOn(param);
        ctx.DrawElementWithValue(members.robotIds[i], 0, i);
        if (members.isOwnRobot[i]) DrawParam::DimOff(param);
    }
    param->x = x;
    param->y = y;
}

constexpr SkinCallback kRowsPanes[] = {
    nullptr, DrawWeaponRows, DrawWeaponListRobotName, DrawWeaponListCursor, DrawWeaponListPageNumbers,
    DrawComboWeaponMembers,
};

// ---- detail pages ---------------------------------------------------------------------------------------------

// The requirement line of detail page A, in text sub-part 1.
void DrawRequirementLine(PaneDrawContext& ctx, Coordinator* valuesUnit, const WeaponRecord* weapon) {
    // A pilot the weapon is reserved for takes precedence and hides any skill requirement of the
    // record; -1 means there is no such pilot.
    const int32_t dedicated = GetWeaponRequiredPilot(Coordinator::GetRobotId(valuesUnit), weapon->slotNumber);
    std::array<char, kReasonTextSize> text{};
    if (dedicated != -1) {
        const char* name = GetPilotNameById(dedicated);
        if (name == nullptr) name = GetSysText("BTKW_DISPNAME_NOPILOT", 0);
        if (name == nullptr) name = "";
        // A unit without a pilot counts as having the wrong one. That test comes first, so the id
        // is compared only when there is a pilot.
        const bool alert = valuesUnit->pilot == nullptr || Coordinator::GetPilotId(valuesUnit) != dedicated;
        if (alert) {
            DrawTextInColour(ctx, name, 1, kAlertColour);
        } else {
            ctx.DrawText(name, 1, 0, false);
        }
        return;
    }
    if (weapon->requirementKind == 0) {
        ctx.DrawText("Com_Blank", 1, 0, true);
        return;
    }
    if (weapon->requirementKind == 1) {
        const int32_t required = weapon->requiredSkillLevel;
        // The second group counts only when the first gives nothing: levels 0 and 4 count as 4,
        // but 2 and 4 count as 2. With a required level of 3 the name comes from row 93, and only
        // the second case is drawn in the alert colour.
        int32_t level = GetPilotSkillLevelByGroup(valuesUnit->pilot, kRequirementGroup);
        if (level <= 0) level = GetPilotSkillLevelByGroup(valuesUnit->pilot, kRequirementGroupAlt);
        const char* name = GetSkillIdNameText(kRequirementSkillRowBase + required);
        if (name == nullptr) name = "";
        if (level < required) {
            DrawTextInColour(ctx, name, 1, kAlertColour);
        } else {
            ctx.DrawText(name, 1, 0, false);
        }
        return;
    }
    const char* blank = SceneText("Com_Blank", text);
    // Any other requirement kind has no name to show; the blank text turns to the alert colour
    // when the record asks for a level above 0.
    if (weapon->requiredSkillLevel > 0) {
        DrawTextInColour(ctx, blank, 1, kAlertColour);
    } else {
        ctx.DrawText(blank, 1, 0, false);
    }
}

void DrawEffectLines(PaneDrawContext& ctx, Coordinator* valuesUnit, const WeaponRecord* weapon, DrawParam* param,
                     float lineStep) {
    int32_t lines = 0;
    // Each call moves the shared parameter one line down and counts towards three. Ailment 5 with
    // size-gap ignoring gives the StatusDown line with an icon, the SizeGapIgnore line without
    // one, and one filler line. Since y stays moved, the caller has to reset it.
    auto line = [&](const char* key, bool icon) {
        if (icon) ctx.DrawImage(0, 1, false);
        ctx.DrawText(key, 0, 0, true);
        param->y += lineStep;
        ++lines;
    };
    const int32_t ailment = GetWeaponSpecialEffect(valuesUnit, weapon);
    if (ailment >= 1 && ailment <= 9) line(GetWeaponEffectKey(ailment), true);
    if (IsWeaponBarrierPenetrating(valuesUnit, weapon, kWeaponSourceAll)) line("WeaponEffect_BarrierPenetrate", false);
    if (IsWeaponSizeGapIgnoring(valuesUnit, weapon)) line("WeaponEffect_SizeGapIgnore", false);
    while (lines < kEffectLines) line("Com_Bar9", false);
}

void DrawWeaponDetailsA(SkinRecord subPart, DrawParam* param) {
    WeaponListPanel& p = Panel();
    PaneDrawContext ctx(subPart, param);
    int32_t slot = -1;
    const WeaponRecord* weapon = CursorWeapon(slot);
    // An empty entry still gets its image, in frame 0; there are no values to load or show.
    if (weapon == nullptr) {
        ctx.DrawImage(0, 0, false);
        return;
    }
    // Needed although the rows load values as well: they are drawn earlier and leave their last
    // weapon's values in the panel.
    WeaponListPanel::LoadWeaponValues(slot);
    // Not null here, because a weapon under the cursor implies a panel unit, and ValuesUnit falls
    // back to that unit.
    Coordinator* valuesUnit = ValuesUnit(p.unit);
    const bool dedicated = GetWeaponRequiredPilot(Coordinator::GetRobotId(valuesUnit), weapon->slotNumber) != -1;
    ctx.DrawImage(dedicated ? 1 : 0, 0, false);
    if (subPart == nullptr || subPart[14] != kImage) return;

    const bool robot = HasRobot(valuesUnit);
    if (robot) {
        const SkinRecord text0 = ctx.Skin() != nullptr ? ctx.Skin()->FindSubPart(ctx.Part(), kText, 0) : nullptr;
        const SkinRecord record = text0 != nullptr ? ctx.Skin()->GetSubPartTarget(text0) : nullptr;
        // Text size 27 gives 27 x 2 / 1080 = 0.05 per line. A missing record gives 0, and the
        // effect lines then share one position.
        const float lineStep = record != nullptr ? static_cast<float>(record[37]) * 2.0f / 1080.0f : 0.0f;
        const DrawParam before = *param;
        DrawEffectLines(ctx, valuesUnit, weapon, param, lineStep);
        // The effect lines have moved y down by three steps, while the requirement line is placed
        // from the pane's start.
        param->y = before.y;
        DrawRequirementLine(ctx, valuesUnit, weapon);
    }

    const int32_t upgrade = robot ? GetRobotDataByte45(valuesUnit->robot) : 0;
    ctx.DrawElementWithBytes(static_cast<uint8_t>(upgrade), static_cast<uint8_t>(upgrade), IsGameModeByteSet() ? 1 : 0,
                             0);
    // Without a robot all four terrains keep rank 5; with one, each entry is replaced by the
    // weapon's own rank.
    uint8_t ranks[4] = {5, 5, 5, 5};
    if (robot) {
        for (int32_t t = 0; t < 4; ++t) {
            ranks[t] = static_cast<uint8_t>(GetWeaponTerrainRank(valuesUnit, weapon, t, kWeaponSourceAll));
        }
    }
    ctx.DrawElementWithData(ranks, 0, 1);

    // Shortfalls are coloured only while choosing a weapon: 30 EN against a cost of 40 is alerted
    // in mode 1 but drawn plainly in mode 0.
    const bool selection = IsWeaponListSelectionMode(p.mode);
    const WeaponListValues& v = p.values;
    ctx.DrawText("Com_Slash", 2, 0, true);
    const bool ammoWeapon = WeaponUsesAmmo(weapon);
    if (selection && ammoWeapon && v.ammo == 0) {
        DrawNumberInColour(ctx, 0, 0, kAlertColour);
    } else {
        DrawNumberStyled(ctx, v.ammo, 0, !robot || !ammoWeapon);
        DrawNumberStyled(ctx, v.maxAmmo, 1, !robot || !ammoWeapon);
    }
    // Tests the record's base cost, unlike the rows, which test the computed one: a weapon with a
    // base cost whose computed cost comes out as 0 shows 0 here and dashes in its row.
    const bool noEn = !robot || weapon->baseEnCost == 0;
    if (selection && !noEn && v.en < v.enCost) {
        DrawNumberInColour(ctx, v.enCost, 2, kAlertColour);
    } else {
        DrawNumberStyled(ctx, v.enCost, 2, noEn);
    }
    DrawNumberStyled(ctx, v.en, 3, noEn);
    // A required Will of 0 means no condition, so both the requirement and the current Will become
    // dashes.
    const bool noWill = !robot || v.requiredWill == 0;
    if (selection && !noWill && v.will < v.requiredWill) {
        DrawNumberInColour(ctx, v.requiredWill, 4, kAlertColour);
    } else {
        DrawNumberStyled(ctx, v.requiredWill, 4, noWill);
    }
    DrawNumberStyled(ctx, v.will, 5, noWill);
    ctx.DrawText("Com_Parentheses", 4, 0, true);
    ctx.DrawText("Com_Parentheses", 5, 0, true);
}

void DrawWeaponDetailsB(SkinRecord subPart, DrawParam* param) {
    const WeaponListPanel& p = Panel();
    int32_t slot = -1;
    const WeaponRecord* weapon = CursorWeapon(slot);
    if (weapon == nullptr || !HasRobot(p.unit)) return;
    // Passes the panel's own unit, not the related one page A computes with, because the slot and
    // its panel flags are looked up on that unit.
    DrawWeaponDetailLinesB(subPart, param, p.unit, slot, weapon);
}

constexpr SkinCallback kDetailAPanes[] = {nullptr, DrawWeaponDetailsA};
constexpr SkinCallback kDetailBPanes[] = {nullptr, DrawWeaponDetailsB};

// ---- heading, caution, viewer ---------------------------------------------------------------------------------

void DrawWeaponListHeading(SkinRecord subPart, DrawParam* param) {
    const WeaponListPanel& p = Panel();
    // For a song pilot the heading is left out altogether except in the upgrade scene; neither the
    // images nor the part elements below are drawn.
    if (IsSongPilot(p.unit) != 0 && p.mode != kWeaponListUpgrade) return;
    PaneDrawContext ctx(subPart, param);
    KZT_Skin* skin = ctx.Skin();
    if (skin == nullptr) return;
    ctx.DrawImage(0, 0, false);
    if (p.mode == kWeaponListView) {
        ctx.DrawImage(0, 1, false);
        skin->RunPartElement(ctx.Part(), 2, param);
    } else {
        skin->RunPartElement(ctx.Part(), 1, param);
    }
}

constexpr SkinCallback kHeadingPanes[] = {
    nullptr, nullptr, DrawWeaponListHeading, NoOpPane, NoOpPane, NoOpPane, NoOpPane, NoOpPane, NoOpPane, NoOpPane,
};

void DrawWeaponReasons(SkinRecord subPart, DrawParam* param) {
    const WeaponListPanel& p = Panel();
    int32_t slot = -1;
    const WeaponRecord* weapon = CursorWeapon(slot);
    if (weapon == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    std::array<char, kReasonTextSize> text{};
    ctx.DrawText(SceneText("WeaponReasonTitle", text), 0, 0, false);
    const uint32_t reasons = p.reasons[static_cast<size_t>(slot)];
    const DrawParam before = *param;
    for (int32_t line = 1; line <= kReasonLines; ++line) {
        const WeaponReasonLine shown = GetWeaponReasonLine(line, reasons, IsComboWeapon(weapon));
        // One buffer serves all lines, so the text has to be drawn before the next round
        // overwrites it.
        SceneText(shown.key, text);
        param->flags |= drawflag::kAlpha;
        if (shown.highlighted) {
            param->alpha = 256;
            DrawTextInColour(ctx, text.data(), line, kAlertColour);
        } else {
            param->alpha = kReasonDimAlpha;
            ctx.DrawText(text.data(), line, 0, false);
        }
        // Alpha and flags go back after each line, so the pane hands the parameter back as it
        // received it.
        param->alpha = before.alpha;
        param->flags = before.flags;
    }
}

constexpr SkinCallback kReasonPanes[] = {nullptr, DrawWeaponReasons};

void DrawMapWeaponViewerFrame(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    if (ctx.Skin() != nullptr && ctx.Part() != nullptr) ctx.Skin()->RunPart(ctx.Part(), param);
}

constexpr SkinCallback kViewerPanes[] = {nullptr, DrawMapWeaponViewerFrame};

void DrawLayout(KZT_Skin* skin, const char* name, SkinCallbacks panes) {
    // A fresh parameter for each layout keeps changes made by one layout's panes out of the next.
    DrawParam param;
    InitDrawParam(param);
    skin->DrawPartByName(name, &param, panes);
}

}  // namespace

void DrawWeaponDetailLinesB(SkinRecord subPart, DrawParam* param, const Coordinator* unit, int32_t slot,
                            const WeaponRecord* weapon) {
    if (weapon == nullptr || param == nullptr) return;
    PaneDrawContext ctx(subPart, param);
    const char* note = MasterText(weapon->text2);
    if (note != nullptr) ctx.DrawText(note, 0, 0, false);
    // The text groups below all start at this height and move y on their own, so each is followed
    // by a return to it.
    const float top = param->y;
    const bool combo = IsComboWeapon(weapon);
    if (combo) {
        ctx.DrawText("WeaponType_Combi", 1, 0, true);
        // Text 1 can hold two lines: when a combination weapon is also a map weapon, the map line
        // goes one step below.
        param->y += kDetailBLineStep;
    }
    if (IsMapWeapon(weapon)) {
        ctx.DrawText("WeaponType_Map", 1, 0, true);
        param->y = top;
        const char* target = GetMapWeaponTargetKey(weapon->enemiesOnly);
        const char* area = GetMapWeaponAreaKey(weapon->mapWeaponKind);
        if (target != nullptr) ctx.DrawText(target, 4, 0, true);
        if (area != nullptr) ctx.DrawText(area, 5, 0, true);
    } else {
        param->y = top;
        ctx.DrawText("Com_Bar3", 4, 0, true);
        ctx.DrawText("Com_Bar5", 5, 0, true);
        // The filler is for a weapon that is neither kind; a combination weapon has already
        // written its own text in this place.
        if (!combo) ctx.DrawText("Com_Bar5", 1, 0, true);
    }
    param->y = top;
    const char* kind = GetWeaponKindKey(weapon->weaponKind);
    if (kind != nullptr) ctx.DrawText(kind, 3, 0, true);
    const int32_t flags = GetUnitPanelFlags(unit, slot);
    bool any = false;
    // Each set flag adds an icon and a line, up to five; when no flag of the table is set, the
    // filler text below takes the first line.
    for (const AttributeLine& line : kAttributeLines) {
        if ((flags & line.flag) == 0) continue;
        any = true;
        ctx.DrawImage(line.frame, 2, false);
        ctx.DrawText(line.key, 2, 0, true);
        param->y += kDetailBLineStep;
    }
    if (!any) ctx.DrawText("Com_Bar7", 2, 0, true);
    param->y = top;
}

const char* GetWeaponEffectKey(int32_t kind) {
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kEffectKeys)) ? kEffectKeys[kind] : nullptr;
}
// An index outside the table gives null, so a caller passing a record's value has to test the key
// before drawing, as DrawWeaponDetailLinesB does.
const char* GetWeaponKindKey(int32_t kind) {
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kWeaponKindKeys)) ? kWeaponKindKeys[kind] : nullptr;
}
const char* GetMapWeaponTargetKey(int32_t choice) {
    return choice >= 0 && choice < static_cast<int32_t>(std::size(kMapTargetKeys)) ? kMapTargetKeys[choice] : nullptr;
}
const char* GetMapWeaponAreaKey(int32_t areaKind) {
    return areaKind >= 0 && areaKind < static_cast<int32_t>(std::size(kMapAreaKeys)) ? kMapAreaKeys[areaKind]
                                                                                      : nullptr;
}

// Modes other than view and upgrade, including the two that list nothing, share the selection
// heading.
const char* GetWeaponListHeading(int32_t mode) {
    if (mode == kWeaponListView) return "KZFK_Midashi_Weapon_Nouryoku";
    if (mode == kWeaponListUpgrade) return "KZFK_Midashi_Weapon_Bonus";
    return "KZFK_Midashi_Weapon_Select";
}

WeaponReasonLine GetWeaponReasonLine(int32_t line, uint32_t reasons, bool comboWeapon) {
    struct Plain {
        const char* key;
        uint32_t bit;
    };
    static constexpr Plain kPlain[] = {
        {"WeaponReason_Ammo", 0x0001},     {"WeaponReason_En", 0x0002},    {"WeaponReason_Will", 0x0004},
        {"WeaponReason_Skill", 0x0008},    {"WeaponReason_LandType", 0x0010}, {"WeaponReason_Range", 0x0020},
    };
    static constexpr Plain kLine7[] = {
        {"WeaponReason_SuportAtk", 0x0100}, {"WeaponReason_AttackAgain", 0x0200}, {"WeaponReason_Counter", 0x0400},
    };
    static constexpr Plain kLine8[] = {
        {"WeaponReason_Combi", 0x0080}, {"WeaponReason_None", 0x0800}, {"WeaponReason_Other", 0x4000},
        {"WeaponReason_None", 0x1000},  {"WeaponReason_None", 0x2000}, {"WeaponReason_Pilot", 0x8000},
    };
    if (line >= 1 && line <= 6) {
        const Plain& row = kPlain[line - 1];
        return {row.key, (reasons & row.bit) != 0};
    }
    if (line == 7) {
        const char* key = "WeaponReason_Move";
        // Bit 0x0040 wins over the table: 0x0240 keeps the Move key, while 0x0600 gives
        // AttackAgain, as 0x0200 comes before 0x0400. With none of them set the Move key is shown
        // without highlight.
        if ((reasons & 0x0040) == 0) {
            for (const Plain& row : kLine7) {
                if ((reasons & row.bit) == 0) continue;
                key = row.key;
                break;
            }
        }
        // The mask is 0x0040 plus the three bits of kLine7, so a bit added to that table has to be
        // added here as well.
        return {key, (reasons & 0x0740) != 0};
    }
    if (line == 8) {
        // The first set bit in table order decides: 0x8080 gives the Combi key, because 0x0080
        // stands before 0x8000.
        for (const Plain& row : kLine8) {
            if ((reasons & row.bit) != 0) return {row.key, true};
        }
        return {comboWeapon ? "WeaponReason_Combi" : "WeaponReason_None", false};
    }
    // Reached for line numbers outside 1..8 only.
    return {"WeaponReasonTitle", false};
}

void DrawWeaponListLayouts(WeaponListPanel& p, bool toggleDetail) {
    KZT_Skin* skin = GetSystemSkin();
    // Handled before the skin check, so the page flips between 0 and 1 and the sound plays even
    // when there is no skin to draw with.
    if (toggleDetail) {
        p.detailPageB ^= 1;
        PlaySe(kImSeConfirm);
    }
    if (skin == nullptr) return;
    DrawLayout(skin, "KZFK_Nouryoku_Weapon", kRowsPanes);
    DrawLayout(skin, GetWeaponListHeading(p.mode), kHeadingPanes);
    if (p.detailPageB != 0) {
        DrawLayout(skin, "KZFK_Nouryoku_Weapon_B", kDetailBPanes);
    } else {
        DrawLayout(skin, "KZFK_Nouryoku_Weapon_A", kDetailAPanes);
    }
    int32_t slot = -1;
    const WeaponRecord* weapon = CursorWeapon(slot);
    // With no weapon under the cursor there is no area to show and no reason to explain, so the
    // viewer and the caution window are skipped.
    if (weapon == nullptr) return;
    // The viewer belongs to detail page B and appears for map weapons only. Its frame is drawn
    // first, so the area's cells come on top of it.
    if (p.detailPageB != 0 && IsMapWeapon(weapon)) {
        DrawLayout(skin, "KZFK_DL_Viewer_MapWeapon", kViewerPanes);
        WeaponListPanel::DrawMapWeaponArea(p.unit, slot);
    }
    // Drawn last, so the caution window lies over the list, the detail page and the viewer.
    if (p.cautionShown != 0) DrawLayout(skin, "KZFK_DL_Hanyo_Caution_WeaponNot", kReasonPanes);
}

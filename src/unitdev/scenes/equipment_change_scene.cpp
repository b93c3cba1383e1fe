/*
 * Runs the choice between a unit's equipment variants on one global scene state. Setup lists the
 * variants, looks up their texts and selects the unit in use; each step then takes input,
 * refreshes the highlighted variant from the selection and refills the second comparison record.
 * Choosing exchanges the unit in the data model and the squad and runs the setup again for the new
 * unit. The variant rows have to be set before the setup, because it stores the texts it finds.
 */
#include "base/design_screen.h"
#include "unitdev/scenes/equipment_change_scene.h"

#include <algorithm>

#include "app/progress/battle_bgm.h"
#include "base/pulse_timers.h"
#include "data/squads/tag_dun.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/squad_queries.h"
#include "rules/unit_rule_values.h"
#include "ui/key_help.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

// The selection dialogs' highlight pulse: restarted bright at each cursor move.
constexpr int kHighlightPulseTimer = 1;

// A value-initialised row would hold robot id 0, so each row is set to -1 by hand, the id that
// stands for no robot.
std::array<EquipVariantRow, kEquipVariantRows> g_variantRows = [] {
    std::array<EquipVariantRow, kEquipVariantRows> rows{};
    for (EquipVariantRow& row : rows) row = {nullptr, -1};
    return rows;
}();

EquipChangeSceneState g_equip;

// Null for an index outside the listed variants, so an empty list gives a null highlight instead
// of a read of an unused entry.
Coordinator* VariantAt(int32_t i) {
    return i >= 0 && i < g_equip.variants.count ? g_equip.variants.units[static_cast<size_t>(i)] : nullptr;
}

// Recomputed, HP and EN full, ammunition refilled, then carried over to the linked units with theirs refilled.
void FullRestoreWithLinkedAmmo(Coordinator* unit) {
    FullRestore(unit);
    ApplyToLinkedUnits(unit, 1, 1);
}

// The special form byte of a movement-type code: 4, 6 and 7 for the special forms 81 ("Q"), 82 ("R") and 83 ("S");
// 0 for any other code.
uint8_t SpecialFormOf(int32_t code) {
    switch (code) {
    case 81:
        return 4;
    case 82:
        return 6;
    case 83:
        return 7;
    default:
        return 0;
    }
}

// The squad's cell movement value: four 2-bit terrain fields (2 the high bit of the terrain, another non-zero value
// the low bit), or a special form for the codes "Q", "R" and "S" in its second byte.
void FillSquadMovement(const rask::mt::TagDun* squad, std::array<uint8_t, 3>& out) {
    out = {static_cast<uint8_t>(rask::mt::GetMoveRange(squad)), 0, 0};
    const uint16_t value = rask::mt::GetCellMoveValue(squad);
    // The high byte holds the code. 'P' is 80, so 81 and above take the special branch and leave
    // the terrain bits 0; a code above 83 also gets form 0.
    const int32_t code = value >> 8;
    if (code > 'P') {
        out[2] = SpecialFormOf(code);
        return;
    }
    for (int32_t t = 0; t < 4; ++t) {
        // Terrain t sits in bits 2t and 2t + 1. For the value 6 (binary 0110), terrain 0 has field
        // 2 and sets 16, terrain 1 has field 1 and sets 2, so the byte becomes 18. Field 3 counts
        // like field 1.
        const int32_t field = value >> (2 * t) & 3;
        if (field == 2) {
            out[1] = static_cast<uint8_t>(out[1] | 16 << t);
        } else if (field != 0) {
            out[1] = static_cast<uint8_t>(out[1] | 1 << t);
        }
    }
}

}  // namespace

// Each call replaces the whole table: rows past the end of the span become empty again, and rows
// past the sixteenth are ignored.
void SetEquipVariantRows(std::span<const EquipVariantRow> rows) {
    for (size_t i = 0; i < g_variantRows.size(); ++i) {
        g_variantRows[i] = i < rows.size() ? rows[i] : EquipVariantRow{nullptr, -1};
    }
}

const char* GetVariantPartsText(int32_t robotId) {
    for (const EquipVariantRow& row : g_variantRows) {
        // The key test also keeps a unit without robot (id -1) from matching the empty rows, which
        // carry the same id. A row without a key is passed over and the search goes on.
        if (row.robotId == robotId && row.nameKey != nullptr) return TextTable::GetLine(row.nameKey, 0, {});
    }
    return TextTable::GetLine("Com_Blank", 0, {});
}

MovementSummary vela::mt::GetMovementSummary(Coordinator* unit) {
    MovementSummary out;
    const RobotData* data = RobotRecordOf(unit);
    // Without a robot record both triples stay zero, the squad's included.
    if (data == nullptr) return out;
    // A special form and the terrain bits exclude each other: with a form other than 0 the second
    // byte is 0, otherwise it is the low four bits of movementCaps.
    const uint8_t form = SpecialFormOf(vela::mt::GetMoveTypeIndex(unit));
    out.unit = {static_cast<uint8_t>(GetMovement(unit)),
                static_cast<uint8_t>(form != 0 ? 0 : data->movementCaps & 0x0F), form};
    FillSquadMovement(unit->owner, out.squad);
    return out;
}

// Nothing changes unless the old unit is the squad's lead at this moment. Swapping back is
// therefore the same call with the units exchanged, and it works only while the temporary unit
// still leads.
bool ReplaceTagLeader(rask::mt::TagDun* squad, Coordinator* newUnit, Coordinator* oldUnit) {
    if (squad == nullptr || oldUnit == nullptr || squad->Unit() != oldUnit) return false;
    return squad->ReplaceSlotUnit(oldUnit, newUnit);
}

EquipChangeSceneState& GetEquipChangeSceneState() { return g_equip; }

void ResetEquipChangeScene() { g_equip = EquipChangeSceneState{}; }

void FillEquipCompareRecord(int32_t index, Coordinator* unit) {
    // Only two records exist, 0 for the unit in use and 1 for the highlighted variant; another
    // index is ignored.
    if (index < 0 || index > 1) return;
    EquipCompareRecord& record = g_equip.compare[static_cast<size_t>(index)];
    // Cleared before the null test, so a null unit leaves an empty record rather than the values
    // of the one shown before.
    record = EquipCompareRecord{};
    record.robot = unit;
    if (unit == nullptr) return;
    record.movement = vela::mt::GetMovementSummary(unit);
    record.maxHp = GetMaxHp(unit);
    record.maxEn = GetMaxEn(unit);
    record.combatStats = {GetCombatStat1(unit), GetCombatStat2(unit), GetCombatStat3(unit)};
    record.size = GetRobotDefinitionByte85(unit->robot);
    for (int32_t t = 0; t < 4; ++t) record.terrain[static_cast<size_t>(t)] = GetTerrainRank(unit, t);
}

void SetupEquipChangeScene(Coordinator* unit) {
    g_equip.dialogState.fill(0);
    g_equip.unit = unit;
    vela::mt::ListEquipmentVariants(unit, &GetMainUnitList(), g_equip.variants);
    // Stays 0 if the unit is not found in its own list. With the variants A and B and B in use,
    // the loop sets 1.
    g_equip.selection = 0;
    for (int32_t i = 0; i < g_equip.variants.count; ++i) {
        Coordinator* variant = VariantAt(i);
        g_equip.variantTexts[static_cast<size_t>(i)] = GetVariantPartsText(Coordinator::GetRobotId(variant));
        if (variant == unit) g_equip.selection = i;
    }
    // Remembered so that a refused exchange can put the cursor back on the unit in use.
    g_equip.initialSelection = g_equip.selection;
    FillEquipCompareRecord(0, unit);
    // Both records start equal; from then on the step overwrites only record 1, and record 0 keeps
    // the values of the unit in use until the next setup.
    FillEquipCompareRecord(1, unit);
    WeaponListPanel::Open(unit, 0, 0, nullptr, -1, 0);
    g_equip.highlighted = VariantAt(g_equip.selection);
}

void ChooseEquipVariant(CoordinatorListMng* callerList) {
    // Both pointers are taken before anything changes, because the code below replaces the scene's
    // unit and the final setup replaces the highlight as well.
    Coordinator* inUse = g_equip.unit;
    Coordinator* variant = g_equip.highlighted;
    FullRestoreWithLinkedAmmo(inUse);
    if (!ExchangeUnitVariant(inUse, variant, &GetMainUnitList())) {
        // The data model kept the unit in use: the buzzer, and the selection back on it.
        PlaySe(kImSeRefuse);
        g_equip.selection = g_equip.initialSelection;
        g_equip.highlighted = VariantAt(g_equip.selection);
        return;
    }
    PlaySe(kImSeConfirm);
    // The squad the unit in use led is the variant's from now on.
    rask::mt::TagDun* squad = inUse->owner;
    // The owner was read into a local first, since it is cleared here. Only a unit that led its
    // squad hands the squad on; for any other the owners stay as they are.
    if (ReplaceTagLeader(squad, variant, inUse)) {
        // Cleared before the variant's owner is set: when the variant is the unit in use itself,
        // the reverse order would leave it without a squad.
        inUse->SetOwnerTag(nullptr);
        variant->SetOwnerTag(squad);
    }
    g_equip.unit = variant;
    UnlockUnitBgms(variant);
    // The exchange changes which unit stands for the robot, so the caller's list is collected anew
    // from the main list and begun at the variant.
    if (callerList != nullptr) {
        callerList->Clear();
        CollectUnitsByMask(GetMainUnitList(), *callerList, kEquipChangeListMask, nullptr);
        callerList->Begin(variant);
        // The robot list window behind the scene shows the caller's list: sorted again as the equipment list
        // sorts, its count refreshed and its cursor row on the new unit.
        KZT_UIT_SF_ListWindow* window = GetRobotListWindow();
        // The window is sorted again only if it shows this very list under the equipment
        // definition; a window with other contents keeps its order.
        const ListDefinition* shown = window->units == callerList ? window->definition : nullptr;
        if (shown != nullptr && shown->listId == kEquipChangeListId) {
            PresortEquipChangeCandidates(*callerList);
            window->RefreshCount();
            SelectUnitInEquipList(variant);
            callerList->Begin(variant);
        }
    }
    // Lists the variants again and makes the new unit the base of the comparison, with the initial
    // selection on it.
    SetupEquipChangeScene(variant);
}

// The first input that matches ends the frame's handling, so a key goes before the pointer, which
// is looked at only when no key acted. Leaving, changing the unit and the status screen are only
// reported through the result; choosing a variant is done here.
int32_t StepEquipChangeInput(CoordinatorListMng* callerList) {
    // At least 1, because the wrap-around below takes a remainder by it and an empty list would
    // divide by zero.
    const int32_t count = std::max(g_equip.variants.count, 1);
    if (Pressed(kActionHelp)) {
        OpenHelpMessage("KHKW_IM_VP_SOUBI");
        return kEquipStay;
    }
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        // Up adds count - 1 instead of subtracting 1, which keeps the sum from going negative.
        // With 3 variants, up from 0 gives 2 % 3 = 2 and down from 2 gives 3 % 3 = 0. If both
        // repeat in one frame, up wins.
        g_equip.selection = (g_equip.selection + (Repeat(kActionUp) ? count - 1 : 1)) % count;
        PlaySe(kImSeMove);
        RestartPulseTimer(kHighlightPulseTimer, true);
        return kEquipStay;
    }
    if (Pressed(kActionOk)) {
        // Uses the highlight that the previous step or the setup left. A cursor move returns
        // before this point, so the highlight still agrees with the selection.
        ChooseEquipVariant(callerList);
        return kEquipStay;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        return kEquipBack;
    }
    if (Repeat(kActionPrevious)) {
        PlaySe(kImSeMove);
        return kEquipPreviousUnit;
    }
    if (Repeat(kActionNext)) {
        PlaySe(kImSeMove);
        return kEquipNextUnit;
    }
    if (Pressed(kActionSpecial2)) {
        PlaySe(kImSeConfirm);
        return kEquipStatusScreen;
    }
    const float x = DesignXToSkin(static_cast<float>(GetMouseState().posX));
    const float y = PointerY();
    for (int32_t i = 0; i < g_equip.variants.count && x >= 1.32f && x < 1.92f; ++i) {
        // Rows are 0.09 high from 0.46 on, so row 1 covers 0.55 up to but not including 0.64. The
        // half-open range gives a border to one row only.
        if (!(y >= 0.09f * static_cast<float>(i) + 0.46f && y < 0.09f * static_cast<float>(i + 1) + 0.46f)) continue;
        if (Clicked()) {
            g_equip.selection = i;
            // Set here because choosing reads the highlight, while the step refreshes it from the
            // selection only after the input.
            g_equip.highlighted = VariantAt(i);
            ChooseEquipVariant(callerList);
        } else if (Moved() && i != g_equip.selection) {
            // The pointer takes the selection only when it moved, so a resting pointer does not
            // undo a cursor move made with the keys.
            g_equip.selection = i;
            PlaySe(kImSeMove);
            RestartPulseTimer(kHighlightPulseTimer, true);
        }
    }
    return kEquipStay;
}

int32_t StepEquipChangeScene(CoordinatorListMng* callerList) {
    // Input comes first: it may exchange the unit and rebuild the variants, so the unit and the
    // highlight are read from the state afterwards.
    const int32_t result = StepEquipChangeInput(callerList);
    g_equip.highlighted = VariantAt(g_equip.selection);
    Coordinator* unit = g_equip.unit;
    Coordinator* highlighted = g_equip.highlighted;
    rask::mt::TagDun* squad = unit != nullptr ? unit->owner : nullptr;
    // The highlighted variant takes the lead for the time of the reading, so that the squad can be
    // measured with it. The result is kept because only a swap that took place may be undone.
    const bool replaced = highlighted != unit && ReplaceTagLeader(squad, highlighted, unit);
    FillEquipCompareRecord(1, highlighted);
    // Undone within the same frame, so that merely moving the cursor leaves the squad's lead as it
    // was.
    if (replaced) ReplaceTagLeader(squad, unit, highlighted);
    if (highlighted != nullptr) {
        DrawStatusImage(highlighted->robot, highlighted == unit ? 48 : 8240, 350.0f, -150.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    }
    if (result == kEquipStatusScreen) {
        // The swap for the comparison is already undone here, so the variant is put into the lead
        // anew before its status screen opens.
        if (highlighted != unit) ReplaceTagLeader(squad, highlighted, unit);
        OpenStatusWithOptions(2, callerList, highlighted, 0, false, false);
    }
    return result;
}

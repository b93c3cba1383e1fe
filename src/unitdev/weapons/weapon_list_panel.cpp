// The weapon list's state: Open with its listing rules, the power order, paging, the weapon values and the
// queries the intermission screens make after opening it.
#include "unitdev/weapons/weapon_list_panel.h"

#include "battle/prep/weapon_list.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/windows/pilot_display.h"
#include "rules/roster/unit_lists.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/rules/unit_checks.h"

#include <algorithm>

using vela::mt::Coordinator;

namespace {

// Builds and pages the weapon list in one global panel. Open clears the panel, fills the order
// array with the slots the mode lists, sorts them by power, works out the paging and places the
// cursor; the later calls read what it left. The slots come from ListDisplayableWeapons in the
// view modes and from FillSelectionStates in the attack, support and counter modes.
// LoadWeaponValues rewrites the shared values for the slot it is given, so they describe the last
// slot loaded, not necessarily the one under the cursor.
WeaponListPanel g_panel;
// Not owned: Open copies the states and reasons out of it in modes 3 and 4, so the record has to
// be alive at that moment.
const FollowUpRecord* g_battleWeaponRecord = nullptr;

int32_t OrderPower(Coordinator* unit, int32_t slot) {
    const WeaponRecord* weapon = WeaponInSlot(unit, slot);
    if (weapon == nullptr) return 0;
    return IsComboWeapon(weapon) ? GetComboWeaponPower(unit, weapon, kWeaponSourceAll)
                                 : GetWeaponPower(unit, weapon, kWeaponSourceAll);
}

// Usable values and reasons of the selection modes; the slot the listing asks the cursor to start on (-1 none).
int32_t FillSelectionStates(WeaponListPanel& p, int32_t ruleArgument, rask::mt::TagDun* target) {
    WeaponStates states;
    WeaponReasons reasons;
    // Slots start as not listed, so a mode without a case here, a missing battle weapon record or
    // a missing squad gives an empty list.
    states.fill(-1);
    reasons.fill(0);
    int32_t startSlot = -1;
    switch (p.mode) {
        case kWeaponListSelect:
            ListAttackWeapons(p.squad, p.unit, ruleArgument, states, reasons);
            break;
        case kWeaponListSupportOther:
        case kWeaponListSupportOwn:
            if (g_battleWeaponRecord != nullptr) {
                std::copy(std::begin(g_battleWeaponRecord->states), std::end(g_battleWeaponRecord->states),
                          states.begin());
                std::copy(std::begin(g_battleWeaponRecord->reasons), std::end(g_battleWeaponRecord->reasons),
                          reasons.begin());
                startSlot = g_battleWeaponRecord->chosenSlot;
            }
            break;
        case kWeaponListCounter:
            if (p.squad != nullptr) rask::mt::ListCounterWeapons(p.squad, 0, target, states, startSlot, reasons);
            break;
        default:
            break;
    }
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        const auto s = static_cast<size_t>(slot);
        p.usable[s] = states[s];
        p.reasons[s] = reasons[s];
    }
    return startSlot;
}

// Needs the order array filled, since it walks the listed slots. Kinds are gathered as flags
// first, which drops duplicates and sorts them: ailments 5 and 2 plus barrier penetration give 2,
// 5, 10, 0, 0, 0. Only 6 places exist for 11 kinds, so beyond six distinct kinds the highest are
// left out.
void MarkRequirementsAndEffects(WeaponListPanel& p) {
    std::array<bool, 12> kinds{};
    for (int32_t i = 0; i < p.count; ++i) {
        const WeaponRecord* weapon = WeaponInSlot(p.unit, p.order[static_cast<size_t>(i)]);
        if (weapon == nullptr) continue;
        if (weapon->requirementKind == 1 && weapon->requiredSkillLevel < kWeaponListRequirementLevels) {
            p.requirementLevels[weapon->requiredSkillLevel] = 1;
        }
        const int32_t ailment = GetWeaponSpecialEffect(p.unit, weapon);
        if (ailment >= 1 && ailment <= 9) kinds[static_cast<size_t>(ailment)] = true;
        if (IsWeaponBarrierPenetrating(p.unit, weapon, kWeaponSourceAll)) kinds[10] = true;
        if (IsWeaponSizeGapIgnoring(p.unit, weapon)) kinds[11] = true;
    }
    size_t n = 0;
    for (uint8_t kind = 1; kind <= 11 && n < p.effectKinds.size(); ++kind) {
        if (kinds[kind]) p.effectKinds[n++] = kind;
    }
}

}  // namespace

WeaponListPanel& WeaponListPanel::Get() { return g_panel; }

const WeaponRecord* WeaponInSlot(const Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr || slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    return table->weapons[static_cast<size_t>(slot)];
}

void WeaponListPanel::SetBattleWeaponRecord(const FollowUpRecord* record) { g_battleWeaponRecord = record; }
const FollowUpRecord* WeaponListPanel::BattleWeaponRecord() { return g_battleWeaponRecord; }

bool CompareWeaponsByPower(int8_t a, int8_t b) {
    // A compare function gets only the two slots, so the unit comes from the panel; Open has to
    // bind it before sorting.
    Coordinator* unit = g_panel.unit;
    const int32_t pa = OrderPower(unit, a);
    const int32_t pb = OrderPower(unit, b);
    if (pa != pb) return pa < pb;
    // Listed slots are distinct, so this gives std::sort a strict order and equal powers a fixed
    // place.
    return a < b;
}

void ListDisplayableWeapons(Coordinator* unit, rask::mt::TagDun*, std::array<uint8_t, kWeaponSlotCount>& out) {
    out.fill(0);
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = WeaponInSlot(unit, slot);
        if (!IsWeaponPresent(unit, weapon)) continue;
        if (IsComboWeapon(weapon) && !IsComboWeaponReady(unit, slot)) continue;
        out[static_cast<size_t>(slot)] = 1;
    }
}

void WeaponListPanel::Open(Coordinator* unit, int32_t mode, int32_t ruleArgument, rask::mt::TagDun* target,
                           int32_t initialSlot, int16_t committedSlot) {
    WeaponListPanel& p = g_panel;
    p.unit = unit;
    p.squad = unit != nullptr ? unit->owner : nullptr;
    CloseHelpPanel();

    p.mode = mode;
    p.committedSlot = committedSlot;
    p.detailPageB = 0;
    p.committedEnCost =
        mode == kWeaponListSupportOwn ? static_cast<int16_t>(GetCommittedEnCost(unit, committedSlot)) : int16_t{0};

    p.viewer = WeaponViewerAnimation{};
    p.cursorRow = 0;
    p.page = 0;
    p.requirementLevels.fill(0);
    p.effectKinds.fill(0);
    p.cautionShown = 0;
    p.usable.fill(1);
    p.reasons.fill(0);
    p.order.fill(-1);
    p.lastPage = 0;
    p.count = 0;
    p.rowsPerPage = 7;
    p.rowsOnPage = 0;
    // The list is already empty here, so a null unit or one without a robot makes
    // GetCursorWeaponSlot return -1 instead of a slot of the previous unit.
    if (unit == nullptr || unit->robot == nullptr) return;

    int32_t listedStart = -1;
    if (mode == kWeaponListView || mode == kWeaponListUpgrade) {
        std::array<uint8_t, kWeaponSlotCount> shown{};
        ListDisplayableWeapons(unit, p.squad, shown);
        for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
            if (shown[static_cast<size_t>(slot)] != 0) p.order[static_cast<size_t>(p.count++)] = static_cast<int8_t>(slot);
        }
    } else if (mode >= kWeaponListSelect && mode <= kWeaponListCounter) {
        listedStart = FillSelectionStates(p, ruleArgument, target);
        for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
            // A state of 0 is listed too, so an unusable weapon can be shown with its reasons;
            // only negative states keep a slot out.
            if (p.usable[static_cast<size_t>(slot)] >= 0) p.order[static_cast<size_t>(p.count++)] = static_cast<int8_t>(slot);
        }
    }

    // Only the filled part is sorted; the -1 entries have to stay behind it.
    std::sort(p.order.begin(), p.order.begin() + p.count, CompareWeaponsByPower);

    // Up to 7 weapons share one page, a longer list has 6 rows a page. The subtraction keeps a
    // full last page from adding an empty one: 8 weapons give lastPage 1, 12 give 2 - 1 = 1, and
    // an empty list gives -1, raised to 0.
    p.rowsPerPage = p.count <= 7 ? 7 : 6;
    const int32_t pages = p.count / p.rowsPerPage - (p.count % p.rowsPerPage == 0 ? 1 : 0);
    p.lastPage = static_cast<int16_t>(std::max(pages, 0));

    int32_t find = initialSlot;
    if (find == -1) {
        if (mode == kWeaponListSupportOther || mode == kWeaponListSupportOwn || mode == kWeaponListCounter) {
            find = listedStart;
        }
    }
    if (find >= 0) {
        // A slot that is not listed leaves the cursor on the first row. With 6 rows a page, index
        // 8 becomes page 1, row 2.
        for (int32_t i = 0; i < p.count; ++i) {
            if (p.order[static_cast<size_t>(i)] != find) continue;
            p.cursorRow = static_cast<int16_t>(i % p.rowsPerPage);
            p.page = static_cast<int16_t>(i / p.rowsPerPage);
            break;
        }
    }
    MarkRequirementsAndEffects(p);
    p.rowsOnPage = RowsOnPage();
}

int16_t WeaponListPanel::RowsOnPage() {
    const WeaponListPanel& p = g_panel;
    if (p.page != p.lastPage) return static_cast<int16_t>(p.rowsPerPage);
    if (p.count <= p.rowsPerPage) return p.count;
    // A remainder of 0 is a full page: 12 weapons at 6 a page leave 6 rows on the last one, 8
    // leave 2.
    const int32_t rest = p.count % p.rowsPerPage;
    return static_cast<int16_t>(rest == 0 ? p.rowsPerPage : rest);
}

int32_t WeaponListPanel::GetCursorWeaponSlot() {
    const WeaponListPanel& p = g_panel;
    const int32_t index = p.page * p.rowsPerPage + p.cursorRow;
    if (index < 0 || index >= kWeaponSlotCount) return -1;
    return p.order[static_cast<size_t>(index)];
}

void WeaponListPanel::LoadWeaponValues(int32_t slot) {
    WeaponListPanel& p = g_panel;
    // Cleared before the checks, so a load that stops early leaves zeros and not the previous
    // weapon's values.
    p.values = WeaponListValues{};
    Coordinator* unit = p.unit;
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (unit == nullptr || unit->robot == nullptr || table == nullptr) return;
    const WeaponRecord* weapon = WeaponInSlot(unit, slot);
    const uint16_t* gauge = slot >= 0 && slot < kWeaponSlotCount ? table->gauges[static_cast<size_t>(slot)] : nullptr;

    // Ammunition, costs and required Will are worked out for the related unit when there is one;
    // current EN and Will still come from the panel's unit.
    Coordinator* valuesUnit = vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, GetMainUnitList());
    if (valuesUnit == nullptr) valuesUnit = unit;

    WeaponListValues& v = p.values;
    v.maxAmmo = GetWeaponAmmo(valuesUnit, weapon, false);
    v.ammo = gauge != nullptr ? GetRemainingShots(valuesUnit, weapon, *gauge) : 0;
    v.en = GetRobotCurrentEn(unit->robot);
    v.enCost = GetWeaponEnCost(valuesUnit, weapon, kWeaponSourceAll);
    v.requiredWill = GetWeaponRequiredWill(valuesUnit, weapon);
    v.will = GetPilotWillOrZero(unit->pilot);

    // The committed weapon's use is taken off what is left: 100 EN with a committed cost of 30
    // counts as 70.
    if (p.mode == kWeaponListSupportOwn) {
        v.ammo = ShotsLeftAfterCommitted(v.ammo, v.maxAmmo, slot, p.committedSlot);
        v.en -= p.committedEnCost;
    }
}

int32_t WeaponListPanel::GetMaxRange(Coordinator* unit, bool skipMapWeapons) {
    const WeaponListPanel& p = g_panel;
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return 0;
    int32_t best = 0;
    for (int32_t i = 0; i < p.count; ++i) {
        // The slots come from the last Open but the records from the unit passed in, so the two
        // have to be the same unit for the range to describe its list.
        const WeaponRecord* weapon = WeaponInSlot(unit, p.order[static_cast<size_t>(i)]);
        if (weapon == nullptr) continue;
        if (skipMapWeapons && IsMapWeapon(weapon)) continue;
        best = std::max(best, GetWeaponMaxRange(unit, weapon, kWeaponSourceAll));
    }
    return best;
}

void RegisterWeaponListPanel() {
    // The service and the panel define their result constants separately; this stops the build
    // when they drift apart.
    static_assert(kWeaponListResultChosen == kWeaponListChosen && kWeaponListResultCancelled == kWeaponListCancelled);
    WeaponListService service;
    service.open = &WeaponListPanel::Open;
    service.update = &WeaponListPanel::Update;
    service.cursorSlot = &WeaponListPanel::GetCursorWeaponSlot;
    // The support selection hands in the candidate's action record through the battle weapon view, which keeps it as
    // this list's battle weapon record and shows the candidate's weapons with the record's values.
    service.setEvaluation = &OpenBattleWeaponStatus;
    RegisterWeaponListService(service);
}

// The weapon page's rows: built from the shown unit's weapons, sorted by power, paged, and the detail of the row under
// the cursor; and the help record built over all rows.
#include "unitdev/status/weapon_page.h"

#include "data/coordinator.h"
#include "rules/providers/text_table.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/skill_tables.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

#include <algorithm>

namespace {

using vela::mt::Coordinator;

// Rows on a page, and the step between page starts, once the list needs more than one page. A list
// that fits in kStatusPageRows stays on a single page instead.
constexpr int32_t kWeaponRowsPerPage = 6;
// Effect kinds 1 to 9 come from the weapon itself. These two indices continue that numbering, for
// the help flags as well as the effect keys.
constexpr int32_t kWeaponBarrierIndex = 10;
constexpr int32_t kWeaponSizeGapIndex = 11;
constexpr int32_t kWeaponSkillKeySet = 33;      // the key set of a weapon's skill requirement
// + the weapon record's required skill level: the skill the note names.
constexpr int32_t kWeaponSkillRowBase = 90;
constexpr int32_t kWeaponSkillKeySets = 60;
constexpr const char* kWeaponBlank = "Com_Blank";

const char* WeaponSceneLine(const char* key) { return TextTable::GetLine(key, 0, {}); }

// Builds one row from the unit's current values, so it has to be made again when they change. An
// empty slot gives a row with only the slot and the two battle values set. A filled slot needs the
// unit's weapon table, which BuildWeaponRows checks first.
WeaponStatusRow MakeWeaponStatusRow(Coordinator* unit, int32_t slot, int32_t battleA, int32_t battleB) {
    WeaponStatusRow row;
    row.slot = slot;
    row.battleValueA = battleA;
    row.battleValueB = battleB;
    const WeaponRecord* weapon = WeaponInSlot(unit, slot);
    if (weapon == nullptr) return row;
    const bool combination = IsComboWeapon(weapon);
    row.power = static_cast<int16_t>(combination ? GetComboWeaponPower(unit, weapon, kWeaponSourceAll)
                                                 : GetWeaponPower(unit, weapon, kWeaponSourceAll));
    row.hit = static_cast<int16_t>(GetWeaponHit(unit, weapon, kWeaponSourceAll));
    row.critical = static_cast<int16_t>(GetWeaponCritical(unit, weapon, kWeaponSourceAll));
    row.minimumRange = static_cast<int16_t>(GetWeaponMinRange(unit, weapon, kWeaponSourceAll));
    row.maximumRange = static_cast<int16_t>(GetWeaponMaxRange(unit, weapon, kWeaponSourceAll));
    row.enCost = static_cast<int16_t>(GetWeaponEnCost(unit, weapon, kWeaponSourceAll));
    // A slot can have no gauge, and it then counts as 0 shots left.
    const uint16_t* gauge = unit->GetWeaponTable()->gauges[static_cast<std::size_t>(slot)];
    row.ammunition = static_cast<int16_t>(gauge != nullptr ? GetRemainingShots(unit, weapon, *gauge) : 0);
    row.maximumAmmunition = static_cast<int16_t>(GetWeaponAmmo(unit, weapon, false));
    row.effectKind = GetWeaponSpecialEffect(unit, weapon);
    row.needsSkill = weapon->requirementKind;
    row.requiredWill = static_cast<int16_t>(GetWeaponRequiredWill(unit, weapon));
    row.requiredPilot = GetWeaponRequiredPilot(Coordinator::GetRobotId(unit), weapon->slotNumber);
    row.barrierPenetration = IsWeaponBarrierPenetrating(unit, weapon, kWeaponSourceAll) ? 1 : 0;
    row.sizeGapIgnoring = IsWeaponSizeGapIgnoring(unit, weapon) ? 1 : 0;
    row.combination = combination ? 1 : 0;
    row.mapWeapon = IsMapWeapon(weapon) ? 1 : 0;
    return row;
}

// The slots the page lists with their battle values: the usable value and reason bits of every slot with a weapon in
// the battle view, else 1 and 0 for each displayable slot.
int32_t CollectWeaponStatusRows(StatusScreenState& s, std::array<WeaponStatusRow, kWeaponSlotCount>& rows) {
    int32_t count = 0;
    if ((s.flags & statusflag::kBattleView) != 0) {
        WeaponStates states;
        WeaponReasons reasons;
        // Filled with -1 beforehand so that a slot the listing does not write counts as empty. The
        // test below drops negative values only, so a weapon with value 0 still gets a row.
        states.fill(-1);
        reasons.fill(0);
        ListAttackWeapons(s.shown->owner, s.shown, 0, states, reasons);
        for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
            const auto i = static_cast<std::size_t>(slot);
            if (states[i] < 0) continue;
            // The count grows at most once per slot, so the rows are packed without gaps and
            // cannot run past the array.
            rows[static_cast<std::size_t>(count++)] =
                MakeWeaponStatusRow(s.shown, slot, states[i], static_cast<int32_t>(reasons[i]));
        }
        return count;
    }
    std::array<uint8_t, kWeaponSlotCount> shown{};
    ListDisplayableWeapons(s.shown, s.shown->owner, shown);
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (shown[static_cast<std::size_t>(slot)] == 0) continue;
        rows[static_cast<std::size_t>(count++)] = MakeWeaponStatusRow(s.shown, slot, 1, 0);
    }
    return count;
}

}  // namespace

// Rows and page pointers are reset together because the pointers aim into the row array. The page
// count becomes 0 here, which differs from the one page of an empty but built list.
void StatusScreenState::ClearWeaponPage() {
    weaponRows.fill(WeaponStatusRow{});
    weaponRowCount = 0;
    page = pageCount = row = rowsOnPage = 0;
    pageRows.fill(nullptr);
    combination.count = 0;
    effectTexts = {};
    noteText = nullptr;
    weaponTerrainRanks = {5, 5, 5, 5};
}

// Collects, sorts and pages the rows, in that order, with the preview bonus in place throughout.
// There must be no return between setting the bonus and restoring it, or the unit's data would
// keep the preview value.
void StatusScreenState::BuildWeaponRows() {
    ClearWeaponPage();
    if (shown == nullptr || shown->GetWeaponTable() == nullptr) return;
    // The custom-bonus preview shows the rows as the range bonus would make them.
    RobotData* data = (flags & statusflag::kRangeBonus) != 0 && shown->robot != nullptr ? shown->robot->data : nullptr;
    const uint8_t savedBonus = data != nullptr ? data->upgrades[3] : 0;
    // The value functions take the unit itself, so the preview is written into its data for a
    // moment. Only the low four bits change: 0x32 becomes 0x36.
    if (data != nullptr) data->upgrades[3] = static_cast<uint8_t>((savedBonus & 0xF0) | 6);

    WeaponListPanel::Open(shown, kWeaponListView, 0, nullptr, -1, 0);
    weaponRowCount = CollectWeaponStatusRows(*this, weaponRows);
    // Weakest first, with equal powers in slot order: powers 3000, 2500 and 3000 in slots 0, 1 and
    // 2 give slots 1, 0, 2. Sorting moves the rows, so it must come before FillWeaponPage takes
    // pointers to them.
    std::stable_sort(weaponRows.begin(), weaponRows.begin() + weaponRowCount,
                     [](const WeaponStatusRow& a, const WeaponStatusRow& b) {
                         return a.power != b.power ? a.power < b.power : a.slot < b.slot;
                     });
    // Rounds up to whole pages: 13 rows give (13 + 5) / 6 = 3 pages of 6, 6 and 1. An empty list
    // still counts as one page.
    pageCount = weaponRowCount <= kStatusPageRows ? 1 : (weaponRowCount + kWeaponRowsPerPage - 1) / kWeaponRowsPerPage;
    FillWeaponPage();

    // Puts back only the low four bits, after FillWeaponPage, because selecting the row also asks
    // for weapon values.
    if (data != nullptr) data->upgrades[3] = static_cast<uint8_t>((data->upgrades[3] & 0xF0) | (savedBonus & 0x0F));
}

// Must run after each change of page, since the row cursor and the panes work on these pointers.
// Without a robot the whole page is cleared.
void StatusScreenState::FillWeaponPage() {
    if (shown == nullptr || shown->robot == nullptr) {
        ClearWeaponPage();
        return;
    }
    pageRows.fill(nullptr);
    const int32_t perPage = pageCount == 1 ? kStatusPageRows : kWeaponRowsPerPage;
    rowsOnPage = 0;
    // Page 1 starts at row 6. The larger single-page limit never applies together with a later
    // page, so no row shows twice. A page outside the list simply stays empty.
    for (int32_t i = page * kWeaponRowsPerPage; i >= 0 && i < weaponRowCount && rowsOnPage < perPage; ++i) {
        pageRows[static_cast<std::size_t>(rowsOnPage++)] = &weaponRows[static_cast<std::size_t>(i)];
    }
    SelectWeaponRow();
}

void StatusScreenState::SelectWeaponRow() {
    if (shown == nullptr || shown->robot == nullptr) return;
    // The cursor may come from a longer page: row 5 on a page of two rows becomes 1. The inner
    // maximum keeps the upper bound from falling to -1 on an empty page, which std::clamp does not
    // allow.
    row = std::clamp(row, 0, std::max(rowsOnPage - 1, 0));
    const WeaponStatusRow* current = CurrentWeaponRow();
    if (rowsOnPage == 0 || current == nullptr) return;
    const WeaponRecord* weapon = WeaponInSlot(shown, current->slot);

    // Reset first, so that a weapon without partners does not keep the members of the row selected
    // before.
    combination.count = 0;
    if (current->combination != 0) {
        ComboWeaponMembers members{};
        GetComboWeaponMembers(shown, current->slot, members);
        combination.count = std::clamp(members.count, 0, static_cast<int32_t>(combination.robotIds.size()));
        for (int32_t i = 0; i < combination.count; ++i) {
            combination.robotIds[static_cast<std::size_t>(i)] = members.robotIds[i];
            combination.flags[static_cast<std::size_t>(i)] = members.isOwnRobot[i] ? 1 : 0;
        }
    }

    // Texts are packed from the front, and the remaining entries are overwritten so that none is
    // left from the previous row.
    std::size_t n = 0;
    if (current->effectKind >= 1 && current->effectKind <= 9) {
        effectTexts[n++] = WeaponSceneLine(GetWeaponEffectKey(current->effectKind));
    }
    if (current->barrierPenetration != 0) effectTexts[n++] = WeaponSceneLine(GetWeaponEffectKey(kWeaponBarrierIndex));
    if (current->sizeGapIgnoring != 0) effectTexts[n++] = WeaponSceneLine(GetWeaponEffectKey(kWeaponSizeGapIndex));
    for (; n < effectTexts.size(); ++n) effectTexts[n] = barTexts[0];

    // A required level of 3 looks up skill id 93.
    noteText = current->needsSkill != 0 && weapon != nullptr
                   ? GetSkillIdNameText(weapon->requiredSkillLevel + kWeaponSkillRowBase)
                   : WeaponSceneLine(kWeaponBlank);

    for (int32_t terrain = 0; terrain < 4; ++terrain) {
        weaponTerrainRanks[static_cast<std::size_t>(terrain)] =
            static_cast<uint8_t>(GetWeaponTerrainRank(shown, weapon, terrain, kWeaponSourceAll));
    }
}

WeaponStatusRow* StatusScreenState::CurrentWeaponRow() { return WeaponRowAt(row); }

// Gives null outside the page and for an entry past the last filled row, so callers must test the
// result. The pointer aims into weaponRows and its content changes with the next build.
WeaponStatusRow* StatusScreenState::WeaponRowAt(int32_t n) {
    if (n < 0 || n >= kStatusPageRows) return nullptr;
    return pageRows[static_cast<std::size_t>(n)];
}

// Needs the rows from BuildWeaponRows. The first pass marks each effect found on any page, the
// second lists the marked ones by index, so two weapons of kind 4 and one that penetrates barriers
// give just the entries 4 and 10.
void BuildWeaponHelp() {
    StatusScreenState& s = GetStatusScreenState();
    WeaponHelpRecord& help = s.weaponHelp;
    help = WeaponHelpRecord{};
    for (int32_t i = 0; i < s.weaponRowCount; ++i) {
        const WeaponStatusRow& row = s.weaponRows[static_cast<std::size_t>(i)];
        if (row.effectKind >= 1 && row.effectKind <= 9) help.flags[static_cast<std::size_t>(row.effectKind)] = 1;
        if (row.barrierPenetration != 0) help.flags[kWeaponBarrierIndex] = 1;
        if (row.sizeGapIgnoring != 0) help.flags[kWeaponSizeGapIndex] = 1;
        if (row.needsSkill != 0) help.skillKeySet = kWeaponSkillKeySet;
    }
    std::size_t n = 0;
    // Stops when the key list is full, so effects with the highest indices are the ones left out.
    for (int32_t index = 1; index <= kWeaponSizeGapIndex && n < help.helpKeys.size(); ++index) {
        if (help.flags[static_cast<std::size_t>(index)] == 0) continue;
        help.helpKeys[n] = GetEffectHelpKey(index);
        help.effectNames[n++] = WeaponSceneLine(GetWeaponEffectKey(index));
    }
    for (; n < help.helpKeys.size(); ++n) {
        help.helpKeys[n] = kWeaponBlank;
        help.effectNames[n] = WeaponSceneLine(kWeaponBlank);
    }
    UpdateWeaponHelpText();
}

// Works from the cursor's present cell, so it has to be called after the cursor moves or the
// record is rebuilt.
void UpdateWeaponHelpText() {
    const StatusScreenState& s = GetStatusScreenState();
    const int32_t row = s.helpCursor.Row();
    if (s.helpCursor.Column() == 1) {
        const bool listed = row >= 0 && row < static_cast<int32_t>(s.weaponHelp.helpKeys.size());
        SetStatusHelpSceneText(listed ? s.weaponHelp.helpKeys[static_cast<std::size_t>(row)] : kWeaponBlank);
        return;
    }
    // A key set of 60 or more falls back to set 0, which is also the value when no weapon needs a
    // skill.
    const int32_t set = s.weaponHelp.skillKeySet < kWeaponSkillKeySets ? s.weaponHelp.skillKeySet : 0;
    const TextKeyBlock* keys = GetSkillGroupKeys(set);
    SetStatusHelpSceneText(keys != nullptr ? keys->keys[0] : nullptr);
}

// The battle preparation's weapon page: the support selection hands in the action record of the current exchange;
// the weapon list reads it back, and the status screen shows the record's unit with the record's values in its
// weapon rows.
#include "data/coordinator.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/weapons/weapon_list_panel.h"

// The view the first call replaced is saved once and kept until the screen is reset; every call shows its own
// record's unit.
void OpenBattleWeaponStatus(const FollowUpRecord* record) {
    WeaponListPanel::SetBattleWeaponRecord(record);
    if (record == nullptr) return;
    StatusScreenState& s = GetStatusScreenState();
    if (s.savedView.held == 0) {
        s.savedView = {s.flags, s.callerList, s.chosen, s.page, s.pageCount, s.row, s.rowsOnPage, 1};
    }
    if (s.Begin(nullptr, record->unit, statusflag::kBattleViewFlags) != 0) return;
    int32_t position = -1;
    for (int32_t i = 0; i < s.weaponRowCount; ++i) {
        WeaponStatusRow& row = s.weaponRows[static_cast<std::size_t>(i)];
        if (row.slot < 0 || row.slot >= kWeaponSlotCount) continue;
        row.battleValueA = record->states[row.slot];
        row.battleValueB = static_cast<int32_t>(record->reasons[row.slot]);
        if (row.slot == record->chosenSlot) position = i;
    }
    if (position >= 0) s.row = position;
    if (s.pageCount < 2) {
        s.SelectWeaponRow();
    } else if (position > 5) {
        s.page = position / 6;
        s.row = position % 6;
        s.FillWeaponPage();
    }
}

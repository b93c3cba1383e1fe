// Stand-in: the weapon page is not built. Its rows are the shown unit's weapon slots in slot order (each with battle
// values 1 and 0), paged 7 to a single page or 6 to a page; the detail, the panes and the help show nothing. The
// page's input pages units, switches pages and closes the screen as the other pages do; its help closes on Cancel.
#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "intermission/topmenu/im_resources.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/status/status_pages.h"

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

void StatusScreenState::BuildWeaponRows() {
    ClearWeaponPage();
    const WeaponTable* table = shown != nullptr ? shown->GetWeaponTable() : nullptr;
    if (table == nullptr) return;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (table->weapons[static_cast<std::size_t>(slot)] == nullptr) continue;
        WeaponStatusRow& added = weaponRows[static_cast<std::size_t>(weaponRowCount++)];
        added.slot = slot;
        added.battleValueA = 1;
    }
    pageCount = weaponRowCount <= kStatusPageRows ? 1 : (weaponRowCount + 5) / 6;
    FillWeaponPage();
}

void StatusScreenState::FillWeaponPage() {
    if (shown == nullptr || shown->robot == nullptr) {
        ClearWeaponPage();
        return;
    }
    pageRows.fill(nullptr);
    const int32_t perPage = pageCount == 1 ? kStatusPageRows : 6;
    const int32_t first = page * perPage;
    rowsOnPage = 0;
    for (int32_t i = first; i < weaponRowCount && rowsOnPage < perPage; ++i) {
        pageRows[static_cast<std::size_t>(rowsOnPage++)] = &weaponRows[static_cast<std::size_t>(i)];
    }
    SelectWeaponRow();
}

void StatusScreenState::SelectWeaponRow() {}

WeaponStatusRow* StatusScreenState::CurrentWeaponRow() { return WeaponRowAt(row); }

WeaponStatusRow* StatusScreenState::WeaponRowAt(int32_t n) {
    if (n < 0 || n >= kStatusPageRows) return nullptr;
    return pageRows[static_cast<std::size_t>(n)];
}

int32_t WeaponStatusPageInput() {
    if (HandleStatusUnitPaging() == 1) return kStatusStayOpen;
    if (HandleStatusModeSwitch() == 1) return kStatusStayOpen;
    if (dialoginput::Triggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        return GetStatusScreenState().IndexOfCurrent();
    }
    if (dialoginput::Triggered(kActionSpecial1)) return kStatusSpecial1;
    return kStatusStayOpen;
}

void PrepareWeaponStatusHelp() { SetStatusHelpText(nullptr); }

int32_t WeaponStatusHelpInput() {
    HandleStatusHelpOkCancel("KHKW_STATUS_WEAPON");
    return kStatusStayOpen;
}

// The weapon page's input: paging through the rows (stepping past the first or last page moves to the neighbouring
// page of the screen), the row cursor, the detail panels, and the help overlay over the weapons' special effects.
#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "data/providers/im_resources.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/status/weapon_page.h"

#include <algorithm>

namespace {

using dialoginput::Repeated;
using dialoginput::Triggered;

constexpr const char* kWeaponKeyHelpPage = "KHKW_STATUS_WEAPON";
constexpr float kWeaponRowPitch = 0.102f;
constexpr float kWeaponRowTop = -0.52f;
constexpr int32_t kWeaponHelpRows[2] = {1, 6};
constexpr float kWeaponHelpLeft[2] = {-0.7f, 0.1f};
constexpr float kWeaponHelpPitch[2] = {0.09f, 0.115f};
constexpr float kWeaponHelpWidth = 0.6f;
constexpr float kWeaponHelpTop = -0.47f;

StatusScreenState& WeaponPageState() { return GetStatusScreenState(); }

// The row under the pointer; -1 for none.
int32_t WeaponRowUnderPointer(const StatusPointer& pointer, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        const float top = kWeaponRowPitch * static_cast<float>(i) + kWeaponRowTop;
        if (InOpenRange(pointer.y, top, top + kWeaponRowPitch)) return i;
    }
    return -1;
}

// The row cursor and the panels, while no page step was asked: 1 when something acted.
int32_t WeaponRowInput() {
    StatusScreenState& s = WeaponPageState();
    const bool up = Repeated(kActionUp);
    if (up || Repeated(kActionDown)) {
        PlaySe(kImSeMove);
        if (s.rowsOnPage > 0) s.row = (s.row + (up ? s.rowsOnPage - 1 : 1)) % s.rowsOnPage;
        s.SelectWeaponRow();
        return 1;
    }
    const StatusPointer pointer = ReadStatusPointer();
    if (pointer.moved) {
        const int32_t hit = WeaponRowUnderPointer(pointer, s.rowsOnPage);
        if (hit >= 0 && hit != s.row) {
            PlaySe(kImSeMove);
            s.row = hit;
            s.SelectWeaponRow();
            return 1;
        }
    }
    if (Triggered(kActionSpecial2)) {
        PlaySe(kImSeConfirm);
        SceneWindowSet& windows = GetStatusWindows();
        const bool second = windows.IsShown(statuswin::kWeaponB);
        windows.Hide(second ? statuswin::kWeaponB : statuswin::kWeaponA);
        windows.Show(second ? statuswin::kWeaponA : statuswin::kWeaponB);
    }
    return HandleStatusUnitPaging() == 1 ? 1 : 0;
}

// The page arrows under the rows: on the last page the left one goes back a page, on the first the right one on.
void WeaponArrowClick(const StatusPointer& pointer) {
    StatusScreenState& s = WeaponPageState();
    if (s.pageCount < 2 || !InOpenRange(pointer.y + 1.0f, 1.13f, 1.23f)) return;
    const float x = pointer.x + 1.0f;
    if (s.page == s.pageCount - 1 && InOpenRange(x, 0.92f, 1.0f)) {
        --s.page;
    } else if (s.page == 0 && InOpenRange(x, 1.01f, 1.08f)) {
        s.page = 1;
    }
}

// The help overlay's cell under the pointer; false for none.
bool WeaponHelpCellAt(const StatusPointer& pointer, int32_t& column, int32_t& row, int32_t& /*icon*/) {
    constexpr float kWidth[2] = {kWeaponHelpWidth, kWeaponHelpWidth};
    return StatusHelpGridCellAt({kWeaponHelpLeft, kWidth, kWeaponHelpRows, kWeaponHelpPitch, kWeaponHelpTop}, pointer,
                                column, row);
}

}  // namespace

int32_t HandleWeaponPageInput() {
    StatusScreenState& s = WeaponPageState();
    const MouseState& mouse = GetMouseState();
    const int32_t wheel = mouse.enabled != 0 ? mouse.wheel : 0;
    int32_t result = 0;
    if (Repeated(kActionLeft) || wheel > 0) {
        --s.page;
        if (s.page < 0) {
            s.page = std::max(s.pageCount - 1, 0);
            result = -2;
        } else {
            result = 1;
        }
    } else if (Repeated(kActionRight) || wheel < 0) {
        ++s.page;
        if (s.page >= s.pageCount) {
            s.page = 0;
            result = -1;
        } else {
            result = 1;
        }
    } else {
        const StatusPointer pointer = ReadStatusPointer();
        if (!pointer.click) return WeaponRowInput();
        // Every click answers -1, so that a click on a tab switches the page of the screen.
        WeaponArrowClick(pointer);
        result = -1;
    }
    if (result >= 0) {
        PlaySe(kImSeMove);
    } else if ((s.flags & statusflag::kLocked) != 0 && s.pageCount == 1) {
        PlaySe(kImSeRefuse);
    } else {
        HandleStatusModeSwitch();
    }
    s.FillWeaponPage();
    return result;
}

int32_t WeaponStatusPageInput() {
    if (HandleWeaponPageInput() != 0) return kStatusStayOpen;
    if (Triggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        return WeaponPageState().IndexOfCurrent();
    }
    if (Triggered(kActionSpecial1)) return kStatusSpecial1;
    if (Triggered(kActionHelp)) EnterStatusHelp(kStatusModeWeapon);
    return kStatusStayOpen;
}

void PrepareWeaponStatusHelp() { BuildWeaponHelp(); }

int32_t WeaponStatusHelpInput() {
    if (HandleStatusHelpOkCancel(kWeaponKeyHelpPage)) return kStatusStayOpen;
    pelk::scene::statusinfo::SIHelpCursor& cursor = WeaponPageState().helpCursor;
    int32_t column = cursor.Column(), row = cursor.Row();
    const bool left = Repeated(kActionLeft), right = Repeated(kActionRight);
    bool columnChanged = false;
    if (left || right) {
        PlaySe(kImSeMove);
        column = 1 - std::clamp(column, 0, 1);
        columnChanged = true;
        row = column == 0 ? 0 : std::clamp(row, 0, kWeaponHelpRows[1] - 1);
        cursor.SetCell(column, row);
    }
    const bool up = Repeated(kActionUp), down = Repeated(kActionDown);
    if (!up && !down && !columnChanged) {
        if (MoveStatusHelpToPointer(cursor, column, row, WeaponHelpCellAt)) UpdateWeaponHelpText();
        return kStatusStayOpen;
    }
    if (up || down) StepStatusHelpRow(cursor, column, row, down, kWeaponHelpRows[column]);
    UpdateWeaponHelpText();
    return kStatusStayOpen;
}

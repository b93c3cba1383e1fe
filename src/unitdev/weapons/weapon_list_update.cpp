// The weapon list as a chooser: one frame of input (help panel, caution, paging, rows, mouse) and the drawing of
// its layouts.
#include "base/design_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "draw2d/skin/draw_param.h"
#include "data/providers/im_resources.h"
#include "ui/key_help.h"
#include "unitdev/help/help_panel.h"

namespace {

constexpr const char* kSelectKeyHelp = "KHKW_PON_SELE";
constexpr const char* kViewKeyHelp = "KHKW_STATUS_WEAPON";
constexpr uint32_t kLeftButton = 1u;

// The page arrows, with x / 960 and y / 540 of the 1920 x 1080 reference space.
constexpr float kPrevArrowX0 = 0.92f, kPrevArrowX1 = 1.0f, kPrevArrowY0 = 1.12f, kPrevArrowY1 = 1.225f;
// Both arrow boxes include x = 1.0, and Navigate tests the previous arrow first, so a click
// exactly there, with y inside both boxes, steps back.
constexpr float kNextArrowX0 = 1.0f, kNextArrowX1 = 1.08f, kNextArrowY0 = 1.112f, kNextArrowY1 = 1.217f;

// The hit rows: v = y x 2 / 1080 - 1 from -0.55, 0.11 a row.
constexpr float kWeaponRowTop = -0.55f;
// On the 1080-high reference the first row starts at y = (-0.55 + 1) x 540 = 243, and each row is
// 0.11 x 540 = 59.4 high.
constexpr float kWeaponRowPitch = 0.11f;

InputManager& Input() { return GetInputManager(); }

void ResetViewer(WeaponListPanel& p) { p.viewer = WeaponViewerAnimation{}; }

// Rows on page recomputed, the cursor kept within them.
void ClampCursor(WeaponListPanel& p) {
    p.rowsOnPage = WeaponListPanel::RowsOnPage();
    if (p.cursorRow >= p.rowsOnPage) p.cursorRow = static_cast<int16_t>(p.rowsOnPage - 1);
}

// The viewer restarts even when paging is off and the page stays. With lastPage 2, a step of -1
// from page 0 gives 2 when wrapping and 0 when not.
void StepPage(WeaponListPanel& p, bool paging, int32_t step, bool wrap) {
    ResetViewer(p);
    if (!paging) return;
    int32_t page = p.page + step;
    if (page < 0) page = wrap ? p.lastPage : 0;
    if (page > p.lastPage) page = wrap ? 0 : p.lastPage;
    p.page = static_cast<int16_t>(page);
    // Runs after the new page is stored, since a page with fewer rows can leave the cursor below
    // its last one.
    ClampCursor(p);
}

// The choice rule of Ok and of a click on a row.
int32_t Choose(WeaponListPanel& p) {
    if (p.count <= 0) return kWeaponListRunning;
    // While the caution is up, Ok only dismisses it; choosing takes another press.
    if (p.cautionShown != 0) {
        PlaySe(kImSeCancel);
        p.cautionShown = 0;
        return kWeaponListRunning;
    }
    const int32_t slot = WeaponListPanel::GetCursorWeaponSlot();
    // Only the selection modes refuse an unusable weapon. The slot's sign is tested before the
    // cast, which would turn -1 into a huge index.
    if (IsWeaponListSelectionMode(p.mode) && slot >= 0 && p.usable[static_cast<size_t>(slot)] == 0) {
        PlaySe(kImSeRefuse);
        p.cautionShown = 1;
        return kWeaponListRunning;
    }
    return kWeaponListChosen;
}

bool MouseEnabled() { return GetMouseState().enabled != 0 && Input().mouseEnabled != 0; }

// Navigation while the caution is off, the help panel closed and a weapon is listed.
int32_t Navigate(WeaponListPanel& p, bool paging, bool inputSwitchedOn) {
    const MouseState& mouse = GetMouseState();
    const bool mouseOn = MouseEnabled();
    const int32_t wheel = mouseOn ? mouse.wheel : 0;
    const bool click = mouseOn && (mouse.buttonsClicked & kLeftButton) != 0;
    int32_t row = 0;
    // One action a frame: left or right and the wheel come before up and down, and a click counts
    // only when none of them fired.
    if (Input().IsRepeated(kActionLeft) || wheel > 0) {
        StepPage(p, paging, -1, true);
    } else if (Input().IsRepeated(kActionRight) || wheel < 0) {
        StepPage(p, paging, 1, true);
    } else if (Input().IsRepeated(kActionUp)) {
        ResetViewer(p);
        p.cursorRow = static_cast<int16_t>(p.cursorRow == 0 ? p.rowsOnPage - 1 : p.cursorRow - 1);
    } else if (Input().IsRepeated(kActionDown)) {
        ResetViewer(p);
        p.cursorRow = static_cast<int16_t>(p.cursorRow >= p.rowsOnPage - 1 ? 0 : p.cursorRow + 1);
    } else if (!click) {
        // Hover needs real movement, so a resting mouse does not pull the cursor back after a key
        // has moved it.
        if (mouse.moved != 0 && mouseOn && !inputSwitchedOn && WeaponListPanel::HitTestRow(row)) {
            p.cursorRow = static_cast<int16_t>(row);
        }
    } else if (WeaponListPanel::HitTestRow(row)) {
        // The cursor moves first because Choose takes its slot from the cursor.
        p.cursorRow = static_cast<int16_t>(row);
        return Choose(p);
    } else {
        const float x = DesignXToSkin(static_cast<float>(mouse.posX));
        const float y = DesignYToSkin(static_cast<float>(mouse.posY));
        if (x >= kPrevArrowX0 && x <= kPrevArrowX1 && y >= kPrevArrowY0 && y <= kPrevArrowY1) {
            // The arrows stop at the first and last page, whereas keys and wheel wrap.
            StepPage(p, paging, -1, false);
        } else if (x >= kNextArrowX0 && x <= kNextArrowX1 && y >= kNextArrowY0 && y <= kNextArrowY1) {
            StepPage(p, paging, 1, false);
        }
    }
    return kWeaponListRunning;
}

}  // namespace

bool WeaponListPanel::HitTestRow(int32_t& row) {
    const float v = static_cast<float>(GetMouseState().posY) * 2.0f / 1080.0f - 1.0f;
    const float bottom = static_cast<float>(Get().rowsOnPage) * kWeaponRowPitch + kWeaponRowTop;
    if (v < kWeaponRowTop || v >= bottom) return false;
    row = static_cast<int32_t>((v - kWeaponRowTop) / kWeaponRowPitch);
    return true;
}

// Handles at most one of help, Cancel, Ok and navigation, in that order, then draws from the state
// this left, so a change shows in the same frame. The result stays running unless Cancel leaves
// the list or Choose accepts a weapon.
int32_t WeaponListPanel::Update() {
    WeaponListPanel& p = Get();
    HelpPanelState& help = GetHelpPanelState();
    const bool paging = IsWeaponListSelectionMode(p.mode);
    DrawIntermissionBg();

    p.rowsOnPage = RowsOnPage();
    // Cleared before input is handled, so the drawing test below sees only a close made in this
    // frame.
    help.closedThisFrame = 0;

    bool switchedOn = false;
    // The key help has to read its keys even while input is disabled; the flag makes sure only
    // input enabled here is disabled again.
    if (help.state == kHelpPanelKeyHelp && Input().enabled == 0) {
        Input().SetEnabled(true);
        switchedOn = true;
    }

    int32_t result = kWeaponListRunning;
    const int16_t startRow = p.cursorRow;
    const int16_t startPage = p.page;
    if (Input().IsTriggered(kActionHelp)) {
        ToggleHelpPanel(kWeaponDataHelp);
    } else if (Input().IsTriggered(kActionCancel)) {
        // Cancel peels off one layer a press: help panel, then caution, then the list itself.
        if (help.state != kHelpPanelClosed) {
            HelpPanelCancel();
        } else if (p.cautionShown != 0) {
            PlaySe(kImSeCancel);
            p.cautionShown = 0;
        } else {
            result = kWeaponListCancelled;
        }
    } else if (Input().IsTriggered(kActionOk)) {
        if (help.state != kHelpPanelClosed) {
            HelpPanelOk(paging ? kSelectKeyHelp : kViewKeyHelp);
        } else {
            result = Choose(p);
        }
    } else if (p.cautionShown == 0 && help.state == kHelpPanelClosed && p.count > 0) {
        result = Navigate(p, paging, switchedOn);
        // Comparing with the start values keeps a move that ends where it began silent, such as Up
        // on a page with one row.
        if (p.cursorRow != startRow || p.page != startPage) {
            ResetPulseTimer(kWeaponListCursorPulse);
            PlaySe(kImSeMove);
        }
    }

    if (switchedOn) Input().SetEnabled(false);

    if (help.state == kHelpPanelClosed) {
        // The caution is read after input, so an Ok that has just raised it also blocks the detail
        // toggle in this frame.
        const bool toggle = p.cautionShown == 0 && Input().IsTriggered(kActionSpecial2);
        DrawWeaponListLayouts(p, toggle);
    } else if (help.state == kHelpPanelDataPage && help.closedThisFrame == 0 && !IsHelpMessageShown()) {
        DrawHelpDataPage();
    }
    return result;
}

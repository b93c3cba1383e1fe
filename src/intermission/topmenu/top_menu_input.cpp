// The top scene's menu (phase 18), its window callbacks and the two ways out of the intermission.
#include "base/design_screen.h"
#include "intermission/topmenu/top_scene.h"
#include "intermission/topmenu/opening_events.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/main_sequence_state.h"
#include "draw2d/glib.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/providers/im_flags.h"
#include "rules/providers/text_table.h"
#include "intermission/seams/combat_records.h"
#include "intermission/seams/im_game_state.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "data/providers/im_resources.h"
#include "rules/parts/parts_stock.h"
#include "data/providers/sys_text.h"

namespace {

constexpr int32_t kWindowUnder = 0;
constexpr int32_t kWindowMenu = 1;
constexpr int32_t kWindowSystem = 2;
constexpr int32_t kWindowFactory = 3;
constexpr int32_t kWindowCombatRecord = 6;
constexpr int32_t kItemFactory = 3;
constexpr int32_t kItemSystem = 11;
constexpr int32_t kItemLeave = 15;
constexpr float kPopDistance = 30.0f;
constexpr int kInputAnyBit = 47;
constexpr int kInputCombatRecordBit = 24;
constexpr uint32_t kLeftButton = 1u;
// The menu's hit boxes in normalised screen coordinates (-1..1): row i between i * 0.195 - 0.764 and the next,
// column j between j * 0.43 - 0.94 and the next.
constexpr float kRowStep = 0.195f;
constexpr float kRowOrigin = -0.764f;
constexpr float kColumnStep = 0.43f;
constexpr float kColumnOrigin = -0.94f;
// The sub-menus' hit boxes: x = pointer / 960, y = pointer / 540 - 1.
constexpr float kSubRowStep = 0.152f;
// The top is enough for y, as the entries follow at kSubRowStep: the system entries start at
// -0.16, -0.008 and 0.144, and the last ends at 0.296.
constexpr float kSystemLeft = 0.96f, kSystemRight = 1.31f, kSystemTop = -0.16f;
constexpr float kFactoryLeft = 0.09f, kFactoryRight = 0.44f, kFactoryTop = 0.24f;
constexpr int32_t kSubEntries = 3;
constexpr uint32_t kAcePictureFlags = 10;
constexpr int32_t kFlagsClearedOnLeave[] = {196, 205, 206, 209, 208, 207};

ImTopSceneState& S() { return ImTopScene::State(); }
InputManager& Input() { return GetInputManager(); }

// Items count down the columns, five to a column: column 0 row 3 is 3, the factory, and column 2
// row 1 is 11, the system menu. The sixth row of column 0 would give 5, the number of column 1 row
// 0, so it is mapped to 15.
int32_t ItemAt(int32_t x, int32_t y) { return x == 0 && y == 5 ? kItemLeave : y + 5 * x; }

bool MouseClicked() { return (GetMouseState().buttonsClicked & kLeftButton) != 0; }
bool MouseMoved() { return GetMouseState().moved != 0; }
// Relies on the direction actions being consecutive bits from kActionUp to kActionRight.
bool AnyDirectionHeld() {
    for (int bit = kActionUp; bit <= kActionRight; ++bit) {
        if (Input().IsHeld(bit)) return true;
    }
    return false;
}

// The menu cell under the pointer inside the cursor maxima; false when none.
bool MenuCellAt(int32_t& column, int32_t& row) {
    const MouseState& mouse = GetMouseState();
    const float nx = DesignXToSkinCentred(static_cast<float>(mouse.posX));
    const float ny = DesignYToSkinCentred(static_cast<float>(mouse.posY));
    for (int32_t i = 0; i <= 5; ++i) {
        // Both edges are excluded, so a pointer exactly on a border is in no cell.
        if (!(i * kRowStep + kRowOrigin < ny && ny < (i + 1) * kRowStep + kRowOrigin)) continue;
        for (int32_t j = 0; j <= 2; ++j) {
            if (!(j * kColumnStep + kColumnOrigin < nx && nx < (j + 1) * kColumnStep + kColumnOrigin)) continue;
            const pelk::CursorBase& c = S().cursor;
            // xMax is indexed by row and yMax by column. A cell beyond either limit ends the
            // search, since the pointer cannot be in a second cell, and the out parameters stay
            // untouched.
            if (c.xMax != nullptr && j > c.xMax[i]) return false;
            if (c.yMax != nullptr && i > c.yMax[j]) return false;
            column = j;
            row = i;
            return true;
        }
    }
    return false;
}

// Gives 0 to 2, or -1 outside the boxes. Unlike in the main menu, x is not centred here, in
// keeping with the limits above; y is.
int32_t SubEntryAt(float left, float right, float top) {
    const MouseState& mouse = GetMouseState();
    const float nx = DesignXToSkin(static_cast<float>(mouse.posX));
    const float ny = DesignYToSkinCentred(static_cast<float>(mouse.posY));
    if (!(left < nx && nx < right)) return -1;
    for (int32_t i = 0; i < kSubEntries; ++i) {
        if (top + i * kSubRowStep < ny && ny < top + (i + 1) * kSubRowStep) return i;
    }
    return -1;
}

// The system and factory sub-menus: cancel closes, up and down move with wrap, confirm (or a click) acts.
int32_t SubMenuInput(int32_t window, float left, float right, float top, void (*confirm)(int32_t entry)) {
    // One kind of input is handled a frame, in the order cancel, move, confirm, pointer.
    pelk::CursorBase& c = S().cursor;
    if (Input().IsTriggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        S().windows.StartPopOut(window, -kPopDistance);
        S().windows.SetCurrent(kWindowMenu);
        return 0;
    }
    if (Input().IsRepeated(kActionUp) || Input().IsRepeated(kActionDown)) {
        PlaySe(kImSeMove);
        // Adding 2 instead of subtracting 1 keeps the remainder from going negative: up from 0
        // gives 2 % 3 = 2, down from 2 gives 3 % 3 = 0. Up wins when both repeat.
        c.page = (c.page + (Input().IsRepeated(kActionUp) ? kSubEntries - 1 : 1)) % kSubEntries;
        return 0;
    }
    if (Input().IsTriggered(kActionOk)) {
        confirm(c.page);
        return 0;
    }
    const int32_t entry = SubEntryAt(left, right, top);
    if (entry >= 0 && GetMouseState().enabled != 0) {
        if (MouseClicked()) {
            c.page = entry;
            confirm(entry);
        } else if (MouseMoved() && entry != c.page) {
            c.page = entry;
            PlaySe(kImSeMove);
        }
    }
    return 0;
}

void ConfirmSystem(int32_t entry) {
    PlaySe(kImSeConfirm);
    // The menu goes into the history before the change, so that the new phase can return to it.
    ImTopScene::PushHistory(kImPhaseMenu);
    ImTopScene::ChangePhase(kImPhaseSystemFirst + entry, 0, false, false);
}

void OpenSubMenu(int32_t window) {
    S().windows.Open(window);
    S().windows.StartPopIn(window, -kPopDistance);
    S().cursor.state[1] = 2;
    // Both sub-menus share this page, so one would otherwise open on the entry last used in the
    // other.
    S().cursor.page = 0;
}

// The close callback of every row, the scene reset and the flags cleared: what both ways out share.
void LeaveIntermission() {
    // Close callbacks also run for phases that were not opened, so each must cope with that. They
    // run before ResetAll, while the scene state still stands.
    for (int32_t phase = 0; phase < kImTopPhaseCount; ++phase) {
        if (const ImTopPhaseRow* row = GetImTopPhaseRow(phase); row != nullptr && row->close != nullptr) row->close();
    }
    ImTopScene::ResetAll();
    ClearImVisitFlags();
}

void FinishLeave() {
    for (int32_t flag : kFlagsClearedOnLeave) ClearImFlag(flag);
    EffectBackdrop::Stop();
}

}  // namespace

// Turns the cursor cell into the item number that ConfirmItem acts on, and looks up its help.
// Without a text the help becomes empty, so the previous item's line does not stay.
void ImTopScene::SelectItemFromCursor() {
    const int32_t item = ItemAt(S().cursor.x, S().cursor.y);
    S().cursor.state[0] = item;
    const ImTopPhaseRow* row = GetImTopPhaseRow(item);
    const char* text = nullptr;
    if (row != nullptr && row->helpFromSystemText != 0) {
        text = GetSysText("PLAX_INTERMISSION_HELP_BONUS", 0);
    } else if (row != nullptr && row->helpKey != nullptr) {
        text = TextTable::GetLine(row->helpKey, 0, {});
    }
    S().help = text != nullptr ? text : "";
}

// Acts on cursor.state[0], not on the cell itself, so a caller that moves the cursor must call
// SelectItemFromCursor first.
void ImTopScene::ConfirmItem() {
    const int32_t item = S().cursor.state[0];
    if (item < 0 || item >= kImTopItemCount || S().itemDisabled[static_cast<std::size_t>(item)] != 0) {
        PlaySe(kImSeRefuse);
        return;
    }
    // The way out stays refused until the backdrop is ready.
    if (item == kItemLeave && !EffectBackdrop::IsReady()) {
        PlaySe(kImSeRefuse);
        return;
    }
    PlaySe(kImSeConfirm);
    if (item == kItemFactory) {
        OpenSubMenu(kWindowFactory);
        return;
    }
    if (item == kItemSystem) {
        OpenSubMenu(kWindowSystem);
        return;
    }
    if (item == kItemLeave) BgmStop(0);
    const ImTopPhaseRow* row = GetImTopPhaseRow(item);
    if (row != nullptr && row->frame != nullptr) {
        PushHistory(kImPhaseMenu);
        ChangePhase(item, 0, false, false);
    }
}

int32_t ImTopScene::MenuInput() {
    pelk::CursorBase& c = S().cursor;
    // Cancel does not leave: it puts the cursor on column 0 row 5, item 15, and the rest of the
    // input is still read in the same frame.
    if (Input().IsTriggered(kActionCancel)) {
        PlaySe(kImSeCancel);
        c.SetX(0, true);
        c.SetY(5, true);
    }
    if (Input().IsRepeated(kActionUp) || Input().IsRepeated(kActionDown) || Input().IsRepeated(kActionLeft) ||
        Input().IsRepeated(kActionRight)) {
        PlaySe(kImSeMove);
        // Separate tests let a vertical and a horizontal step combine into a diagonal one.
        if (Input().IsRepeated(kActionUp)) c.MoveY(-1, true);
        if (Input().IsRepeated(kActionDown)) c.MoveY(1, true);
        if (Input().IsRepeated(kActionLeft)) c.MoveX(-1, true);
        if (Input().IsRepeated(kActionRight)) c.MoveX(1, true);
    }
    // This comes after the moves and before the confirm test, so that ConfirmItem gets the item of
    // the cell just reached.
    if (Input().IsTriggered(kInputAnyBit)) SelectItemFromCursor();
    if (Input().IsTriggered(kActionOk)) {
        ConfirmItem();
        return 0;
    }
    if (Input().IsTriggered(kInputCombatRecordBit)) {
        PlaySe(kImSeConfirm);
        OpenCombatRecords();
        S().windows.HideAll();
        S().windows.SetCurrent(kWindowCombatRecord);
        return 0;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (GetMouseState().enabled != 0 && MenuCellAt(column, row)) {
        const bool changed = column != c.x || row != c.y;
        if (MouseClicked()) {
            if (changed) {
                c.x = column;
                c.y = row;
                SelectItemFromCursor();
            }
            ConfirmItem();
        } else if (MouseMoved() && !AnyDirectionHeld() && changed) {
            // Hovering moves the cursor only with no direction held, so that the pointer does not
            // fight the keys. x and y are set directly, as MenuCellAt has already applied the
            // maxima.
            c.x = column;
            c.y = row;
            SelectItemFromCursor();
            PlaySe(kImSeMove);
        }
    }
    return 0;
}

int32_t ImTopScene::SystemMenuInput() {
    return SubMenuInput(kWindowSystem, kSystemLeft, kSystemRight, kSystemTop, ConfirmSystem);
}

int32_t ImTopScene::FactoryMenuInput() {
    return SubMenuInput(kWindowFactory, kFactoryLeft, kFactoryRight, kFactoryTop, ConfirmFactory);
}

int32_t ImTopScene::MenuFrame() {
    if (S().entered == 0) return 0;
    DrawIntermissionBgAt(S().backgroundColour);
    if (S().windows.IsShown(kWindowMenu)) {
        // The pilot picture is drawn after this window and before the call to Draw, which fixes
        // what covers what.
        S().windows.DrawOne(kWindowUnder);
        const PilotObject* ace = S().ace.pilot;
        if (ace != nullptr && ace->definition != nullptr) {
            DrawPilotPicture(ace->definition->pilotId, 0, kAcePictureFlags, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    return S().windows.Draw();
}

// The callbacks and the scene reset run first, then the sequence is set; the leave flags and the
// backdrop come last.
void ImTopScene::LeaveForNextScenario() {
    LeaveIntermission();
    SetMainSequence(kSeqNextScenarioStart);
    FinishLeave();
}

int32_t ImTopScene::LeaveForBreak() {
    LeaveIntermission();
    SetAspectBarFlags(GetAspectBarFlags() | 1u);
    SetMainSequence(kSeqInterruptionStart);
    FinishLeave();
    return 0;
}

// Entries 0 and 1 go to the opening events before the shop (phase 22; entry 1 only with a part in stock), entry 2
// to the crystal customisation (phase 25). A phase without its callbacks is refused like a disabled entry, so that
// no history entry is left behind.
void ImTopScene::ConfirmFactory(int32_t entry) {
    const int32_t phase = entry == 2 ? kImPhaseCrystal : kImPhaseOpeningEvents;
    const ImTopPhaseRow* row = GetImTopPhaseRow(phase);
    if ((entry == 1 && !HasAnyPartForSale()) || row == nullptr || row->frame == nullptr) {
        PlaySe(kImSeRefuse);
        return;
    }
    // Must precede ChangePhase: phase 22 steps whatever state this leaves, and an idle one would
    // send it straight back. It can also mark pilots as met, so it stands after the refusals
    // above.
    if (phase == kImPhaseOpeningEvents) StartOpeningEvents(entry + 1);  // 1 buys, 2 sells
    PlaySe(kImSeConfirm);
    PushHistory(kImPhaseMenu);
    ChangePhase(phase, 0, false, false);
    BgmStop(0);
}

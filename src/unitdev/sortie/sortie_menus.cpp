/*
 * Keeps the static menus of the sortie preparation and turns a frame of input into the result
 * codes the sortie tasks act on. The command menu is updated twice a frame, once with drawing off
 * to read input and once with input off to draw; the sub-menu reads its input itself and uses the
 * update for drawing. A sub-menu item may start a screen, and a small step state then follows that
 * screen from frame to frame while the windows beneath stay hidden. A menu has to be opened before
 * it is stepped, because its object still holds what the previous use left.
 */
#include "unitdev/sortie/sortie_menus.h"

#include <iterator>

#include "app/input/input_manager.h"
#include "base/design_screen.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_list_ops.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"
#include "intermission/topmenu/top_scene.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/sortie/select_list.h"

namespace {

using namespace dialoginput;

constexpr const char* kSortieHeaderLayout = "KZFK_MapG_Shutugeki1";
constexpr const char* kSortieHelpKey = "BTKW_COMMANDHELP_BTLRDY";
constexpr const char* kTopSceneKey = "_now_";
constexpr int32_t kSortieStartAction = 12;
constexpr int32_t kSortieOkAction = 0;
constexpr int32_t kItemSelect = 1;
constexpr int32_t kItemPrepare = 2;
// Items run from 1 to this value inclusive; an update result outside that range counts as nothing
// chosen.
constexpr int32_t kSortieItemCount = 5;
// The sortie command menu's results are its items' values moved up by this (Select 4 .. Quick save 8).
constexpr int32_t kSortieResultOffset = 3;
constexpr float kMenuSlideOffset = 0.2f;
constexpr uint16_t kAllStateFlags = 0xFFFF;

void DrawHeaderHelp(SkinRecord cell, DrawParam* param) { DrawSortieMenuHelpPane(cell, param); }
void DrawHeaderOkHint(SkinRecord cell, DrawParam* param) { RunSortieMenuOkHint(cell, param); }
// The position in this table is the layout's pane index, so the null for pane 0 must stay to keep
// the callbacks at 1 and 2.
constexpr SkinCallback kSortieHeaderPanes[] = {nullptr, DrawHeaderHelp, DrawHeaderOkHint};

// The row's layout and geometry, the masks and the visible rows (a menu freshly reset).
void LayOutSortieMenu(KZT_CommandMenuMng& menu, int32_t row) {
    // The table and the row go in first, since the layout key looked up below is that of the
    // chosen row.
    menu.kinds = CommandMenuKindTable().data();
    menu.menuRow = row;
    menu.frameX = 0;
    menu.frameY = 0;
    menu.frameWidth = 64;
    menu.frameHeight = 64;
    menu.partIndex = 0;
    // The part index stays 0 when there is no system skin or the skin has no layout under the key.
    if (const KZT_Skin* skin = GetSystemSkin()) {
        int32_t index = 0;
        if (skin->FindByName(2, menu.Kind().layoutKey, &index) != nullptr) menu.partIndex = static_cast<uint16_t>(index);
    }
    KZT_CommandMenuMng::MeasureRows(&menu);
    KZT_CommandMenuMng::MeasureHitArea(&menu);
    BuildCommandMenuItems(&menu, nullptr);
    LayoutCommandMenu(&menu);
}

// Draws only: the window's update with input off.
void DrawMenuWindow(KZT_CommandMenuMng& menu) {
    menu.SetStateFlags(kTaskInputOff);
    menu.Update(0);
    menu.ClearStateFlags(kTaskInputOff);
}

// The row is stored unchecked, so the caller must pass one that is visible.
void MoveSubMenuCursor(KZT_CommandMenuMng& menu, int32_t row) {
    menu.cursor = row;
    PlayCue(kCueCursor);
    ResetPulseTimer(1);
}

KZT_UITask* SelectionList() { return &GetSortieWindowSet(); }

}  // namespace

KZT_SortieCommandMenu& GetSortieCommandMenu() {
    static KZT_SortieCommandMenu menu;
    return menu;
}

// Both sub-menus use this one object, so the prepare menu and the mothership menu cannot be open
// at the same time.
KZT_CommandMenuMng& GetSortiePrepareMenu() {
    static KZT_CommandMenuMng menu;
    return menu;
}

SortieSubMenuState& GetSortieSubMenuState() {
    static SortieSubMenuState state;
    return state;
}

// ---- sortie command menu ---------------------------------------------------------------------------------------

void OpenSortieCommandMenu(int32_t slotCount) {
    KZT_SortieCommandMenu& menu = GetSortieCommandMenu();
    OpenImTopSceneFor(kTopSceneKey);
    menu.TakeOpenLink(nullptr);
    menu.openingParameter = nullptr;
    menu.bottomGap = 0;
    KZT_SortieCommandMenu::Reset(&menu);
    // Set after the reset, so that these are the values the opened menu starts with.
    menu.openDelay = 0;
    menu.keepPulse = 1;
    LayOutSortieMenu(menu, kSortieMenuRow);
    menu.owner = nullptr;
    menu.parent = nullptr;
    menu.slotCount = slotCount;
    // Zero keeps the Start glyph off until the caller reports the filled slots, which it therefore
    // has to do after opening.
    menu.filledCount = 0;
    KZT_UITask_Wnd::StartSlide(menu, 1, kMenuSlideOffset, 0.0f, 0.0f, 0.0f, 0);
}

// Item values 1 to 5 come back as 4 to 8: Operation is item 3 and returns 6. Anything else from
// the update becomes -1, so the sign tells a choice from an idle frame.
int32_t StepSortieCommandMenu() {
    KZT_SortieCommandMenu& menu = GetSortieCommandMenu();
    if ((menu.stateFlags & kSortieWindowHidden) != 0) return -1;
    menu.SetStateFlags(kTaskDrawOff);
    const int32_t chosen = menu.Update(0);
    menu.ClearStateFlags(kTaskDrawOff);
    if (chosen < kItemSelect || chosen > kSortieItemCount) return -1;
    // The prepare menu opens over this one, and a keepPulse of 0 takes the Start glyph out of the
    // header meanwhile. Leaving the prepare menu sets it back to 1.
    if (chosen == kItemPrepare) menu.keepPulse = 0;
    return chosen + kSortieResultOffset;
}

void DrawSortieCommandMenu() {
    KZT_SortieCommandMenu& menu = GetSortieCommandMenu();
    if ((menu.stateFlags & kSortieWindowHidden) != 0) return;
    menu.SetStateFlags(kTaskInputOff);
    if (KZT_Skin* skin = GetSystemSkin()) {
        DrawParam param;
        InitDrawParam(param);
        // The header takes over the menu's slide offset so that both move together, and it is
        // drawn before the rows.
        KZT_UITask_Wnd::ApplySlide(menu, param.x, param.y, 0, 0);
        // The help pane casts this pointer back to KZT_SortieCommandMenu, so it must point to
        // exactly that type.
        param.userData = &menu;
        skin->DrawPartByName(kSortieHeaderLayout, &param, kSortieHeaderPanes);
    }
    menu.Update(0);
    menu.ClearStateFlags(kTaskInputOff);
}

void SetSortieFilledCount(int32_t filled) { GetSortieCommandMenu().filledCount = filled; }

// Counterpart of the top scene opened with the menu; the menu object is static and needs no
// release.
void ReleaseSortieCommandMenu() { ResetImTopScene(); }

// ---- sub-menus -------------------------------------------------------------------------------------------------

void OpenSortieSubMenu(int32_t row) {
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    // This also drops a hidden flag left by an earlier screen; with it set, the input step would
    // return at once.
    menu.ClearStateFlags(kAllStateFlags);
    menu.cursor = 0;
    menu.toggleValue = 0;
    menu.selectable = 0;
    menu.greyed = 0;
    menu.owner = nullptr;
    menu.parent = nullptr;
    LayOutSortieMenu(menu, row);
    KZT_UITask_Wnd::StartSlide(menu, 1, kMenuSlideOffset, 0.0f, 0.0f, 0.0f, 0);
    // Back to choosing, so that a screen state left by the previous use is not stepped again.
    GetSortieSubMenuState() = SortieSubMenuState{};
}

void OpenSortiePrepareMenu() { OpenSortieSubMenu(kPreparationMenuRow); }
void OpenMothershipCommandMenu() { OpenSortieSubMenu(kMotherShipMenuRow); }

// Cancel is tested before Ok and wins when both come in one frame. Without Ok, up and down come
// next and the pointer last. Each branch that moves the cursor returns, so the item read at the
// top still belongs to the cursor when it is executed.
int32_t HandleSortieSubMenuInput() {
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    if ((menu.stateFlags & kSortieWindowHidden) != 0) return -1;
    const int32_t item = KZT_CommandMenuMng::GetCursorItem(&menu);
    if (Triggered(kCancel)) {
        KZT_UITask_Wnd::StartSlide(menu, 1, kMenuSlideOffset, 0.0f, 0.0f, 0.0f, 0);
        PlayCue(kCueCancel);
        return -2;
    }
    if (!Triggered(kOk)) {
        if (menu.visibleRows > 0 && Repeated(kUp)) {
            // Adding visibleRows first keeps the result from going negative: with 7 rows, up from
            // row 0 gives (0 + 7 - 1) % 7 = 6, and down from row 6 gives 7 % 7 = 0. The check for
            // a positive count avoids a modulo by zero.
            MoveSubMenuCursor(menu, (menu.cursor + menu.visibleRows - 1) % menu.visibleRows);
            return -1;
        }
        if (menu.visibleRows > 0 && Repeated(kDown)) {
            MoveSubMenuCursor(menu, (menu.cursor + 1) % menu.visibleRows);
            return -1;
        }
        const Pointer pointer = ReadPointer();
        const SkinSpacePoint at = DesignToSkinCentred(pointer.x, pointer.y);
        const int32_t row = CommandMenuRowAt(menu, at.x, at.y);
        if (pointer.click) {
            // A click acts as Ok when it lands on the cursor's row; a click anywhere else is
            // dropped.
            if (row < 0 || row != menu.cursor) return -1;
        } else {
            // Movement is required, so a pointer resting on a row does not pull the cursor back
            // after the keys have moved it.
            if (pointer.moved && row >= 0 && row != menu.cursor) MoveSubMenuCursor(menu, row);
            return -1;
        }
    }
    if (menu.IsGreyed(item)) {
        PlayCue(kCueRefuse);
        return -1;
    }
    const int32_t value = KZT_CommandMenuMng::ExecuteCursorItem(&menu, nullptr);
    PlayCue(kCueDecide);
    // Item values start at 1, so value 4 returns 3. A value of 0 would come out as -1 and read as
    // an idle frame.
    return value - 1;
}

int32_t StepSortiePrepareMenu() {
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    KZT_SortieCommandMenu& sortie = GetSortieCommandMenu();
    SortieSubMenuState& state = GetSortieSubMenuState();
    if (!IsImTopEntered()) return -1;
    // The windows come back one step after the screen has ended, and the menu already reads input
    // in that same step.
    if (state.stepState == kSubMenuScreenEnded) {
        state.stepState = kSubMenuChoosing;
        menu.ClearStateFlags(kSortieWindowHidden);
        sortie.ClearStateFlags(kSortieWindowHidden);
    }
    if (state.stepState == kSubMenuChoosing) {
        const int32_t chosen = HandleSortieSubMenuInput();
        if (chosen == -2) {
            sortie.keepPulse = 1;
            state.drawn = 0;
            return -2;
        }
        if (chosen < 0 || chosen >= static_cast<int32_t>(std::size(kPrepareItemTopRows))) return -1;
        const int32_t row = kPrepareItemTopRows[chosen];
        // A row the top scene has no screen for is refused there: the prepare menu stays as it is.
        if (ChangePhaseFromSortie(row, 0) < 0) return -1;
        // The row doubles as the running state. The table's rows are all positive, so they cannot
        // be mistaken for choosing (-1) or ended (-2); chosen item 3, for example, gives row 6.
        state.stepState = static_cast<int16_t>(row);
        // Done once the top scene has accepted the row, so a refused row leaves the assignment on
        // the map. The matching end call follows when the screen reports 1.
        OnSortieSubSceneStart();
        SetMouseInputEnabled(false);
        menu.SetStateFlags(kSortieWindowHidden);
        sortie.SetStateFlags(kSortieWindowHidden);
        return -1;
    }
    if (state.stepState >= 0 && ImTopScene::FrameFromSortie() == 1) {
        OnSortieSubSceneEnd();
        state.stepState = kSubMenuScreenEnded;
    }
    return -1;
}

int32_t StepMothershipCommandMenu() {
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    SortieSubMenuState& state = GetSortieSubMenuState();
    KZT_UITask* list = SelectionList();
    if (state.stepState >= 0) {
        // A running state that names neither scene counts as finished, so it cannot keep the menu
        // hidden for good.
        bool done = true;
        if (state.stepState == kMothershipUpgradeRunning) done = StepUpgradeScene() == 1;
        if (state.stepState == kMothershipPartsRunning) done = StepPartsSceneForSortie(false) == 1;
        if (done) state.stepState = kSubMenuScreenEnded;
        return -1;
    }
    if (state.stepState == kSubMenuScreenEnded) {
        state.stepState = kSubMenuChoosing;
        menu.ClearStateFlags(kSortieWindowHidden);
        if (list != nullptr) list->ClearStateFlags(kSortieWindowHidden);
        // Unlike the prepare menu, this step ends here, and input is read again from the next one.
        return -1;
    }
    const int32_t chosen = HandleSortieSubMenuInput();
    if (chosen == -1) return -1;
    if (chosen == -2) {
        if (list != nullptr) list->ClearStateFlags(kTaskInputOff | kTaskDrawOff);
        state.drawn = 0;
        return -2;
    }
    if (chosen != 0 && chosen != 1) return -2;
    CoordinatorListMng units;
    if (const SortieContext* context = GetSortieFlowContext()) rask::mt::AppendTagUnits(context->candidates, units);
    // With no flow running or no candidate units the list is empty, and the scene is given null
    // for no list.
    CoordinatorListMng* shown = units.Count() > 0 ? &units : nullptr;
    vela::mt::Coordinator* unit = GetSortieListUnitAtCursor();
    if (chosen == 0) {
        state.stepState = kMothershipUpgradeRunning;
        OpenUpgradeSceneWithList(unit, shown);
        // The scene's first frame runs in the step that opens it. Its result is dropped, so even a
        // scene that ends at once is noticed in the next step.
        StepUpgradeScene();
    } else {
        state.stepState = kMothershipPartsRunning;
        OpenPartsSceneWithList(unit, shown);
        StepPartsSceneForSortie(true);
    }
    menu.SetStateFlags(kSortieWindowHidden);
    if (list != nullptr) list->SetStateFlags(kSortieWindowHidden);
    return -1;
}

void DrawSortieSubMenu() {
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    SortieSubMenuState& state = GetSortieSubMenuState();
    if ((menu.stateFlags & kSortieWindowHidden) != 0) {
        state.drawn = 0;
        return;
    }
    DrawMenuWindow(menu);
    state.drawn = 1;
}

// ---- header panes ----------------------------------------------------------------------------------------------

void DrawSortieMenuHelpPane(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, cell);
    if (part == nullptr || param == nullptr) return;
    skin->DrawTextSubPart(GetSysText(kSortieHelpKey, 0), part, 0, param, 0);
    const auto* menu = static_cast<const KZT_SortieCommandMenu*>(param->userData);
    if (menu == nullptr || menu->filledCount == 0 || menu->keepPulse == 0) return;
    SkinRecord glyph = skin->FindSubPart(part, skinfmt::kTablePartGroup, 0);
    if (glyph == nullptr) return;
    // The key item is put on the same param the glyph is drawn with, so it has to live until after
    // the draw.
    const ScopedKeyItem key(*param, ActionKeyItem(kSortieStartAction));
    skin->DrawSubPart(glyph, 0, param, nullptr);
}

void RunSortieMenuOkHint(SkinRecord cell, DrawParam* param) {
    // Saved here and restored at the end on both paths, so the pair stays balanced even when the
    // pane has no part or no param.
    SaveTextStyleExtras();
    KZT_Skin* skin = GetSystemSkin();
    if (SkinRecord part = ImagePartOf(skin, cell); part != nullptr && param != nullptr) {
        const ScopedKeyItem key(*param, ActionKeyItem(kSortieOkAction));
        skin->RunPartElement(part, 0, param);
    }
    RestoreTextStyleBackup();
}

/*
 * Runs the general dialogs from one table: each row ties an ID to a layout, its panes, an update
 * callback, an optional open hook and a button mode. Opening a dialog looks up the row, runs its
 * hook and builds an OK button window that the dialog owns. Each update then polls that button
 * first, lets the row's callback judge keys and clicks, and draws the panel with the button over
 * it. A nonzero result from the callback is passed on as the dialog's own result. Rows that record
 * an answer write it into the choice of the DialogTextBlock held as the dialog's content.
 */
#include "ui/dialogs/disp_dialog.h"

#include "base/design_screen.h"
#include "base/memory.h"
#include "save/screens/operation_end.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/tac_situation.h"
#include "ui/menus/skin_geometry.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "ui/providers/shape_change_dialogs.h"

#include <array>

namespace {

using namespace dialoginput;

// Open measures the button rectangles in the same layout that Draw paints, so the hit areas follow
// the picture.
constexpr const char* kOkButtonLayout = "KZFK_PC_OkButton";

// The general dialog table. IDs 6 and 7 differ only in their IDs, 8 and 9 only in their titles.
constexpr std::array<GeneralDialogKind, 26> kGeneralDialogRows = {{
    {2, "KZFK_DL_Hanyo_Get1", kBattleResultPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_BATTLERESULT", 1, 0.0f},
    {0, "KZFK_DL_Hanyo_Repo_OperationEnd", kOperationEndPaneTable, UpdateCloseOnDecide, OperationEndOpenHook, "BTKW_DIALOGTITLE_OPERATION", 1, 0.0f},
    {1, "KZFK_DL_Hanyo_Repo_TacticalSituation", kTacSituationPaneTable, UpdateTacSituationRow, nullptr, "BTKW_DIALOGTITLE_TACSITUATION", 0, 0.0f},
    {3, "KZFK_DL_Hanyo_Get2", kPartsTakenPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_TAKEDPARTS", 1, 0.0f},
    {4, "KZFK_DL_Hanyo_LvUp", kLevelUpPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_LEVELUP", 1, 0.05f},
    {5, "KZFK_DL_Hanyo_Caution", kReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_CAUTION", 1, 0.0f},
    {6, "KZFK_DL_Hanyo_Report", kReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {7, "KZFK_DL_Hanyo_Report", kReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {8, "KZFK_DL_Hanyo_Question", kQuestionPaneTable, UpdateQuestionRow, nullptr, "BTKW_DIALOGTITLE_QUESTION", 0, 0.0f},
    {9, "KZFK_DL_Hanyo_Question", kQuestionPaneTable, UpdateQuestionRow, nullptr, "BTKW_DIALOGTITLE_CONFIRM", 0, 0.0f},
    {13, "KZFK_DL_Select_Robot_Bb", ChangePreviewPaneTable, CombineDialogInput, nullptr, "BTKW_DIALOGTITLE_COMBINE", 3, 0.0f},
    {14, "KZFK_DL_Select_Robot_Bb", ChangePreviewPaneTable, SeparateDialogInput, nullptr, "BTKW_DIALOGTITLE_SINGLESEPARATE", 3, 0.0f},
    {19, "KZFK_DL_Hanyo_Report_Yellow", kReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {21, "KZFK_DL_Hanyo_ClearRepox1", kClearReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {22, "KZFK_DL_Hanyo_ClearRepox2", kClearReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {23, "KZFK_DL_Hanyo_ClearRepox3", kClearReportPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_REPORT", 1, 0.0f},
    {20, "KZFK_DL_Hanyo_GetDNP", kPointsGainedPaneTable, UpdateReportDialogRow, nullptr, "BTKW_DIALOGTITLE_GET_SP", 1, 0.0f},
    {16, "KZFK_DL_Hanyo_GetAce", kAceBonusPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_GET_ACEBONUS", 1, 0.0f},
    {17, "KZFK_DL_Hanyo_GetAce_G", kGreatAcePaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_GET_ACEBONUS", 1, 0.0f},
    {18, "KZFK_DL_Hanyo_GetSkillPG", kSkillProgramPaneTable, UpdateCloseOnDecide, nullptr, nullptr, 1, 0.0f},
    {10, "KZFK_DL_Hanyo_ClearBonus1", kClearBonusPartsPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_GET_PARTS", 1, 0.0f},
    {11, "KZFK_DL_Hanyo_ClearBonus2", kClearBonusRobotsPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_GET_ROBOT", 1, 0.0f},
    {12, "KZFK_DL_Hanyo_ClearBonus3", kClearBonusRewardPartsPaneTable, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_GET_REPPARTS", 1, 0.0f},
    {24, "KZFK_DL_Hanyo_Report", nullptr, UpdateCloseOnDecide, nullptr, "BTKW_DIALOGTITLE_UNDERCONSTRUCTION", 1, 0.0f},
    {25, "KZFK_PLAX_EDIT_TEXT", kTextEntryPaneTable, UpdateEditTextRow, nullptr, "BTKW_DIALOGTITLE_UNDERCONSTRUCTION", 0, 0.0f},
    {-1, nullptr, nullptr, nullptr, nullptr, "BTKW_DIALOGTITLE_NULL", 0, 0.0f},
}};

// Strictly inside a rectangle {left, top, right, bottom}.
bool Inside(const float (&rect)[4], float x, float y) {
    // Because the test is strict, a rectangle of four zeros contains no point: x > 0 and x < 0
    // cannot both hold. The OK button relies on this to switch off a slot it does not use.
    return x > rect[0] && x < rect[2] && y > rect[1] && y < rect[3];
}

// The button rectangle of image sub-part m, as {left, top, right, bottom}; false when the sub-part or its element is
// missing.
bool ButtonRect(const KZT_Skin& skin, SkinRecord layout, int m, float (&rect)[4]) {
    SkinRect found;
    // On failure rect keeps its earlier values, so the caller must look at the result before using
    // it.
    if (!ImageSubPartRect(skin, layout, m, found)) return false;
    rect[0] = found.left;
    rect[1] = found.top;
    rect[2] = found.right;
    rect[3] = found.bottom;
    return true;
}

// The text of element 0 of image sub-part m, in the skin's language column; null when missing.
const char* ButtonLabel(const KZT_Skin& skin, SkinRecord layout, int m) {
    SkinRecord sub = skin.FindSubPart(layout, skinfmt::kTablePartGroup, m);
    int32_t kind = 0;
    SkinRecord element = skin.GetElementTarget(skin.GetSubPartTarget(sub), 0, &kind);
    // Element 0 may exist and still be something other than text; it then counts as having no
    // label.
    if (element == nullptr || kind != skinfmt::kTableText) return nullptr;
    return skin.TextSlotString(element, skin.textColumn);
}

// The cast is unchecked. A row that uses the report, text-entry or question callback must
// therefore carry a DialogTextBlock or null as content, never another structure.
DialogTextBlock* TextBlockOf(KZT_UIT_DispDialog* dialog) { return static_cast<DialogTextBlock*>(dialog->content); }

}  // namespace

// The span includes the closing entry with ID -1 and a null layout name, so a reader has to expect
// that entry as well.
std::span<const GeneralDialogKind> GeneralDialogTable() { return kGeneralDialogRows; }

// ---- OK button -------------------------------------------------------------------------------------------------

int KZT_UIT_OkButton::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    firstClicked = secondClicked = 0;
    // The parameter is read here and not kept, so a caller may pass the address of a local
    // variable. Null means mode 0, a window without active buttons.
    mode = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : 0;
    // A slot number picks the image sub-part that gives the button's rectangle, 2 * slot + 1, and
    // -1 turns the button off. Mode 3 puts the first button on sub-part 3 and the second on
    // sub-part 1; mode 1 puts a lone first button on sub-part 5.
    switch (mode) {
    case 0: firstSlot = secondSlot = -1; break;
    case 1: firstSlot = 2; secondSlot = -1; break;
    case 2: firstSlot = -1; secondSlot = 2; break;
    case 3: firstSlot = 1; secondSlot = 0; break;
    default: break;
    }
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return 0;
    SkinRecord layout = skin->FindByName(2, kOkButtonLayout);
    if (layout == nullptr) return 0;
    if (firstSlot >= 0) {
        if (!ButtonRect(*skin, layout, 2 * firstSlot + 1, firstRect)) return 0;
        // The labels come from fixed sub-parts, 6 for the first button and 7 for the second,
        // whichever slot the button stands in.
        const char* label = ButtonLabel(*skin, layout, 6);
        if (label == nullptr) return 0;
        firstLabel = label;
    } else {
        // Zeroed edges keep the unused button from ever being hovered or clicked.
        for (float& edge : firstRect) edge = 0.0f;
        firstLabel = "";
    }
    if (secondSlot >= 0) {
        if (!ButtonRect(*skin, layout, 2 * secondSlot + 1, secondRect)) return 0;
        const char* label = ButtonLabel(*skin, layout, 7);
        if (label != nullptr) secondLabel = label;
    } else {
        for (float& edge : secondRect) edge = 0.0f;
    }
    return 0;
}

// The caller owns the returned window and releases it with DestroyOkButtonWindow. The result is
// null only when the factory makes no task; what Open returns is not looked at.
KZT_UIT_OkButton* CreateOkButtonWindow(int32_t mode, float offset) {
    auto* button = static_cast<KZT_UIT_OkButton*>(CreateUITask(kOkButtonTask));
    if (button == nullptr) return nullptr;
    // The factory enters every task in the allocation registry, whose release at a soft reset frees what it holds.
    // A button belongs to the window that made it, which deletes it (the general dialog windows live on past the
    // release and delete theirs at their next Open): it leaves the registry.
    UnregisterAllocation(button);
    button->Open(&mode, nullptr);
    button->verticalOffset = offset;
    return button;
}

// Takes the pointer by reference and clears it, so a second call on the same pointer does nothing.
void DestroyOkButtonWindow(KZT_UIT_OkButton*& button) {
    if (button == nullptr) return;
    button->Close(0);
    DeleteUITask(button);
    button = nullptr;
}

int KZT_UIT_OkButton::Update(int) {
    // Cleared ahead of the suspend test, so a suspended button shows no hover and reports no stale
    // first click.
    firstHovered = secondHovered = 0;
    firstClicked = 0;
    if (IsSuspended()) return 0;
    const Pointer pointer = ReadPointer();
    const SkinSpacePoint at = DesignToSkinCentred(pointer.x, pointer.y);
    // Draw shifts the whole layout by these offsets while the rectangles stay unshifted, so the
    // pointer is moved back instead. With a vertical offset of 0.05, a pointer at y 0.85 is tested
    // as 0.80.
    const float x = at.x - horizontalOffset;
    const float y = at.y - verticalOffset;
    if (Inside(firstRect, x, y)) {
        firstHovered = 1;
        if (pointer.click) {
            firstClicked = 1;
            PlayCue(kCueDecide);
        }
    } else if (Inside(secondRect, x, y)) {
        secondHovered = 1;
        if (pointer.click) {
            secondClicked = 1;
            PlayCue(kCueDecide);
        }
    }
    return 0;
}

// Static and tolerant of null, so a dialog can call it without checking whether it has a button.
void KZT_UIT_OkButton::Draw(KZT_UIT_OkButton* button) {
    if (button == nullptr || (button->stateFlags & kTaskDrawOff) != 0) return;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    param.x = button->horizontalOffset;
    param.y = button->verticalOffset;
    param.userData = button;
    skin->DrawPartByName(kOkButtonLayout, &param, kOkButtonPaneTable);
}

// ---- display dialog ----------------------------------------------------------------------------------------------

KZT_UIT_DispDialog::~KZT_UIT_DispDialog() { DestroyOkButton(); }

void KZT_UIT_DispDialog::DestroyOkButton() { DestroyOkButtonWindow(okButton); }

// Clears the content and resets both cues, so whatever a caller wants there must be set after
// opening; the row's open hook runs late enough to set them too.
void KZT_UIT_DispDialog::OpenRow(void* parameters, const KZT_TagCoordSet* source, bool withButton) {
    TakeOpenLink(source);
    row = nullptr;
    content = nullptr;
    confirmCue = kCueDecide;
    cancelCue = kCueCancel;
    if (parameters != nullptr) {
        const int32_t id = *static_cast<const int32_t*>(parameters);
        for (const GeneralDialogKind& candidate : kGeneralDialogRows) {
            // The search ends at the first row whose layout name does not yield 1, and rows behind
            // it are not reached.
            if (GetOptionKeyCode(candidate.layoutKey) != 1) break;
            // Rows are matched by ID, not position: ID 2 is the first entry. An ID without a row,
            // such as 15, leaves row null.
            if (candidate.id == id) row = &candidate;
        }
        if (row != nullptr && row->open != nullptr) row->open(this, id);
        if (withButton) {
            // A dialog opened again may still hold its previous button, which would leak if the
            // pointer were simply overwritten.
            DestroyOkButton();
            if (row != nullptr) okButton = CreateOkButtonWindow(row->buttonMode, row->buttonOffset);
        }
    }
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
}

int KZT_UIT_DispDialog::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenRow(parameters, source, true);
    return 0;
}

int KZT_UIT_DispDialog::Update(int) {
    if (IsSuspended()) return 0;
    // A dialog opened without a matching row asks to be closed at its first update that is not
    // suspended.
    if (row == nullptr) return kTaskCloseToFocus;
    // Must come before the row's callback, which reads the click flags set here; in the other
    // order a click would be noticed one update late.
    if (okButton != nullptr) okButton->Update(0);
    int result = 0;
    if (row->update != nullptr && (stateFlags & kTaskInputOff) == 0) result = row->update(this);
    if ((stateFlags & kTaskDrawOff) == 0) {
        DrawRow();
        KZT_UIT_OkButton::Draw(okButton);
    }
    return result;
}

void KZT_UIT_DispDialog::DrawRow() {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || row == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    // The slide moves the panel only; the button is placed by its own offsets.
    ApplySlide(*this, param.x, param.y, 0, 0);
    param.alpha = 256;
    param.brightness = 256;
    param.userData = content;
    skin->DrawPartByName(row->layoutKey, &param, row->panes);
}

// The destructor releases the button again, which is harmless because the pointer is null by then.
void KZT_UIT_DispDialog::Close(int) { DestroyOkButton(); }

// ---- input tests and row callbacks ---------------------------------------------------------------------------------

bool IsDialogConfirmed(KZT_UIT_DispDialog* dialog) {
    return Triggered(kOk) || (dialog->okButton != nullptr && dialog->okButton->firstClicked != 0);
}

bool IsDialogCancelled(KZT_UIT_DispDialog* dialog) {
    return Triggered(kCancel) || (dialog->okButton != nullptr && dialog->okButton->secondClicked != 0);
}

// For rows that only need acknowledging: confirm and cancel close alike with the same cue, and the
// content is left untouched, so it may be of any type.
int UpdateCloseOnDecide(KZT_UIT_DispDialog* dialog) {
    if (!IsDialogConfirmed(dialog) && !IsDialogCancelled(dialog)) return 0;
    if (dialog->parent != nullptr) KZT_UITask::NotifyParent(dialog, kTaskCloseToFocus);
    PlayCue(kCueDecide);
    return 1;
}

namespace {

// Report and text-entry rows: either answer closes, the content's choice records which.
int CloseWithAnswer(KZT_UIT_DispDialog* dialog, bool confirmed, bool cancelled) {
    // If both answers arrive in one update, cancel wins and choice becomes 1. The confirm cue
    // plays for either.
    if (!confirmed && !cancelled) return 0;
    if (dialog->parent != nullptr) KZT_UITask::NotifyParent(dialog, kTaskCloseToFocus);
    if (DialogTextBlock* block = TextBlockOf(dialog)) block->choice = cancelled ? 1 : 0;
    PlayCue(dialog->confirmCue);
    return 1;
}

}  // namespace

int UpdateReportDialogRow(KZT_UIT_DispDialog* dialog) {
    const bool confirmed = IsDialogConfirmed(dialog);
    return CloseWithAnswer(dialog, confirmed, IsDialogCancelled(dialog));
}

int UpdateEditTextRow(KZT_UIT_DispDialog* dialog) {
    // Only the keys answer here; the button's click flags are not consulted.
    const bool cancelled = Triggered(kCancel);
    const bool confirmed = Triggered(kOk);
    return CloseWithAnswer(dialog, confirmed, cancelled);
}

int UpdateQuestionRow(KZT_UIT_DispDialog* dialog) {
    DialogTextBlock* block = TextBlockOf(dialog);
    const bool confirmed = IsDialogConfirmed(dialog);
    const bool cancelled = IsDialogCancelled(dialog);
    // Confirming leaves choice as the cursor last set it, so OK with the cursor on no still yields
    // 1. Cancel forces 1 wherever the cursor stands. The parent is not notified here, unlike in
    // the other row callbacks.
    if (confirmed || cancelled) {
        if (cancelled) {
            if (block != nullptr) block->choice = 1;
            PlayCue(dialog->cancelCue);
        } else {
            PlayCue(dialog->confirmCue);
        }
        return 1;
    }
    // With two answers either direction simply flips between 0 and 1.
    if (Triggered(kLeft) || Triggered(kRight)) {
        if (block != nullptr) block->choice = block->choice == 0 ? 1 : 0;
        PlayCue(kCueCursor);
        return 0;
    }
    const Pointer pointer = ReadPointer();
    const auto [x, y] = DesignToSkin(pointer.x, pointer.y);
    // Question rows use button mode 0, so the pointer is tested here against fixed areas: yes at x
    // 0.82 to 0.98, no at 1.02 to 1.18. Hovering already moves the cursor and a click answers. A
    // pointer at (1.10, 1.30) sets choice to 1, while x 1.00 falls in the gap and changes nothing.
    if (y > 1.24f && y < 1.34f) {
        if (x > 0.82f && x < 0.98f) {
            if (block != nullptr) block->choice = 0;
            if (pointer.click) {
                PlayCue(dialog->confirmCue);
                return 1;
            }
        } else if (x > 1.02f && x < 1.18f) {
            if (block != nullptr) block->choice = 1;
            if (pointer.click) {
                PlayCue(dialog->cancelCue);
                return 1;
            }
        }
    }
    return 0;
}

/*
 * Defines the three-row tactics selection dialog and draws it together with a guide pane that
 * explains the row under the cursor. Registration enters one static definition, through which the
 * dialog gets its row count, input, decide and draw callbacks. While drawing, the row element
 * takes the line pitch from the layout and stores it in the dialog, and the guide element reads
 * the dialog's cursor to pick its text. Both elements reach the dialog through the draw
 * parameter's user data.
 */
#include "unitdev/records/tactics_dialog.h"

#include <array>

#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/window_layout.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/list_dialogs.h"
#include "data/providers/sys_text.h"
#include "ui/ui_task.h"
#include "unitdev/records/music_file_choice.h"

namespace {

constexpr const char* kTacticsLayout = "KZFK_DL_Select_Senjutu";
constexpr const char* kTacticsGuideLayout = "KZFK_MapG_Senjutu1";
// A starting value only: MeasureTacticsRow replaces it in the dialog once the layout's text entry
// is found.
constexpr int8_t kStoredRowPitch = 45;
constexpr uint32_t kTopFlagBit = 0x80000000u;

// Indexed by the cursor row, so the order must follow the rows of the dialog.
constexpr std::array<const char*, kTacticsDialogRows> kGuideKeys = {
    "BTKW_TC_COMMANDGUIDE_ATTACK", "BTKW_TC_COMMANDGUIDE_DEFENCE", "BTKW_TC_COMMANDGUIDE_KAMIKAZE"};

const SkinCallback kGuideElements[2] = {nullptr, DrawTacticsGuide};

KZT_UIT_MultiLineSelectDlg* DialogOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_MultiLineSelectDlg*>(param->userData) : nullptr;
}

// Reports the row count alone and leaves the item pointers untouched.
int32_t ThreeRows(KZT_UIT_MultiLineSelectDlg*, void**, void*) { return kTacticsDialogRows; }

// Element 1 is the selection dialogs' common cursor row (the robot choice's table shares it).
const std::array<SkinCallback, 3>& RowElements() {
    static const std::array<SkinCallback, 3> elements = {nullptr, kRobotChoicePaneTable[1], MeasureTacticsRow};
    return elements;
}

const ListDialogDefinition& Definition32() {
    static const ListDialogDefinition definition = [] {
        ListDialogDefinition d;
        d.id = kTacticsDialogId;
        d.layoutKey = kTacticsLayout;
        d.panes = RowElements();
        d.input = VariantListInput;  // cue 18 before the decide callback
        d.decide = StartMusicFileChoice;
        d.cancel = nullptr;
        d.itemCount = kTacticsDialogRows;
        d.rowPitch = kStoredRowPitch;
        d.fill = ThreeRows;
        d.draw = DrawTacticsSelectWindow;
        d.itemArea[0] = -0.19f;
        d.itemArea[1] = -0.48f;
        d.itemArea[2] = 0.52f;
        d.itemArea[3] = 0.135f;
        return d;
    }();
    return definition;
}

}  // namespace

constexpr int kGuideSlideSlot = 1;

void RegisterTacticsDialog() { AddListDialogDefinition(&Definition32()); }

// Draws no text of its own; it passes a null string and is there for the pitch.
void MeasureTacticsRow(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    if (part == nullptr || param == nullptr) return;
    if (SkinRecord text = skin->FindSubPart(part, skinfmt::kTableText, 0)) {
        // Must come before the user data is cleared below, as DialogOf returns null from then on.
        if (KZT_UIT_MultiLineSelectDlg* dialog = DialogOf(param)) dialog->rowPitch = GetLayoutLinePitch(text);
    }
    skin->DrawTextSubPart(nullptr, part, 0, param, 0);
    // These changes are made to the caller's parameter, not to a copy, so whatever is drawn with
    // it afterwards sees neither the flag nor the dialog.
    param->flags &= ~kTopFlagBit;
    param->userData = nullptr;
}

void DrawTacticsGuide(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    KZT_UIT_MultiLineSelectDlg* dialog = DialogOf(param);
    if (part == nullptr || dialog == nullptr) return;
    const int32_t row = dialog->Cursor();
    // Keeps the index inside the key table: a cursor of -1 or 3 draws no guide text.
    if (row < 0 || row >= kTacticsDialogRows) return;
    if (const char* text = GetSysTextLine(kGuideKeys[static_cast<std::size_t>(row)], 0)) {
        skin->DrawTextSubPart(text, part, 0, param, 0);
    }
}

// The dialog slides in by slot 0 while the guide pane stays where its layout puts it (slot 1 is never started); both
// are shaded while the dialog's input is off.
void DrawTacticsSelectWindow(KZT_UIT_MultiLineSelectDlg* dialog) {
    if (dialog == nullptr) return;
    const uint32_t shade = (dialog->stateFlags & kTaskInputOff) != 0 ? drawflag::kPulseLock : 0u;
    // Layout and panes come from the dialog's own copy of the definition; the guide is drawn
    // second and so lies on top where the two overlap.
    DrawWindowLayout(*dialog, dialog->definitionCopy.layoutKey, dialog->definitionCopy.panes, 0, shade);
    DrawWindowLayout(*dialog, kTacticsGuideLayout, kGuideElements, kGuideSlideSlot, shade);
}

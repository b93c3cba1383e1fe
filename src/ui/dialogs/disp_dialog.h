// The display dialog: one window class for most notices and yes/no questions. A dialog ID picks a row of the
// general dialog table, which names the skin layout, the pane table that fills the layout's sub-parts, the update
// callback that handles input, an open hook and the mode of the dialog's OK button window.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <span>

class KZT_UIT_DispDialog;

using DialogRowUpdate = int (*)(KZT_UIT_DispDialog* dialog);
using DialogRowOpen = void (*)(KZT_UIT_DispDialog* dialog, int32_t id);

struct GeneralDialogKind {
    int32_t id = -1;
    const char* layoutKey = nullptr;  // the table ends at a row without key
    SkinCallbacks panes = nullptr;
    DialogRowUpdate update = nullptr;
    DialogRowOpen open = nullptr;
    const char* titleKey = nullptr;  // for the layout; the dialog does not read it
    int32_t buttonMode = 0;          // 0 none, 1 one confirm button, 2 one cancel button, 3 both
    float buttonOffset = 0;          // vertical, normalised
};

// The 26 rows, the last with ID -1 and no key.
std::span<const GeneralDialogKind> GeneralDialogTable();
// The dialog IDs of the general dialog indexes 0..8.
inline constexpr int32_t kGeneralDialogIds[9] = {5, 6, 8, 9, 19, 20, 21, 18, 25};

// The OK button window of every display dialog: up to two buttons of the layout "KZFK_PC_OkButton", hovered and
// clicked with the mouse. Mode 0 none; 1 slot 2 as the first (confirm) button; 2 slot 2 as the second (cancel)
// button; 3 slot 1 first and slot 0 second.
class KZT_UIT_OkButton : public KZT_UITask_Wnd {
public:
    // `parameters` points at the 32-bit mode (null: mode 0).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}
    static void Draw(KZT_UIT_OkButton* button);

    float firstRect[4] = {};  // left, top, right, bottom
    float secondRect[4] = {};
    int32_t mode = 0;
    int8_t firstSlot = -1;
    int8_t secondSlot = -1;
    uint8_t firstClicked = 0;
    uint8_t secondClicked = 0;  // cleared only by Open
    uint8_t firstHovered = 0;
    uint8_t secondHovered = 0;
    float verticalOffset = 0;
    float horizontalOffset = 0;  // the same along x: added to the drawing position, subtracted from the pointer's
    const char* firstLabel = "";
    const char* secondLabel = "";
};

// An OK button window of the mode (see KZT_UIT_OkButton), made by the task factory without a manager and drawn
// `offset` (normalised screen height) lower; null when none could be made. It is not in the allocation registry:
// the window that holds it deletes it (DestroyOkButtonWindow), a soft reset's release does not.
KZT_UIT_OkButton* CreateOkButtonWindow(int32_t mode, float offset);
// Closes and deletes the button and nulls the pointer; nothing for null.
void DestroyOkButtonWindow(KZT_UIT_OkButton*& button);

class KZT_UIT_DispDialog : public KZT_UITask_Wnd {
public:
    KZT_UIT_DispDialog() = default;
    ~KZT_UIT_DispDialog() override;
    // `parameters` points at the 32-bit dialog ID; with duplicate IDs the last row wins. An ID no row carries
    // leaves the dialog without row (Update then returns 3) and without OK button.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    // Destroys the OK button.
    void Close(int unused) override;

    const GeneralDialogKind* row = nullptr;
    void* content = nullptr;  // what the panes draw; set by the opener after Open
    void* source = nullptr;   // the stage-clear record of the notices
    int32_t confirmCue = 18;
    int32_t cancelCue = 7;
    uint8_t flagBytes[2] = {};
    KZT_UIT_OkButton* okButton = nullptr;

protected:
    // Open's common steps for a row: the row, its open hook (the OK button when `withButton`) and the slide.
    void OpenRow(void* parameters, const KZT_TagCoordSet* link, bool withButton);
    void DestroyOkButton();
    // The row's layout with its pane table, the content as user pointer, slide slot 0 applied.
    void DrawRow();
};

// Input tests of the row callbacks: "Ok" / "Cancel" pressed this frame, or the OK button's first / second button
// clicked.
bool IsDialogConfirmed(KZT_UIT_DispDialog* dialog);
bool IsDialogCancelled(KZT_UIT_DispDialog* dialog);

// Row update callbacks.
int UpdateCloseOnDecide(KZT_UIT_DispDialog* dialog);
int UpdateReportDialogRow(KZT_UIT_DispDialog* dialog);
int UpdateQuestionRow(KZT_UIT_DispDialog* dialog);
int UpdateEditTextRow(KZT_UIT_DispDialog* dialog);

inline constexpr int kDispDialogTask = 5;
inline constexpr int kOkButtonTask = 57;

/*
 * Counts frame ends down and sets or clears the "Ok" trigger bit in the input manager.
 */
#include "support/save_box_answer.h"

#include "app/input/input_manager.h"
#include "save/screens/save_message_box.h"
#include "ui/dialogs/general_dialog.h"

namespace testsupport {

namespace {
int g_framesLeft = 0;
constexpr uint64_t kOkBit = 1;
}  // namespace

void ArmSaveBoxConfirm(int frames) { g_framesLeft = frames; }

void SaveBoxFrameEnd() {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    // The count drops even while the box is closed: armed with 2, the third frame end is the first
    // that can press.
    if (g_framesLeft-- <= 0 && GetSaveMessageBox().open != 0) {
        input.triggered |= kOkBit;
    } else {
        input.triggered &= ~kOkBit;
    }
}

void ResetSaveBox() {
    ResetSaveMessageBox();
    ResetGeneralDialogs();
    GetInputManager().triggered &= ~kOkBit;
    g_framesLeft = 0;
}

}  // namespace testsupport

/*
 * Passes the dialogs' questions about keys and mouse on to the input manager and the mouse state,
 * and their cues to the system sound player.
 */
#include "ui/dialogs/dialog_input.h"

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"

namespace dialoginput {

bool Triggered(int bit) { return GetInputManager().IsTriggered(bit); }

bool Repeated(int bit) { return GetInputManager().IsRepeated(bit); }

Pointer ReadPointer() {
    const MouseState& mouse = GetMouseState();
    Pointer pointer;
    pointer.x = static_cast<float>(mouse.posX);
    pointer.y = static_cast<float>(mouse.posY);
    // Gates only click and movement; the position is filled in either way.
    const bool enabled = mouse.enabled != 0 && GetInputManager().enabled != 0;
    pointer.click = enabled && (mouse.buttonsPressed & 1u) != 0;
    pointer.moved = enabled && mouse.moved != 0;
    return pointer;
}

void PlayCue(int32_t cue) {
    if (cue >= 0) PlaySystemSe(cue);
}

}  // namespace dialoginput

/*
 * Answers yes-or-no questions about this frame's input by asking the input manager about named
 * actions and, for a few of them, the mouse state. Nothing is stored here, so an answer depends on
 * the frame in which it is asked. The Alt forms forward to their first forms, so a change to a
 * first form reaches them too.
 */
#include "encyclopedia/pages/input_queries.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/roster/roster_services.h"

namespace {

constexpr int kLeftButton = 0;

bool Triggered(int action) { return GetInputManager().IsTriggered(action); }

}  // namespace

bool IsCancelTriggered() { return Triggered(kActionCancel); }
bool IsCancelTriggeredAlt1() { return IsCancelTriggered(); }
bool IsCancelTriggeredAlt2() { return IsCancelTriggered(); }
bool IsCancelTriggeredAlt3() { return IsCancelTriggered(); }

bool IsLeftClickTriggered() {
    const MouseState& mouse = GetMouseState();
    // The enabled test keeps clicks recorded while the mouse is off from counting. The mask has
    // one bit per button; button 0 gives 1u << 0 = 1.
    return mouse.enabled != 0 && (mouse.buttonsClicked & (1u << kLeftButton)) != 0;
}

bool IsOkTriggered() { return Triggered(kActionOk) || IsLeftClickTriggered(); }

bool IsFastForwardHeld() {
    return GetInputManager().IsHeld(kActionFastFwd) || GetMouseState().IsButtonLongHeld(kLeftButton);
}

bool IsSkipTriggered() { return Triggered(kActionSkip); }
bool IsSkipLongTriggered() { return Triggered(kActionSkipLong); }
bool IsSkipStreamHeld() { return GetInputManager().IsHeld(kActionSkipStream); }

bool IsInputAction21Triggered() { return !vela::mt::IsCurrentBonusScenario() && Triggered(kActionBacklog); }
bool IsInputAction21TriggeredAlt() { return IsInputAction21Triggered(); }

// If Right and Next trigger together, Right alone is asked. Reordering the tests would change
// which actions are marked consulted.
bool IsNextTriggered() { return Triggered(kActionRight) || Triggered(kActionDown) || Triggered(kActionNext); }
bool IsNextTriggeredAlt() { return IsNextTriggered(); }
bool IsPreviousTriggered() { return Triggered(kActionLeft) || Triggered(kActionUp) || Triggered(kActionPrevious); }
bool IsPreviousTriggeredAlt() { return IsPreviousTriggered(); }
bool IsPreviousOnlyTriggered() { return Triggered(kActionPrevious); }

bool IsUpRepeated() { return GetInputManager().IsRepeated(kActionUp); }
bool IsDownRepeated() { return GetInputManager().IsRepeated(kActionDown); }

bool IsAnyInputTriggered() {
    // A frame in which either speed action triggers answers false even if another input went down
    // too, so these tests must stay ahead of kActionAnyInput.
    if (Triggered(kActionSkipFaster) || Triggered(kActionSkipSlower)) return false;
    return Triggered(kActionAnyInput);
}

bool InputQueryOffA() { return false; }
bool InputQueryOffB() { return false; }
bool InputQueryOffC() { return false; }

// The system mouse cursor of the game window: client size, capture (the cursor confined to the window and reported
// as relative motion) and visibility. Without a video subsystem (headless tests) every call does nothing.
#pragma once
#include "platform/input/input_events.h"

#include <cstdint>

namespace plat::input {

// Client size of `window` (null: the main window). False, and both 0, when there is no window.
bool GetClientSize(WindowRef window, int32_t& width, int32_t& height);

// Starts capture: remembers the cursor's screen position in savedX/savedY, confines the cursor to the window and
// switches to relative motion (which hides the cursor while it lasts).
void BeginCapture(WindowRef window, int32_t& savedX, int32_t& savedY);

// Ends capture and puts the cursor back at the remembered screen position.
void EndCapture(WindowRef window, int32_t savedX, int32_t savedY);

// Shows or hides the system cursor over the game window.
void ShowSystemCursor(bool shown);

// Text input through the input method: on while a text field is open, so that the input method never takes the
// game's keys otherwise.
void SetTextInput(bool on);

// Throws away the input method's open composition.
void CancelComposition();

}  // namespace plat::input

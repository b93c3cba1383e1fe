// The main window's procedure: what the program does with the window layer's events (activation, focus, close,
// moves, display changes, Alt+Enter).
//
// Alt+Enter toggles between display types 0 and 2 once per press: the toggle disarms it, and it is armed again by
// any event read while Alt is up, by the release of Enter, and by a fresh (not repeated) press of Enter, whose
// release went unseen while Alt was up. Enter is kept from the game (input code 79 masked) from the toggle until
// its release.
#pragma once
#include "platform/window/events.h"

#include <cstdint>

void WindowProc(const plat::window::WindowEvent& event);
// WindowProc as the window layer's event handler.
void WindowProcHandler(const plat::window::WindowEvent& event, void* user);

// Before the frame's input update: an Enter release the window layer did not report (Alt was let go first) unmasks
// Enter and re-arms Alt+Enter.
void CheckAltEnterRelease();

uint8_t IsAltEnterArmed();
// Armed, Enter not masked. Tests.
void ResetWindowProc();

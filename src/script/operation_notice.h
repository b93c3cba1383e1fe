// The operation notice: the window (an OK-button task) that shows the operation display, kept by the save layer.
#pragma once
#include <cstdint>

// Opens the notice over the current operation display.
void OpenOperationEndNotice();
// Draws the open notice.
void DrawOperationEndNotice();
// 1 while the notice waits; 0 once the player confirmed it (or when none is open).
int32_t UpdateOperationEndNotice();

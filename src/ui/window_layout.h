// A window's layout drawn the common way: a fresh draw parameter moved by one of the window's slides (slot 0 unless
// given), the window itself (as its task) the callbacks' user data, and any draw flags added.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <cstdint>

// Nothing without a bound skin.
void DrawWindowLayout(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks, int slot = 0,
                      uint32_t flags = 0);

// A window's layout drawn the common way: a fresh draw parameter moved by the window's slide slot 0, the window
// itself (as its task) the callbacks' user data.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

// Nothing without a bound skin.
void DrawWindowLayout(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks);

// What the record windows' element callbacks share: a whole layout drawn with the window as context, moved by one of
// its slides.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <cstdint>

// Draws the layout of `key` with the window as the draw parameter's context, moved by slide `slot`, with the draw flags
// `flags` added; nothing without a bound skin.
void DrawWindowLayout(KZT_UITask_Wnd& window, const char* key, SkinCallbacks elements, int slot, uint32_t flags = 0);

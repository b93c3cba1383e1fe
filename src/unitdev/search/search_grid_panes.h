// The panes of the unit search's grid layouts (callback table: 1 the cursor, 2 the items and the current item's
// description, 3 the page numbers), which draw only on an image part with the grid window as the user data, and the
// pitch of the grid's item text.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

class KZT_UIT_SearchMain;

void DrawSearchGridCursor(SkinRecord cell, DrawParam* param);
void DrawSearchGridItems(SkinRecord cell, DrawParam* param);
void DrawSearchGridPages(SkinRecord cell, DrawParam* param);
extern const SkinCallback kSearchGridPanes[4];

// The normalised height (size x 2 / design height, size 40 when absent) of text sub-part 0 of the part that image
// sub-part 4 of the layout refers to.
float GetLayoutTextPitch(const char* layoutKey);

// Draws the grid layout of the window's category at its slide position.
void DrawSearchGrid(KZT_UIT_SearchMain& grid);

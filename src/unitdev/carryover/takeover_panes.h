// The panes of the carry-over scene's list and count-editor windows ("KZFK_D_Trader_C_Carry"): the tabs, the
// current part's description, the totals, the page's rows and the selection (the editor dims all but the part being
// counted and shows its reachable count), the list cursor at the stored row pitch, and the two fixed elements.
#pragma once
#include "draw2d/skin/skin.h"

void DrawTakeoverListPane(SkinRecord cell, DrawParam* param);
void DrawTakeoverEditPane(SkinRecord cell, DrawParam* param);
void DrawTakeoverCursorPane(SkinRecord cell, DrawParam* param);
void DrawTakeoverFixedPane(SkinRecord cell, DrawParam* param);

// Window 0's and window 1's tables.
extern const SkinCallback kTakeoverListPanes[4];
extern const SkinCallback kTakeoverEditPanes[4];

// The panes of the unit search's result layouts and of its map target selections. The result tables: 1 the
// details (page numbers, sort-row tabs, the spirits of the unit under the cursor), 2 the rows by result kind with
// the cursor bar, 3 the searched item's name. The map target tables: 1 the searched item's name, 2 the confirm text,
// 3 the two key elements.
#pragma once
#include "draw2d/skin/skin.h"

void DrawSearchResultDetails(SkinRecord cell, DrawParam* param);
void DrawSearchResultRows(SkinRecord cell, DrawParam* param);
void DrawSearchResultItemName(SkinRecord cell, DrawParam* param);
void DrawSearchTargetItemName(SkinRecord cell, DrawParam* param);
void DrawSearchTargetConfirm(SkinRecord cell, DrawParam* param);
void DrawSearchTargetKeys(SkinRecord cell, DrawParam* param);

extern const SkinCallback kSearchResultPanes[4];
extern const SkinCallback kSearchTargetPanes[4];

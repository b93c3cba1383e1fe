// Drawing helpers of the unit development's list windows that the common windows share.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/providers/list_rows.h"

// Draws the equipment line of a unit list window's execution panel into the sub-part.
void DrawEquipmentLine(SkinRecord subPart, DrawParam* param);

// Drawing helpers of the unit development's list windows that the common windows share.
#pragma once
#include "draw2d/skin/skin.h"

// Draws an image sub-part of a list cell moved down by index x step (normalised), then restores the DrawParam.
void DrawListImageShifted(SkinRecord subPart, DrawParam* param, int index, float step);
// Draws the equipment line of a unit list window's execution panel into the sub-part.
void DrawEquipmentLine(SkinRecord subPart, DrawParam* param);

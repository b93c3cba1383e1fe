// The robot-list callbacks that the list windows' robot lists draw with: one robot row of the robot list and of the
// transfer robot list, and the columns of the robot column pages. Each draws the sub-parts of its cell from the unit
// in the draw parameters' data pointer (flag 0x80000000); the list window walks the rows and moves the position.
#pragma once
#include "draw2d/skin/skin.h"

void DrawRobotListRow(SkinRecord cell, DrawParam* param);
void DrawTransferRobotListRow(SkinRecord cell, DrawParam* param);
// Column page 0..4 ("_1p" .. "_5p") of the robot lists, one row.
void DrawRobotPageRow(int page, SkinRecord cell, DrawParam* param);

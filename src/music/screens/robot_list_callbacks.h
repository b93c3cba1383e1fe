// The robot-list callbacks that the list windows' robot lists draw with: one robot row of the robot list and of the
// transfer robot list, and the columns of the robot column pages. Each draws the sub-parts of its cell from the unit
// in the draw parameters' data pointer (flag 0x80000000); the list window walks the rows and moves the position.
#pragma once
#include "draw2d/skin/skin.h"

#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// A robot row: the unit in element 1 and 0, the robot's name in text 0, its icon and relation states in images 0
// and 1, and its pilot variant (shifted by 3 on the robot list) in image 2.
void DrawRobotListRow(SkinRecord cell, DrawParam* param);
// The same without the shift, dimmed while the robot has no transfer candidate.
void DrawTransferRobotListRow(SkinRecord cell, DrawParam* param);
// Column page 0..4 ("_1p" .. "_5p") of the robot lists, one row: 0 the pilot, 1 HP and EN, 2 the combat values,
// 3 the strongest weapon, 4 the robot's flags. A unit without robot shows only the pilot page.
void DrawRobotPageRow(int page, SkinRecord cell, DrawParam* param);
// The transfer robot list's column page: per unit of the page its pilot's name and level, dimmed while the robot has
// no transfer candidate (the list window as data).
void DrawTransferListPilotPage(SkinRecord cell, DrawParam* param);
// Callback 1 of the transfer robot list: the page numbers, the sort-row images, and in image 1 the unit at the
// cursor (its picture at brightness 128 while it is linked to a reserved crew), its pilot's name and level.
void DrawTransferListDetail(SkinRecord cell, DrawParam* param);
// Callback 4 of the robot list: element 0 of the cell's part with the Special1 key glyph.
void DrawRobotListFrame(SkinRecord cell, DrawParam* param);
// The unit's strongest weapon that is not a combination weapon (the first of equal maxima) and its power; -1 and 0
// when it has none.
int32_t StrongestNonComboWeapon(const vela::mt::Coordinator* unit, int32_t& power);

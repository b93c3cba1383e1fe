// The command help of the sortie placement window (callback 1 of "KZFK_MapG_Shutugeki2"): while squads wait in the
// slots and none is held, the choice of a squad with its two key glyphs; otherwise the choice of a cell, dimmed.
#pragma once
#include "draw2d/skin/skin.h"

#include <cstdint>

// Image sub-parts 0 to 2 and text sub-part 0 of the sub-part's part, from the placement's slots and held squad.
void DrawSortieCommandHelp(SkinRecord subPart, DrawParam* param);
// The same for a given part and state: `filled` squads in the slots, `placing` while one is held.
void DrawSortieCommandHelpPart(SkinRecord part, DrawParam* param, int32_t filled, bool placing);
// Installs it in the placement window's layout (at start-up).
void RegisterSortieCommandHelp();

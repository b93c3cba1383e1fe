/*
 * Creates the battle objects first, then loads the map pieces.
 */
#include "battle/battle_rules.h"

#include "battle/calc/battle_calc.h"
#include "map/pieces/map_piece_data.h"

void InitBattleAndMapRules() {
    CreateBattleObjects();
    LoadMapPieces();
}

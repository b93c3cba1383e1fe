// Stand-in: no unit sprites, shadows or status icons are drawn.
#include "map/map_pieces.h"

void BuildUnitSpriteList() {}
void DrawUnitShadows(int) {}
void DrawUnitSprites() {}
void DrawSquadStatusIcons() {}

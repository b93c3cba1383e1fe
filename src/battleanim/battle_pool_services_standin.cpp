// Stand-in: the battle stage, the robots' move table, the sprite adjusters and the battle text pass do not exist
// yet, so there is nothing to initialise.
#include "battleanim/battle_pool_services.h"

void InitStage() {}
void ResetRobotMoveTable() {}
void FillSpriteAdjusters() {}
void ZeroBattleFadeValues() {}

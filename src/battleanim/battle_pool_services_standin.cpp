// Stand-in: the battle stage and the robots' move table do not exist yet, so there is nothing to initialise.
#include "battleanim/battle_pool_services.h"

void InitStage() {}
void ResetRobotMoveTable() {}

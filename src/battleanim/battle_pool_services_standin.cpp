// Stand-in: the battle stage does not exist yet, so there is nothing to initialise.
#include "battleanim/battle_pool_services.h"

void InitStage() {}

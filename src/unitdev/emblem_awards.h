// The emblem awards that follow the battle-result notices.
#pragma once

// One step of the awards; true when there is nothing (more) to do.
bool CheckEmblemAwards();

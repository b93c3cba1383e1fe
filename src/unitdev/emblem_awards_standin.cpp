// Stand-in: no emblems to award.
#include "unitdev/emblem_awards.h"

bool CheckEmblemAwards() { return true; }

// The event layer's award notices hand over to unit development's emblem awards.
#include "script/emblem_award_check.h"

#include "unitdev/progress/emblems.h"

bool RunEmblemAwardCheck() { return CheckEmblemAwards(); }

// Stand-in: the effect engine's squad/unit relation test is not built; no unit passes it.
#include "rules/effects/squad_unit_test.h"

bool SquadUnitTest(const vela::mt::Coordinator*, const rask::mt::TagDun*) { return false; }

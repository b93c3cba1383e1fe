/*
 * Passes the question straight to HasFlaggedEffectOnMap and keeps no state.
 */
#include "rules/effects/squad_unit_test.h"

#include "rules/squad_queries.h"

bool SquadUnitTest(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) { return HasFlaggedEffectOnMap(unit, tag); }

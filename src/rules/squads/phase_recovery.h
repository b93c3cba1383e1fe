// The HP and EN a squad's unit regains at the start of a phase of its side (terrain, carriers and effects):
// rask::mt::StartPhaseRecovery of the squad queries.
#pragma once

#include "rules/squad_queries.h"

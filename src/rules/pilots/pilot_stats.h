// The six pilot stats as the battle and the status screens see them: the stored stats plus the battle-time effect
// bonuses, halved by status ailment 5 (or an attack about to inflict it, or a flagged fixed pilot).
#pragma once
#include "data/unit_rules.h"

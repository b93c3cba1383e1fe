// The follow-up rule operations of roster changes, run by the roster wrapper's notifications after the registration
// manager carried a change out. Each marks the unit lists dirty first; the change record gives the levels, kills,
// career, flag word and part kinds.
#pragma once
#include "data/unit_rules.h"

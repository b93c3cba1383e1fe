// Resets of pilot runtime data from the definitions.
#pragma once
#include <cstdint>

#include "data/unit_rules.h"

struct PilotObject;


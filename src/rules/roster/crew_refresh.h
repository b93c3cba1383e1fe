// The crew of a unit back to a clean state after it leaves play.
#pragma once
#include "data/unit_rules.h"

namespace vela::mt {
class Coordinator;
}


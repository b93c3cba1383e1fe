// The AI objects that the turn driver creates and deletes with its own: the map-weapon result holder, thinker and
// judge, the move-range probe, the move map and the influence map, and (from their own headers) the path search,
// the search area and the path plan. Each is a singleton created on first use.
#pragma once
#include "ai/cells/influence_map.h"
#include "ai/think/map_weapon_thinking.h"
#include "ai/cells/move_map.h"
#include "ai/think/move_range_probe.h"
#include "ai/paths/path_finding.h"
#include "ai/paths/path_plan.h"
#include "ai/paths/search_area.h"

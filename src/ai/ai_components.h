// The AI objects that the turn driver creates and deletes with its own: the map-weapon result holder, thinker and
// judge, the move-range probe, the move map and the influence map, and (from their own headers) the path search,
// the search area and the path plan. Each is a singleton created on first use.
#pragma once
#include "ai/influence_map.h"
#include "ai/map_weapon_thinking.h"
#include "ai/move_map.h"
#include "ai/move_range_probe.h"
#include "ai/path_finding.h"
#include "ai/path_plan.h"
#include "ai/search_area.h"

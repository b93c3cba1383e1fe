// The AI objects that the turn driver creates and deletes with its own: the map-weapon result holder, thinker and
// judge, the move-range probe, the move map and the influence map, and the path search's objects (which hold
// nothing yet: the path search, its preparation and the path plan). Each is a singleton created on first use.
#pragma once
#include "ai/influence_map.h"
#include "ai/map_weapon_thinking.h"
#include "ai/move_map.h"
#include "ai/move_range_probe.h"

class CPathFinding {
public:
    virtual ~CPathFinding() = default;
};

class CMtAi_ReadyToPathFinding {
public:
    virtual ~CMtAi_ReadyToPathFinding() = default;
};

class CPathPlan {
public:
    virtual ~CPathPlan() = default;
};

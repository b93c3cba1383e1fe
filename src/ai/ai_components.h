// The AI objects that the turn driver creates and deletes with its own: the map-weapon result holder and thinker,
// the move-range probe and the map judge, and (from their own headers) the path search, the search area and the path
// plan. Each is a singleton created on first use.
#pragma once
#include "ai/influence_map.h"
#include "ai/move_map.h"
#include "ai/path_finding.h"
#include "ai/path_plan.h"
#include "ai/search_area.h"

namespace ns_Mt {

class CMapAttackResultHolder {
public:
    virtual ~CMapAttackResultHolder() = default;
};

class CMapAttackThinker {
public:
    virtual ~CMapAttackThinker() = default;
    void Reset();
};

}  // namespace ns_Mt

class AiMoveRangeProbe {
public:
    virtual ~AiMoveRangeProbe() = default;
};

class CMapJudge {
public:
    virtual ~CMapJudge() = default;
};

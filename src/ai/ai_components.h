// The AI objects that the turn driver creates and deletes with its own but does not build itself: the map-weapon
// result holder and thinker, the move-range probe, the path search, the search
// area, the map judge and the path plan. Each is a singleton created on first use.
#pragma once
#include "ai/influence_map.h"
#include "ai/move_map.h"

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

class CPathFinding {
public:
    virtual ~CPathFinding() = default;
};

class CMtAi_ReadyToPathFinding {
public:
    virtual ~CMtAi_ReadyToPathFinding() = default;
};

class CMapJudge {
public:
    virtual ~CMapJudge() = default;
};

class CPathPlan {
public:
    virtual ~CPathPlan() = default;
};

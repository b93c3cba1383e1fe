// The operations behind the plan routines (ai_routines.h) that carry out a think record's orders before ordinary
// targeting: join a partner squad, attack a fixed target, or follow a move order (a target cell, an area, an edge
// of the map to leave by, or a unit to approach). The routines work on the AI work block; the squad view of the
// chosen partner is one static view that lives as long as the program and is forgotten by the AI's reset.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListUnit;
}
namespace rask::mt {
class TagDun;
}
namespace mt {
class CoordinatorForAi;
}
struct WeaponRecord;

// The partner squad view, bound to the squad chosen last (null before the first).
mt::CoordinatorForAi* GetPartnerView();
// Forgets the partner view (the AI's reset).
void ResetPartnerView();

// A cell beside the partner that the squad can reach; false for the same squad or one it cannot join.
bool FindCellNextToPartner(rask::mt::TagDun* squad, rask::mt::TagDun* partner, int32_t& x, int32_t& y);
// Of the candidates, the one to attack on the way and its weapon (it stays alone in the list); null for none.
const WeaponRecord* ChooseAttackTarget(vela::mt::CListUnit* candidates);
// The armed order-targeting modes, tried in order (cell, area, reach, goal) and disarmed: -1 none armed (or no record
// or unit), 0 none gave candidates, else from the first mode that worked 1 with candidates left and 0 without.
int32_t TargetByOrder(vela::mt::CListUnit* candidates);
// The candidates nearer (a, b) than (c, d), nearest (a, b) first; whether any remain.
bool KeepNearDestination(vela::mt::CListUnit* candidates, int32_t a, int32_t b, int32_t c, int32_t d);
// Whether the cells are the unit's remembered start and goal (true without a current unit).
bool IsAtStartAndGoal(int32_t a, int32_t b, int32_t c, int32_t d);
// When the goal or the start is enclosed: a move cell at the nearest distance from the reference, else order
// targeting; otherwise the four move cells nearest the reference become the path cells. 1.
int32_t WalkOrderPath(int32_t unitX, int32_t unitY, int32_t referenceX, int32_t referenceY, bool enclosed,
                      bool startEnclosed);
// Moving to (x, y) would bring the unit no closer to the order's reference cell.
bool IsGoalNoCloser(int32_t x, int32_t y);
// 1 the ordered cell (x and y replacing its coordinates when not -1) is cut off within five cells, 0 it is not, -1
// without path search, record or cell order.
int32_t IsGoalEnclosed(int32_t x, int32_t y);
// A free cell with at least two open sides.
bool IsPassableForOrder(int32_t x, int32_t y);

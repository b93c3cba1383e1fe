// What the combine and separate dialogs ask of the data model: the change record of a unit's robot for a change
// kind, the unit's partner units, the change itself, the hook a combination confirmed from a carrier's menu calls,
// and the mode of the map's unit-command context. The dialogs reach them through one table (the data model's by
// default) so that a test can put a small model of its own in place.
#pragma once
#include <array>
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The change kinds of the dialogs and of the change record.
inline constexpr int32_t kShapeChangeCombine = 13;
inline constexpr int32_t kShapeChangeSeparate = 14;
inline constexpr int32_t kShapeChangeThird = 15;

// A change query's answer: the source robot, up to six partner robots (-1 none) and the change kind (1 combine,
// 5 separate, 2 the third kind).
struct ShapeChangeRecord {
    int32_t sourceRobotId = -1;
    std::array<int32_t, 6> partnerIds{-1, -1, -1, -1, -1, -1};
    int32_t changeKind = 0;
};

struct ShapeChangeServices {
    // Fills the record for the unit's robot and the kind (13, 14 or 15); false when there is no such change.
    bool (*query)(int32_t kind, vela::mt::Coordinator* unit, ShapeChangeRecord& record);
    // Appends to `out` up to six units of `units` whose robots are the partners of the unit's robot; true when any.
    bool (*findPartners)(vela::mt::Coordinator* unit, CoordinatorListMng& units, CoordinatorListMng& out);
    // Carries out the change that yields the robot and appends the resulting units to `out`; the resulting unit,
    // or null when nothing changed.
    vela::mt::Coordinator* (*perform)(int32_t targetRobotId, CoordinatorListMng& out);
    // Called after a combination confirmed from a carrier's menu; changes nothing.
    bool (*combinationHook)(vela::mt::Coordinator* unit);
    // 1 when the unit acts from the map; other values make the separate preview show maximum values.
    int32_t (*commandContextMode)();
};

const ShapeChangeServices& GetShapeChangeServices();
// Null: the data model's again.
void SetShapeChangeServices(const ShapeChangeServices* services);

// The data model's answers (the table's defaults).
bool QueryShapeChange(int32_t kind, vela::mt::Coordinator* unit, ShapeChangeRecord& record);
bool FindPartnerUnits(vela::mt::Coordinator* unit, CoordinatorListMng& units, CoordinatorListMng& out);
vela::mt::Coordinator* PerformShapeChange(int32_t targetRobotId, CoordinatorListMng& out);
bool CombinationHook(vela::mt::Coordinator* unit);
int32_t UnitCommandContextMode();

#include "unitdev/records/shape_change_services.h"

#include <algorithm>

#include "data/coordinator.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/unit_list_mng.h"
#include "data/separation_data.h"
#include "rules/forms/form_changes.h"

namespace {

constexpr ShapeChangeServices kDataModelServices{QueryShapeChange, FindPartnerUnits, PerformShapeChange,
                                                 CombinationHook, UnitCommandContextMode};
const ShapeChangeServices* g_services = &kDataModelServices;

}  // namespace

const ShapeChangeServices& GetShapeChangeServices() { return *g_services; }

void SetShapeChangeServices(const ShapeChangeServices* services) {
    g_services = services != nullptr ? services : &kDataModelServices;
}

bool QueryShapeChange(int32_t kind, vela::mt::Coordinator* unit, ShapeChangeRecord& record) {
    int32_t words[11];
    int32_t changeKind = 0;
    if (unit == nullptr || !FindSeparationRobotData(kind, unit, words, changeKind)) return false;
    record.sourceRobotId = vela::mt::Coordinator::GetRobotId(unit);
    std::copy_n(words, record.partnerIds.size(), record.partnerIds.begin());
    record.changeKind = changeKind;
    return true;
}

bool FindPartnerUnits(vela::mt::Coordinator* unit, CoordinatorListMng& units, CoordinatorListMng& out) {
    vela::mt::ShapeChangeUnitBlock block;
    if (unit == nullptr || !vela::mt::FindRowPartnerUnits(unit, units, block)) return false;
    constexpr uint64_t kMostPartners = 6;
    for (uint64_t i = 0; i < std::min(block.count, kMostPartners); ++i) {
        if (block.units[i] != nullptr) out.Append(block.units[i]);
    }
    return true;
}

vela::mt::Coordinator* PerformShapeChange(int32_t targetRobotId, CoordinatorListMng& out) {
    // The unit that becomes the robot is appended last; its linked units are left as they are.
    const int32_t before = out.Count();
    if (!ChangeUnitToForm(targetRobotId, out, kFormChangeNoLinkedRefresh) || out.Count() == before) return nullptr;
    return out.Last();
}

bool CombinationHook(vela::mt::Coordinator*) { return false; }

// The data model keeps no unit-command context of its own: the combine and separate dialogs are opened from the
// map's unit commands, so the unit always acts from the map.
int32_t UnitCommandContextMode() { return 1; }

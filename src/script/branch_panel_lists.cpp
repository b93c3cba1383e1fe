// The branch panel's three lists, built from the player's force as the branch left it and the snapshot of the unit
// lists taken before it: the units of the player's squads squad by squad (organise), the units of the main list
// that it did not hold before (join) and the units it held before and holds no more (leave). A unit is the same
// unit by its pilot, or by its robot when it has no pilot.
#include "script/branch_panel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/windows/pilot_display.h"
#include "rules/roster/unit_lists.h"

namespace {

// The record's order: organise, leave, join.
constexpr int kOrganiseList = 0;
constexpr int kLeaveList = 1;
constexpr int kJoinList = 2;

std::array<std::vector<BranchPanelRow>, 3> g_rows;
BranchPanelOpening g_opening;

struct UnitKey {
    bool byPilot = false;
    int32_t id = -1;
    bool operator==(const UnitKey&) const = default;
};

UnitKey KeyOf(int32_t robotId, int32_t pilotId) {
    return pilotId != -1 ? UnitKey{true, pilotId} : UnitKey{false, robotId};
}

bool IsUnit(int32_t robotId, int32_t pilotId) { return robotId != -1 || pilotId != -1; }

// A row of a unit: its pilot's face and name (none without pilot) and, but in the leave list, the display number
// of the squad it stands in (0 for none).
BranchPanelRow RowOf(int32_t pilotId, const rask::mt::TagDun* squad) {
    BranchPanelRow row;
    row.face = pilotId;
    row.pilotId = pilotId;
    row.name = pilotId != -1 ? GetPilotNameTextById(pilotId) : nullptr;
    row.packedFirst = static_cast<int16_t>(squad != nullptr ? rask::mt::GetTagDisplayNumber(squad) : 0);
    return row;
}

BranchPanelRow RowOf(const vela::mt::Coordinator* unit) {
    return RowOf(vela::mt::Coordinator::GetPilotId(unit), unit->owner);
}

std::vector<const vela::mt::Coordinator*> MainUnitsNow() {
    std::vector<const vela::mt::Coordinator*> units;
    vela::mt::ListCoordIterator it(&GetMainUnitList());
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (IsUnit(vela::mt::Coordinator::GetRobotId(unit), vela::mt::Coordinator::GetPilotId(unit))) {
            units.push_back(unit);
        }
    }
    return units;
}

void BuildOrganiseList(std::vector<BranchPanelRow>& rows) {
    for (const rask::mt::TagDun* squad : rask::mt::TagsInList(rask::mt::PlayerTagList())) {
        for (int32_t slot = 0; slot < squad->SlotCount(); ++slot) {
            const vela::mt::Coordinator* unit = squad->SlotAt(slot);
            if (unit == nullptr) continue;
            if (!IsUnit(vela::mt::Coordinator::GetRobotId(unit), vela::mt::Coordinator::GetPilotId(unit))) continue;
            rows.push_back(RowOf(vela::mt::Coordinator::GetPilotId(unit), squad));
        }
    }
}

void BuildJoinList(std::span<const vela::mt::Coordinator* const> now, std::span<const BranchUnitRecord> before,
                   std::vector<BranchPanelRow>& rows) {
    for (const vela::mt::Coordinator* unit : now) {
        const UnitKey key = KeyOf(vela::mt::Coordinator::GetRobotId(unit), vela::mt::Coordinator::GetPilotId(unit));
        const bool held = std::any_of(before.begin(), before.end(), [&](const BranchUnitRecord& record) {
            return KeyOf(record.robotId, record.pilotId) == key;
        });
        if (!held) rows.push_back(RowOf(unit));
    }
}

void BuildLeaveList(std::span<const vela::mt::Coordinator* const> now, std::span<const BranchUnitRecord> before,
                    std::vector<BranchPanelRow>& rows) {
    for (const BranchUnitRecord& record : before) {
        if (!IsUnit(record.robotId, record.pilotId)) continue;
        const UnitKey key = KeyOf(record.robotId, record.pilotId);
        const bool held = std::any_of(now.begin(), now.end(), [&](const vela::mt::Coordinator* unit) {
            return KeyOf(vela::mt::Coordinator::GetRobotId(unit), vela::mt::Coordinator::GetPilotId(unit)) == key;
        });
        if (!held) rows.push_back(RowOf(record.pilotId, nullptr));
    }
}

}  // namespace

const BranchPanelOpening& BuildBranchPanel(int32_t, std::span<const BranchUnitRecord> mainBefore,
                                           std::span<const BranchUnitRecord>) {
    ReleaseBranchPanel();
    const std::vector<const vela::mt::Coordinator*> now = MainUnitsNow();
    BuildOrganiseList(g_rows[kOrganiseList]);
    BuildJoinList(now, mainBefore, g_rows[kJoinList]);
    BuildLeaveList(now, mainBefore, g_rows[kLeaveList]);
    // A list without rows is skipped by the panel.
    for (std::size_t i = 0; i < g_rows.size(); ++i) {
        const std::vector<BranchPanelRow>& rows = g_rows[i];
        g_opening.lists[i] =
            rows.empty() ? BranchPanelList{} : BranchPanelList{rows.data(), static_cast<int32_t>(rows.size())};
    }
    return g_opening;
}

void ReleaseBranchPanel() {
    for (std::vector<BranchPanelRow>& rows : g_rows) rows.clear();
    g_opening = {};
}

/*
 * Answers short questions about a squad's cell, its tag group and the unit lists. The cell
 * functions measure from the position in the squad's state and hand results back in a MapCellList
 * that the caller owns. The lookups go from game manager to director to container to lists and
 * give null at the first missing link.
 */
#include "ai/cells/squad_cell_utilities.h"

#include "data/ai/ai_services.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/units/container_of_coordinator.h"

#include <algorithm>
#include <cstdlib>

namespace {

MapCellPair SquadCell(const rask::mt::TagDun& squad) { return {squad.State().x, squad.State().y}; }

}  // namespace

bool MapCellList::Add(MapCellPair cell) {
    if (count >= kCapacity) return false;
    // Clear resets just the count, so entries past it hold older cells; read the list through
    // View.
    cells[static_cast<std::size_t>(count++)] = cell;
    return true;
}

// Nothing is checked against the map: around (0, 0) the list holds (-1, 0) and (0, -1).
void CollectNeighbourCells(int32_t x, int32_t y, MapCellList& out) {
    out.Clear();
    out.Add({x - 1, y});
    out.Add({x + 1, y});
    out.Add({x, y - 1});
    out.Add({x, y + 1});
}

bool FilterPassableNeighbours(const rask::mt::TagDun* squad, MapCellList& out) {
    out.Clear();
    if (squad == nullptr) return false;
    const MapCellPair at = SquadCell(*squad);
    MapCellList around;
    CollectNeighbourCells(at.x, at.y, around);
    for (const MapCellPair& cell : around.View()) {
        if (IsMapCellKind3(cell.x, cell.y)) out.Add(cell);
    }
    return out.count > 0;
}

bool FindNearestCells(const rask::mt::TagDun* squad, std::span<const MapCellPair> candidates, MapCellList& out) {
    if (candidates.empty() || squad == nullptr) return false;
    out.Clear();
    if (candidates.size() == 1) {
        out.Add(candidates.front());
        return true;
    }
    const MapCellPair at = SquadCell(*squad);
    std::array<rask::mt::misc::PosAndExtra, MapCellList::kCapacity> sorted;
    std::size_t n = 0;
    for (const MapCellPair& cell : candidates) {
        // The limit counts passing cells, so a nearer candidate after the 32nd is not looked at.
        if (n == sorted.size()) break;
        if (!IsMapCellKind3(cell.x, cell.y)) continue;
        sorted[n++] = {cell.x, cell.y, std::abs(cell.x - at.x) + std::abs(cell.y - at.y)};
    }
    std::stable_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const auto& a, const auto& b) { return a.Extra() < b.Extra(); });
    // Sorted distances 1, 1, 2 give the first two cells; with no passing cell the loop does not
    // run and the answer is false.
    for (std::size_t i = 0; i < n && sorted[i].Extra() == sorted[0].Extra(); ++i) {
        out.Add({sorted[i].X(), sorted[i].Y()});
    }
    return out.count > 0;
}

// Compares priorities, not record identity: two squads with different records match when the
// numbers agree.
bool IsSameTagGroup(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    if (a == b) return a != nullptr;
    if (a == nullptr || b == nullptr) return false;
    const vela::mt::Coordinator* first = a->SlotAt(0);
    const vela::mt::Coordinator* second = b->SlotAt(0);
    const RobotGroupRecord* recordA = first != nullptr ? first->GetGroupRecord() : nullptr;
    const RobotGroupRecord* recordB = second != nullptr ? second->GetGroupRecord() : nullptr;
    return recordA != nullptr && recordB != nullptr && recordA->bgmPriority == recordB->bgmPriority;
}

vela::mt::ContainerOfCoordinator* GetFirstCoordinator() {
    if (!GameManager::Exists()) return nullptr;
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    return director != nullptr ? director->GetContainer() : nullptr;
}

CoordinatorListMng* GetCoordinatorLists() {
    vela::mt::ContainerOfCoordinator* container = GetFirstCoordinator();
    return container != nullptr ? container->GetLists() : nullptr;
}

bool IsSameHighWord(int32_t value, uint32_t number) {
    // The multiplication wraps at 32 bits, so just the low 16 bits of `number` count: 3 and
    // 0x10003 both match the value 0x00030007.
    return number * 65536u == (static_cast<uint32_t>(value) & 0xFFFF0000u);
}

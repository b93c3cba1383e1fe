/*
 * Picks and filters units for the intermission menus. The ranking copies kills, experience and
 * robot id out of each collected unit and keeps a short sorted array, from which pilot and robot
 * pointers are handed out. The mask functions rebuild a caller's list: the short overload gathers
 * the army first and passes it to the long one as the source.
 */
#include "intermission/topmenu/im_unit_lists.h"

#include "data/coordinator.h"
#include "rules/providers/unit_filter.h"
#include "rules/roster/unit_lists.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_registry.h"
#include "rules/parts/parts_stock.h"
#include "rules/unit_container.h"
#include "rules/roster/unit_masks.h"

#include <algorithm>
#include <array>

namespace {

struct Ranked {
    vela::mt::Coordinator* unit;
    uint16_t kills;
    uint16_t experience;
    int32_t robotId;
};

// A unit without a pilot or pilot data is ranked with zeros instead of being dropped.
Ranked RankOf(vela::mt::Coordinator* unit) {
    const PilotData* data = unit->pilot != nullptr ? unit->pilot->data : nullptr;
    return {unit, data != nullptr ? data->killCount : uint16_t{0}, data != nullptr ? data->experience : uint16_t{0},
            vela::mt::Coordinator::GetRobotId(unit)};
}

// Equal units give false both ways, so PickTopUnits leaves the one found first in front.
bool RanksBefore(const Ranked& a, const Ranked& b) {
    if (a.kills != b.kills) return a.kills > b.kills;
    if (a.experience != b.experience) return a.experience > b.experience;
    return a.robotId < b.robotId;
}

}  // namespace

int32_t PickTopUnits(std::span<TopUnit> out) {
    if (out.size() > static_cast<std::size_t>(kMaxTopUnits)) return 0;
    CoordinatorListMng units;
    CollectUnitsByMask(GetMainUnitList(), units, kImTopUnitMask, nullptr);
    // Only the best out.size() are kept: each unit goes into its place among them.
    std::array<Ranked, kMaxTopUnits> best{};
    std::size_t found = 0;
    units.ForEachInPlace([&](vela::mt::Coordinator* unit) {
        const Ranked r = RankOf(unit);
        std::size_t at = found;
        while (at > 0 && RanksBefore(r, best[at - 1])) --at;
        // With three places, all filled, a unit belonging at 1 gives last = 2: entry 1 moves to 2,
        // the old entry 2 drops out and found stays 3. An empty span fails this test, so
        // out.size() - 1 cannot wrap below zero.
        if (at < out.size()) {
            const std::size_t last = std::min(found, out.size() - 1);
            for (std::size_t i = last; i > at; --i) best[i] = best[i - 1];
            best[at] = r;
            if (found < out.size()) ++found;
        }
        return false;
    });
    for (std::size_t i = 0; i < found; ++i) out[i] = {best[i].unit->pilot, best[i].unit->robot};
    return static_cast<int32_t>(found);
}

bool AnyPartKindInStock() {
    for (int32_t kind = 0; kind < kPartStockKinds; ++kind) {
        if (GetPartStockCount(kind) > 0) return true;
    }
    return false;
}

int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, const CoordinatorListMng& source, uint64_t mask) {
    // The destination is emptied before the source is read, so the two must be different lists.
    destination.Clear();
    rask::mt::RebuildPartyLists();
    if (mask == 0) {
        source.CopyTo(destination);
        return destination.Count();
    }
    // Sortie candidates are taken from the grouped units and must pass IsSortieCandidate besides
    // the mask.
    if (mask == kSortieCandidateMask) {
        CoordinatorListMng grouped;
        FilterGroupUnits(source, grouped);
        return CollectUnitsByMask(grouped, destination, mask,
                                  [](vela::mt::Coordinator* unit) { return IsSortieCandidate(unit); });
    }
    return CollectUnitsByMask(source, destination, mask, nullptr);
}

int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, uint64_t mask) {
    CoordinatorListMng army;
    CollectArmyUnits(army);
    return FillCoordinatorListByMask(destination, army, mask);
}

bool CollectArmyUnits(CoordinatorListMng& list) {
    list.Clear();
    CoordinatorListMng containers;
    CollectContainerUnits(containers);
    return rask::mt::CollectByTagKind(containers, rask::mt::kArmyTagKind, list) > 0;
}

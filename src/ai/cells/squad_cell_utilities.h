// Small utilities on map cells, squads and units that the data model and the computer players share: the neighbour
// cells of a squad that pass the AI's cell test, the nearest of a list of candidate cells, whether two squads
// fight under the same BGM priority, the director's unit container and a high-word comparison. They sit with the AI
// because the cell test reads the AI's cell grid.
#pragma once
#include <array>
#include <cstdint>
#include <span>

class CoordinatorListMng;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class ContainerOfCoordinator;
}

// The cell test (IsMapCellKind3) is the AI's, in data/ai/ai_services.h.

struct MapCellPair {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const MapCellPair&) const = default;
};

// A list of at most 32 cells.
struct MapCellList {
    static constexpr int32_t kCapacity = 32;
    std::array<MapCellPair, kCapacity> cells{};
    int32_t count = 0;

    void Clear() { count = 0; }
    // False (nothing added) when the list is full.
    bool Add(MapCellPair cell);
    std::span<const MapCellPair> View() const { return {cells.data(), static_cast<std::size_t>(count)}; }
};

namespace rask::mt::misc {

// Three ints.
template <typename T, int N>
class TypeArray {
public:
    virtual ~TypeArray() = default;
    std::array<T, N> values{};
};

// A cell and one extra value (the distance of FindNearestCells).
class PosAndExtra : public TypeArray<int, 3> {
public:
    PosAndExtra() = default;
    PosAndExtra(int x, int y, int extra) { values = {x, y, extra}; }
    int X() const { return values[0]; }
    int Y() const { return values[1]; }
    int Extra() const { return values[2]; }
};

}  // namespace rask::mt::misc

// Replaces the list's contents with (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1).
void CollectNeighbourCells(int32_t x, int32_t y, MapCellList& out);
// The neighbour cells of the squad's map cell that pass IsMapCellKind3, in the order above; whether any remain. The
// list is empty without squad.
bool FilterPassableNeighbours(const rask::mt::TagDun* squad, MapCellList& out);
// No candidates (or no squad): false, the list unchanged. One candidate: copied unchecked. Otherwise the candidates
// that pass IsMapCellKind3 (the first 32 of them) are ordered by Manhattan distance to the squad's cell, equal
// distances in candidate order, and those at the smallest distance are copied. Whether the list is not empty.
bool FindNearestCells(const rask::mt::TagDun* squad, std::span<const MapCellPair> candidates, MapCellList& out);
// True for the same squad; otherwise whether the lead units of both squads have group records with equal BGM
// priorities (false when a squad, unit or record is missing).
bool IsSameTagGroup(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
// The director's unit container and its unit lists; null when the game manager has no director.
vela::mt::ContainerOfCoordinator* GetFirstCoordinator();
CoordinatorListMng* GetCoordinatorLists();
// Whether number x 65536 equals the value with its low 16 bits cleared.
bool IsSameHighWord(int32_t value, uint32_t number);

// Snapshots of a unit list as (robot id, pilot id) pairs, so they survive the units being released and remade:
// resolved back into the units of a list that carry the pairs, or compared to find the units added in between.
// A factory keeps four snapshots for the whole game.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/coordinator.h"

namespace vela::mt {

struct UnitIdPair {
    int32_t robotId;  // -1 no robot
    int32_t pilotId;  // -1 no pilot
};
static_assert(sizeof(UnitIdPair) == 8);

class CopyListCoordElement {
public:
    virtual ~CopyListCoordElement() = default;

    // One pair per unit, in list order, duplicates kept; an empty list leaves the snapshot as it was (false).
    bool Capture(const CoordinatorListMng& list);
    // Clears out and appends, per pair, the first unit of the list with it; out untouched when either is empty.
    bool Resolve(CoordinatorListMng& list, CoordinatorListMng& out) const;
    // The units whose pairs `later` holds and this snapshot does not, in later's order. Sorts this snapshot's
    // pairs (robot id, then pilot id, signed).
    bool ResolveAdded(const CopyListCoordElement& later, CoordinatorListMng& list, CoordinatorListMng& out);

    const std::vector<UnitIdPair>& Pairs() const { return pairs_; }

private:
    std::vector<UnitIdPair> pairs_;
};

class CopyListCoordElementFactory {
public:
    static CopyListCoordElementFactory* Instance();
    virtual ~CopyListCoordElementFactory();

    CopyListCoordElement* Slot0() { return Slot(0); }
    CopyListCoordElement* Slot1() { return Slot(1); }
    CopyListCoordElement* Slot2() { return Slot(2); }
    CopyListCoordElement* Slot3() { return Slot(3); }

private:
    CopyListCoordElement* Slot(int i);
    std::array<CopyListCoordElement*, 4> slots_{};
};

void DestroyCopyListCoordElementFactory();

}  // namespace vela::mt

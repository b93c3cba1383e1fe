// The weapon servicer: a stack object over one unit that answers for its weapons.
#pragma once
#include <vector>

struct WeaponRecord;

namespace vela::mt {

class Coordinator;

class WeaponServicer {
public:
    explicit WeaponServicer(const Coordinator* unit) : unit_(unit) {}

    // Fills `out` (emptied first) with the unit's weapon records; true when it has any.
    bool CollectWeapons(std::vector<const WeaponRecord*>& out) const;

private:
    const Coordinator* unit_;
};

}  // namespace vela::mt

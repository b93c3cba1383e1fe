// A unit object that stands for a squad in the AI's thinking: it knows the squad and the squad's first unit, and
// each time it is pointed at a squad it copies the squad's map state into the group records of the squad's units,
// so that the unit queries see the squad's cell, action count and AI state.
#pragma once
#include "data/coordinator.h"

#include <memory>

namespace rask::mt {
class TagDun;
}

namespace mt {

class CoordinatorForAi : public vela::mt::Coordinator {
public:
    // Stands for the unit's squad and serves that unit; the squad state goes into the records of slots 0 and 1.
    explicit CoordinatorForAi(vela::mt::Coordinator* unit);
    // Stands for the squad (Refresh).
    explicit CoordinatorForAi(rask::mt::TagDun* squad);
    ~CoordinatorForAi() override;
    CoordinatorForAi(const CoordinatorForAi&) = delete;
    CoordinatorForAi& operator=(const CoordinatorForAi&) = delete;

    // Points the view at the unit's squad; false for a null unit or one without squad.
    bool SetFromUnit(vela::mt::Coordinator* unit);
    // Points the view at the squad; false for null.
    bool SetSquad(rask::mt::TagDun* squad);
    // Serves the squad's first unit (none when it has none) and copies the squad state into the records of the
    // units in slots 0 and 1.
    void Refresh();

    vela::mt::Coordinator* GetUnit() const;
    rask::mt::TagDun* GetSquad() const;
    rask::mt::TagDun* GetTag() const { return GetSquad(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mt

// A world over the demo master data: the data folder with the demo's master-data archives, a game manager (its
// director, pools and squads' manager), and helpers for units in roster and enemy squads.
#pragma once
#include "support/data_folder.h"

#include <cstdint>
#include <string>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

namespace testsupport {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A unit from the demo's ids through the director (null when it cannot be made).
    vela::mt::Coordinator* MakeUnit(int32_t robotId, int32_t pilotId);
    // A unit of the demo roster registered as a game registers its roster: made by the director, placed in the
    // container's first list (where the unit rules look for linked forms), its crew relation applied and a group
    // record attached. Null (with a test failure) when a step fails.
    vela::mt::Coordinator* RegisterRosterUnit(int32_t robotId, int32_t pilotId, uint16_t crewFlags);
    // The unit in a new squad of the kind (5 enemy, 1 roster by number) registered in play.
    rask::mt::TagDun* PutInSquad(vela::mt::Coordinator* unit, int32_t kind, int32_t number);
    // The data folder, for tests that write further archives (a stage's scripts) beside the master data.
    const std::string& DataPath() const { return folder_.Path(); }

private:
    DataFolder folder_;
};

}  // namespace testsupport

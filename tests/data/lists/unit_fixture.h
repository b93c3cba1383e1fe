// Units for list tests without master data: each unit gets its own robot and pilot parts whose definitions carry
// the given ids (-1: no part). The list-node pool is rebuilt for every test.
#pragma once
#include "data/coordinator.h"
#include "data/forms/shape_change.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

namespace unittest {

class UnitWorld {
public:
    UnitWorld() { InitUnitListNodePool(); }
    // The shape-change holder names units by id; these units go with the world, so its entries go too.
    ~UnitWorld() { vela::mt::ShapeChangeStateHolder::DestroyInstance(); }
    UnitWorld(const UnitWorld&) = delete;
    UnitWorld& operator=(const UnitWorld&) = delete;

    vela::mt::Coordinator* Make(int32_t robotId, int32_t pilotId) {
        vela::mt::Coordinator& unit = units_.emplace_back();
        if (robotId != -1) {
            RobotDefinition& definition = robotDefinitions_.emplace_back();
            definition.robotId = robotId;
            unit.robot = &robots_.emplace_back(RobotObject{&definition, nullptr, nullptr});
        }
        if (pilotId != -1) {
            PilotDefinition& definition = pilotDefinitions_.emplace_back();
            definition.pilotId = pilotId;
            unit.pilot = &pilots_.emplace_back(PilotObject{&definition, nullptr});
        }
        return &unit;
    }

private:
    std::deque<vela::mt::Coordinator> units_;
    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<RobotObject> robots_;
    std::deque<PilotObject> pilots_;
};

inline void Fill(CoordinatorListMng& list, std::initializer_list<vela::mt::Coordinator*> units) {
    for (vela::mt::Coordinator* unit : units) ASSERT_TRUE(list.Append(unit));
}

inline std::vector<vela::mt::Coordinator*> Elements(const CoordinatorListMng& list) {
    std::vector<vela::mt::Coordinator*> out;
    vela::mt::ListCoordIterator it(&list);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) out.push_back(unit);
    return out;
}

}  // namespace unittest

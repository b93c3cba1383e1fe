// Observation of the robot-relation stand-in (unit_relation_standin.cpp) for tests.
#pragma once
#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {

// The relation changes asked (unit, robot id, kind), in order.
struct FormChangeNote {
    vela::mt::Coordinator* unit = nullptr;
    int32_t robotId = 0;
    int32_t mode = 0;
};
const std::vector<FormChangeNote>& FormChanges();
// Clears the notes and the answer (false again).
void ClearFormChanges();
// What every later call answers: true makes each asked change "made" (nothing changes all the same).
void SetFormChangeAnswer(bool made);

}  // namespace standin

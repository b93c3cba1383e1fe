// Test control of the defender-collection stand-in.
#pragma once
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {

// The units collected for any attack (none listed, the default: the defender alone).
void SetCollectedDefenders(std::vector<vela::mt::Coordinator*> units);

}  // namespace standin

// The AI's proxy over a unit's variable record (its group record): what the AI reads and writes of a unit's map
// state goes through it.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

namespace mt {

class ProxyCoordinatorVariable {
public:
    explicit ProxyCoordinatorVariable(vela::mt::Coordinator* unit) : unit_(unit) {}
    // The unit's map cell; false without unit or record.
    bool GetCell(int32_t& x, int32_t& y) const;

private:
    vela::mt::Coordinator* unit_;
};

}  // namespace mt

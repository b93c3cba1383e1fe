// The battle execution object as the UI reaches it.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

class BattleExecution {
public:
    // Unit b takes unit a's place in `tag`.
    static void ReplaceUnit(rask::mt::TagDun* tag, vela::mt::Coordinator* unitA, int32_t extraA,
                            vela::mt::Coordinator* unitB, int32_t extraB);
};

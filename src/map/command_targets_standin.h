// Test control of the command-target stand-in.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

namespace standin {

struct CommandTargetControl {
    int32_t movementType = 0;  // what GetTagMovementType answers for a squad
    int32_t lastMoveLayerCode = -1;
    rask::mt::TagDun* lastMoveLayerTag = nullptr;
    int32_t terrainMode = 0;  // what GetTagCellTerrainMode answers
    bool lastTerrainWater = false;
    vela::mt::Coordinator* lastLayerUnit = nullptr;
    int32_t lastUnitLayer = -1;
};
CommandTargetControl& CommandTargets();
void ResetCommandTargets();

}  // namespace standin

// Stand-in: the map phase's movement layer is not built. No range is stored, so no cell has a cost.
#include "map/movement_layer.h"

int32_t GetMovementStub() { return 0; }
void RunMoveCursorStep() {}
void ShowStoredMoveRange() {}
int32_t ComputeMoveRange(vela::mt::Coordinator*, vela::mt::Coordinator*, int32_t) { return 0; }
int32_t ComputeSquadMoveRange(rask::mt::TagDun*) { return 0; }
int32_t GetMoveCostAt(rask::mt::TagDun*, int32_t, int32_t) { return -1; }

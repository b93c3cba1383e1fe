// Stand-in: the unit rules' GetMovementStub answers 0.
#include "map/movement_layer.h"

int32_t GetMovementStub() { return 0; }

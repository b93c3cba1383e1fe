// Stand-in: no robot has a display name yet.
#include "rules/unit_container.h"

const char* GetRobotNameById(int32_t) { return "ーーーー"; }

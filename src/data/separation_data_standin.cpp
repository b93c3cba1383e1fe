// Stand-in: no robot has either ability bit unless a test sets it, and the master data holds no separation row.
#include "data/separation_data.h"
#include "data/separation_data_standin.h"

bool& standin::RobotAbilityFlags(int which) {
    static bool flags[2] = {};
    return flags[which == 0 ? 0 : 1];
}

bool HasRobotAbilityFlagA(const vela::mt::Coordinator* unit) {
    return unit != nullptr && standin::RobotAbilityFlags(0);
}
bool HasRobotAbilityFlagB(const vela::mt::Coordinator* unit) {
    return unit != nullptr && standin::RobotAbilityFlags(1);
}
bool FindSeparationRobotData(int32_t, vela::mt::Coordinator*, int32_t (&)[11], int32_t&) { return false; }

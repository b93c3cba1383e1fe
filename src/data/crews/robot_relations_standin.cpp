// Stand-in: no relation tables yet, so no robot is related to another.
#include "data/crews/robot_relations.h"

namespace vela::mt {

bool GetRobotTripleRelation(int32_t, RobotRelation&) { return false; }
bool GetRobotPairRelationA(int32_t, RobotRelation&) { return false; }
bool GetRobotPairRelationB(int32_t, RobotRelation&) { return false; }
bool GetRobotPairRelationC(int32_t, RobotRelation&) { return false; }
bool GetRobotIdGroup(int32_t, int32_t&, int32_t (&)[6]) { return false; }
bool IsRobotIdInGroupList(int32_t) { return false; }

}  // namespace vela::mt

// The relation tables of robots: which robots form one combination or transformation family (their units share a
// group record), and the robot-id group with its special list.
#pragma once
#include <cstdint>

namespace vela::mt {

// The robot ids related to one robot.
struct RobotRelation {
    int32_t count = 0;
    int32_t ids[8] = {};
};

// Each fills `out` and answers whether the robot has such a relation.
bool GetRobotTripleRelation(int32_t robotId, RobotRelation& out);
bool GetRobotPairRelationA(int32_t robotId, RobotRelation& out);
bool GetRobotPairRelationB(int32_t robotId, RobotRelation& out);
bool GetRobotPairRelationC(int32_t robotId, RobotRelation& out);
// The group of the robot id: its group id and six member ids; false when the id is in no group.
bool GetRobotIdGroup(int32_t robotId, int32_t& groupId, int32_t (&members)[6]);
bool IsRobotIdInGroupList(int32_t robotId);

}  // namespace vela::mt

// The shape-change catalogue: which robot ids are forms of one robot (form sets of three or two), which form pairs
// (pair sets 1 and 2) or groups, the change options of a robot id and the change candidates the map offers for a
// unit. Constant tables only; everything but the candidate builders is a pure function of robot ids, and -1 never
// matches.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CoordinatorListMng;

namespace vela::mt {

class Coordinator;

// An id list (count = number of further ids) or a change option (count = change kind 1 to 10).
struct ShapeChangeIdList {
    int32_t first = -1;
    std::array<int32_t, 21> ids{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t count = 0;
};
static_assert(sizeof(ShapeChangeIdList) == 92);

using ShapeChangeOptions = std::array<ShapeChangeIdList, 11>;

struct ShapeChangeGroup {
    std::array<int32_t, 3> ids;
    int32_t count;  // 2 or 3
};

struct ShapeChangeCandidate {
    Coordinator* unit;
    int32_t kind;
};

// A unit related to another through a shape change, with its link kind (1 to 16).
struct UnitRelation {
    Coordinator* unit;
    int32_t linkKind;
};

bool IsShapeChangeRobot(int32_t robotId);
// The sorted copy of the 53 shape-change robot ids, made on the first call (the game manager's build makes it).
std::span<const int32_t> FillConstantRobotIdList();
bool IsPairedRobotIdSet1(int32_t robotId);
bool IsPairedRobotIdSet1Reversed(int32_t robotId);
bool IsFirstOfRobotIdPairSet1(int32_t robotId);
bool IsSecondOfRobotIdPairSet1(int32_t robotId);
bool IsPairedRobotIdSet2(int32_t robotId);
bool IsFirstOfRobotIdPairSet2(int32_t robotId);
bool IsPairedRobotIdSet3(int32_t robotId);
bool IsFirstOfRobotIdSet3(int32_t robotId);
bool IsGroupMember(int32_t robotId);
bool IsTripleFormMember(int32_t robotId);
bool HasAnyShapeChange(int32_t robotId);
// Robot ids that change through another robot's form; no table holds any.
bool HasIndirectFormChange(int32_t robotId);
// Separation data of general-dialog rows 13 to 15; no robot carries any (false, record untouched).
bool QuerySeparationData13(int32_t robotId, std::array<int32_t, 11>& record);
bool QuerySeparationData14(int32_t robotId, std::array<int32_t, 11>& record);
bool QuerySeparationData15(int32_t robotId, std::array<int32_t, 11>& record);

// -1 when there is no answer.
int32_t GetFormBase(int32_t robotId);
int32_t GetPairSet1First(int32_t robotId);
int32_t GetPairSet1Second(int32_t robotId);
int32_t PairSet1SecondToFirst(int32_t robotId);
int32_t PairSet1FirstToSecond(int32_t robotId);

// The shared static list {first, the n others; count n}, valid until the next call.
ShapeChangeIdList* MakeIdList(int32_t n, int32_t first, const int32_t* others);
// The shared static group record of the id, valid until the next call; null when the id is in no group.
const ShapeChangeGroup* GetGroup(int32_t robotId);

// `list` rotated so that the id comes first, keeping the cyclic order; false when the id is not in it.
bool RotateIdList(int32_t robotId, const ShapeChangeIdList& list, ShapeChangeIdList& out);
bool FindFormList(int32_t robotId, ShapeChangeIdList& out);
bool FindPairSet1List(int32_t robotId, ShapeChangeIdList& out);
bool FindPairSet1ReversedList(int32_t robotId, ShapeChangeIdList& out);
bool FindPairSet2List(int32_t robotId, ShapeChangeIdList& out);
bool FindRowList(int32_t robotId, ShapeChangeIdList& out);
// The row table's row {base id, 6 partner ids} holding the id (never found: the table has no id).
bool FindRow(int32_t robotId, std::array<int32_t, 7>& row);
bool GetGroupPairOption(int32_t robotId, ShapeChangeIdList& out);
bool GetGroupTripleOption(int32_t robotId, ShapeChangeIdList& out);
// Whether the id is in the group-exempt list (empty).
bool IsGroupExemptRobot(int32_t robotId);

bool CollectShapeChangeOptions(int32_t robotId, ShapeChangeOptions& options);
bool CollectShapeChangeOptionsByDescriptor(int32_t robotId, ShapeChangeOptions& options);
// 17 or 16 (a pair-set-1 change, 17 when a is the second member), 2 (a form change) or 0.
int32_t ClassifyChange(int32_t a, int32_t b);

// Appends the change candidates of the unit among `list`; answers the number appended.
int32_t ListShapeChangeCandidates(Coordinator* unit, std::vector<ShapeChangeCandidate>& out,
                                  CoordinatorListMng& list);
// The units of `list` related to the unit by a shape change, each with link kind = candidate kind - 1.
bool LookUpUnitRelations(Coordinator* unit, CoordinatorListMng& list, std::vector<UnitRelation>& out);

}  // namespace vela::mt

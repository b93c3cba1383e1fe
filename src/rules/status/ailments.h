// Status ailments: nine kinds, each belonging to the pilot or to the robot, kept as 2-bit levels (0..3) in the three
// ailment bytes of the pilot's or the robot's runtime record, and the table of what one level of each kind changes.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"
#include "data/unit_rules.h"

inline constexpr int32_t kAilmentKindCount = 9;

// Side of a kind: 1 pilot, 0 robot; the second value is the battle calculation's.
struct AilmentSideEntry {
    int32_t side;
    int32_t second;
};
static_assert(sizeof(AilmentSideEntry) == 8);

// Eight signed columns per kind; the one non-zero column is the change per level.
struct AilmentRow {
    int16_t columns[8];
};
static_assert(sizeof(AilmentRow) == 16);

// Column meanings used by the unit rules.
inline constexpr int32_t kAilmentStatPercent = 0;  // kind 5: the pilot's battle stats scaled to this percent
inline constexpr int32_t kAilmentWill = 2;         // kinds 3 and 9: Will per level
inline constexpr int32_t kAilmentMobility = 5;     // kind 2
inline constexpr int32_t kAilmentSight = 6;        // kind 7
inline constexpr int32_t kAilmentArmour = 7;       // kind 4

// Entry 0 is all zero; kinds 1..9 follow.
inline constexpr AilmentSideEntry AilmentSideTable[kAilmentKindCount + 1] = {
    {0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 1}, {1, 1}, {0, 0},
};

// Rows of kinds 1..9.
inline constexpr AilmentRow AilmentEffectTable[kAilmentKindCount] = {
    {{0, 0, 0, -10, 0, 0, 0, 0}},   // 1
    {{0, 0, 0, 0, 0, -30, 0, 0}},   // 2
    {{0, 0, -5, 0, 0, 0, 0, 0}},    // 3
    {{0, 0, 0, 0, 0, 0, 0, -200}},  // 4
    {{50, 0, 0, 0, 0, 0, 0, 0}},    // 5
    {{0, 0, 0, 0, -30, 0, 0, 0}},   // 6
    {{0, 0, 0, 0, 0, 0, -30, 0}},   // 7
    {{0, 1, 0, 0, 0, 0, 0, 0}},     // 8
    {{0, 0, -10, 0, 0, 0, 0, 0}},   // 9
};

// The side value of a kind (1 pilot, 0 robot); 0 outside 1..9.
int32_t IsPilotSideAilment(int32_t kind);
// The side entry of a kind; the zero entry outside 1..9.
const AilmentSideEntry& GetAilmentSideEntry(int32_t kind);
// The effect row of a kind; an all-zero row outside 1..9.
const AilmentRow& GetAilmentRow(int32_t kind);

// Level 0..3 of a kind on the pilot (robot); 0 for a kind of the other side, outside 1..9 or without a record.
// Stores level & 3; ignored for a kind of the other side or outside 1..9. The robot form answers the kind's byte
// with the kind's bits cleared (0 when ignored).
void SetPilotAilmentLevel(PilotObject* pilot, int32_t kind, int32_t level);
uint8_t SetRobotAilmentLevel(RobotData* robot, int32_t kind, int32_t level);
// One level down when above 0.
void StepDownPilotAilment(PilotObject* pilot, int32_t kind);
void StepDownRobotAilment(RobotObject* robot, int32_t kind);
// All three ailment bytes zero.
void ClearPilotAilments(PilotObject* pilot);
void ClearRobotAilments(RobotObject* robot);


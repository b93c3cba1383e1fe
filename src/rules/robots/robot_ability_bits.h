// The built-in abilities a robot has by its definition: its kind code, kind flags and second kind code derive a
// 64-bit set of ability positions in the robot record (bit 62 marks the set as derived). The 44 ability numbers
// that windows, lists and scripts ask about are groups of positions (some also granted by an equipped part), and a
// robot's abilities are shown as 11 fixed slots and up to 4 listed entries.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int32_t kRobotAbilityNumberCount = 44;
inline constexpr int32_t kRobotAbilitySlotCount = 11;
inline constexpr int32_t kRobotAbilityListedMax = 4;
inline constexpr int32_t kRobotAbilityDerivedBit = 62;

struct RobotAbilityListSlot {
    uint8_t flags;  // bit 0 present, bit 1 matches the marked ability
    int32_t position;
};

struct RobotAbilityListEntry {
    uint8_t flags;  // bit 0 present, 1 usable now, 2 matches the marked ability, 3 usable by the carrying unit
    int32_t position;
    int32_t nameRecord;  // the name record of the ability text file
};

struct RobotAbilityList {
    int8_t presentCount;
    int8_t listedCount;
    int32_t matchedPartId;
    RobotAbilityListSlot slots[kRobotAbilitySlotCount];
    RobotAbilityListEntry entries[kRobotAbilityListedMax];
};

// Derives the set from the definition (clearing it first) and the kind summaries of the record. With refresh, the
// robot-ability number is cleared and the unit carrying the robot refreshed.
void RecomputeRobotAbilityBits(RobotObject* robot, bool refresh);
// The position's bit (no derivation); false for -1.
bool HasRobotAbilityPosition(const RobotObject* robot, int32_t position);
// Ability n (0..43): a listed position set, or a listed part equipped. Derives first when needed.
bool HasAbility(RobotObject* robot, int32_t n);
// The part ids of ability n's list, ended by -1, in one shared buffer (valid until the next call of this, HasAbility
// or MarkRobotAbilityInList: not re-entrant).
const int16_t* GetRobotAbilityPartIds(int32_t n);

// Clears and fills the list (no derivation); presentCount + listedCount.
int32_t BuildRobotAbilityList(const RobotObject* robot, RobotAbilityList& list);
// Derives when needed and builds; marks the listed entries usable now for the carrying unit's pilot.
int32_t RefreshRobotAbilityFlags(RobotObject* robot, RobotAbilityList& list);
// Derives when needed, builds and marks ability n.
int32_t BuildMarkedRobotAbilityList(RobotObject* robot, int32_t n, RobotAbilityList& list);
// Sets the match bits of the slots and entries whose position belongs to ability n; the count marked. The first of
// n's part ids the robot has equipped goes to matchedPartId.
int32_t MarkRobotAbilityInList(const RobotObject* robot, int32_t n, RobotAbilityList& list);

// Whether a position can be used now: the special-motion positions while their motion is ready, position 56 at
// Will 130.
bool IsRobotAbilityPositionUsable(const RobotObject* robot, const PilotObject* pilot, int32_t position);
// The position test for the main-list unit holding exactly this robot and pilot; false when none or not usable.
bool IsRobotAbilityUsableForPair(const RobotObject* robot, const PilotObject* pilot, int32_t position);
// The position test for the unit's robot and pilot when the unit is usable.
bool IsUnitRobotAbilityUsable(const vela::mt::Coordinator* unit, int32_t position);

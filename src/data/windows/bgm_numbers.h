// The BGM numbers that list rows and BGM screens show: 0..130 rows of the BGM table, 131 a random choice among all
// selectable BGMs, 132 + g a random choice among those of group g, -1 none, 121 the fallback.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"
#include "data/providers/bgm_table.h"

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kBgmRandomAny = 131;
inline constexpr int32_t kBgmFallback = 121;

// Source 0: the unit's robot's BGM (-1 without unit); 1: assignment slot 1; 2: slot 0; 3: the weapon's BGM (-1
// without); 4: slot 892 + slot index; other sources 0. -1 reads as 0. With the random flag, 131 and above
// resolve through the game's random generator to a selectable row (121 when none fits).
int32_t ResolveBgmId(int32_t source, const vela::mt::Coordinator* unit, bool random, const WeaponRecord* weapon,
                     int32_t slotIndex);
// The robot's BGM; -1 for null.
int32_t GetRobotBgmId(const RobotObject* robot);
// The first row whose id is the key; row 130 when none has it.
const BgmRow* FindBgmEntryByKey(int32_t key);
// Writes the selectable rows (at most `maximum`) into rows[] and, when given, their numbers into numbers[], then a
// null row pointer; the number written. rows must hold maximum + 1 entries.
int32_t ListSelectableBgm(const BgmRow** rows, int32_t maximum, int32_t* numbers, int32_t selectionKind);

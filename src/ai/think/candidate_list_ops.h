// The narrowing steps of the candidate list that the think routines chain: keep the candidates within a distance,
// the nearest, the weakest, those marked by a weapon, those hit often enough, one at random, and the preferences by
// a candidate key. A candidate entry's unit is `element`, its chosen target robot `second`, its ranking key
// `primaryKey`, its weapon mask (bit n: weapon slot n reaches it with the required hit chance) `secondaryKey` and
// its best hit chance `secondShort`.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListUnit;
struct ListEntry;
}  // namespace vela::mt

// The weapon mask and best hit chance of a candidate entry.
uint32_t GetCandidateWeaponMask(const vela::mt::ListEntry& entry);
void SetCandidateWeaponMask(vela::mt::ListEntry& entry, uint32_t mask);
int32_t GetCandidateBestHitChance(const vela::mt::ListEntry& entry);
void SetCandidateBestHitChance(vela::mt::ListEntry& entry, int32_t chance);

// Builds the candidates of the AI's current unit when the list is empty; whether any candidate is listed.
bool RebuildCandidatesIfEmpty(vela::mt::CListUnit* candidates);

// False for no candidate or d <= 0; the list ranked nearest first, false (left sorted) when the nearest lies beyond
// d; otherwise only the candidates within d remain.
bool KeepWithinDistance(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit, int32_t distance);
// The nearest candidates, ties kept (the list built first when empty); true with one candidate or when any remain.
bool KeepNearest(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit);
// The nearest candidates, ties kept; true when exactly one remains.
bool KeepNearestOne(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit);
// The candidates of the lowest (order 1) or highest (order 0) record HP, ties kept: 1 with one candidate, else the
// count, -1 when ranking fails.
int32_t KeepLowestHp(vela::mt::CListUnit* candidates, int32_t order);
// The candidates marked by some weapon (a mask neither 0 nor 65535), most marked first; true when any remain.
bool KeepMarked(vela::mt::CListUnit* candidates);
// The candidates whose best hit chance is at least t, best first; false (list sorted, whole) when none qualifies.
bool KeepAtLeastHitChance(vela::mt::CListUnit* candidates, int32_t threshold);
// One candidate chosen at random (plat::os::GameRandom) remains; true when one remains.
bool PickRandomCandidate(vela::mt::CListUnit* candidates);
// The candidates with candidate key 7, 12 or 13 set, narrowed to the weakest, then the nearest to the unit, then
// one at random; false (list sorted, whole) when none has the key.
bool PreferKey7(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit);
bool PreferKey12(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit);
bool PreferKey13(vela::mt::CListUnit* candidates, vela::mt::Coordinator* unit);
// The candidates of the lowest movement, ties kept, one of them moved to the front at random; true when any remain.
bool PreferLowestMovement(vela::mt::CListUnit* candidates);

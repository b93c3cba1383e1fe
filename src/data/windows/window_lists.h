// The lists windows build from the squads in play and from unit lists, the counts over them, the bulk setters and
// the predicates windows pass to builders and iterators. Builders append through the lists' Append, so they stop
// adding silently when the shared node pool runs out. Members of the list classes in the windows' own terms are
// free functions over the list here (docs/glossary.md).
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Clears `out`, then adds each in-play squad whose side bit is set in the mask; the number added.
int32_t CollectTagsBySideMask(TagListMng& out, uint32_t mask);
// Clears `out` unless appending, then adds each in-play squad the predicate accepts (all for null); the number added.
int32_t CollectTagsIf(TagListMng& out, bool (*predicate)(rask::mt::TagDun* tag, void* data), void* data, bool append);
// Clears `out`, then adds the owning squad of each unit of `units` once (the units' cursor kept); the number added.
int32_t CollectTagsOfUnits(TagListMng& out, CoordinatorListMng* units);
// The squad of the list whose slot 0 holds the unit, the list's cursor kept; null when none.
rask::mt::TagDun* FindTagHoldingUnit(TagListMng& tags, const vela::mt::Coordinator* unit);
// The node of the list holding that squad; null when none or for a null unit.
ListNode* FindNodeHoldingUnit(TagListMng& tags, const vela::mt::Coordinator* unit);

// Clears `out`, then adds the slot-0 unit of every squad of `tags` (whose cursor ends on its last element); the number
// added, 0 for a null list.
int32_t CollectTagUnits(CoordinatorListMng* out, TagListMng* tags);
// Clears `out` unless appending, then adds the squad's slot-0 unit; 1 when added, 0 otherwise (nothing cleared for a
// null list or squad).
int32_t AddTagFirstUnit(CoordinatorListMng* out, rask::mt::TagDun* tag, bool append);
// Appends (not cleared) the slot-0 unit of each in-play squad the squad predicate accepts, when the unit predicate
// accepts it (null predicates accept all); the number appended.
int32_t CollectTagUnitsIf(CoordinatorListMng& out, bool (*tagPredicate)(rask::mt::TagDun* tag, void* data),
                          void* tagData,
                          bool (*unitPredicate)(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, void* data),
                          void* unitData);
// The slot-0 units of the in-play squads of the sides in the mask, appended; the number appended. The flag picks the
// unit test: set, the unit is its squad's first unit; clear, the squad's unit pair is present.
int32_t CollectUnitsBySideMask(CoordinatorListMng& out, uint32_t mask, bool flag);
// Keeps the first occurrence of each unit, in order.
void RemoveDuplicates(CoordinatorListMng& list);
// Appends the unit (not cleared), then the units of the container's first list that are related to it and have a
// pilot runtime record; 1 + the related units appended, 0 for a null unit.
int32_t CollectUnitAndRelatedPiloted(vela::mt::Coordinator* unit, CoordinatorListMng& out);
// Hands the squads of the list, in order, to the party layer's rebuild.
void BuildTagVectorAndRefresh(TagListMng* tags);

// Counts of the in-play squads per side group (a squad counts for each group whose mask holds its side); the number
// of groups with a non-zero count.
int32_t CountTagsPerSideGroup(int32_t (&counts)[4]);
// In-play squads of side 0 whose action counter is not 0.
int32_t CountActionableSideZeroTags();
// Units (slot-0 units) whose pilot variant mod 3 is not 0; cursors kept; 0 for null.
int32_t CountUnitsWithPilotVariant(CoordinatorListMng* units);
int32_t CountTagsWithPilotVariant(TagListMng* tags);

// Sets or clears map-state flag 0x20 of every squad of the list (of every unit's owning squad); the cursor returns
// to the element it was on.
void SetTagFlag20(TagListMng& tags, bool on);
void SetTagFlag20(CoordinatorListMng& units, bool on);
// The pilot variant byte of every unit (slot-0 unit) with a pilot runtime record := 0; cursors kept.
void ResetUnitsPilotVariant(CoordinatorListMng* units);
void ResetTagsPilotVariant(TagListMng* tags);

// The side group of the unit's squad (the rows' background colour); 0 without unit or squad.
int32_t GetWindowUnitSideGroup(const vela::mt::Coordinator* unit);

// Predicates.
bool IsTagSideInMask(rask::mt::TagDun* tag, void* mask);
bool IsTagSideNotInMask(rask::mt::TagDun* tag, void* mask);
bool IsPairPresent(const void* a, const void* b);
bool IsTagFirstUnit(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit);
// A unit whose squad is on a side of 4 or above (below 64), disabled, without a linked relation entry.
bool IsDisabledOtherSideUnit(vela::mt::Coordinator* unit);

// Helpers on squads and unit lists that the effect conditions, immediate actions and pilot rules share: ring areas,
// side filters, counts by pilot kind, distances, side groups, availability and unit finders.
#pragma once
#include <cstdint>

#include "rules/effects/effect_conditions.h"

// Fills a subject; both set.
void SetEffectSubject(EffectSubject& subject, rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
bool EffectSubjectBothSet(const EffectSubject& subject);

// The tags in play on the map whose distance from the area's centre lies in its ring; 0 for an unset area.
int32_t EffectAreaCollectTags(const EffectArea& area, TagListMng& out);
// The ring test of (x, y) with the radii over any tag list; appends and returns the number appended.
int32_t CollectTagsInArea(TagListMng& out, const TagListMng& source, int32_t x, int32_t y, int32_t outer,
                          int32_t inner);
// Copies the source tags whose side bit is in the mask (every tag for mask 0); the count of out.
int32_t FilterTagsBySideMask(TagListMng& out, const TagListMng& source, uint32_t mask);
// Appends the slot-0 unit of every tag whose side bit is in the mask (every tag for 0); the number appended.
int32_t AddTagUnitsBySideMask(CoordinatorListMng& out, const TagListMng& tags, uint32_t mask);
// Counts over each tag's slot-0 unit: pilot definition byte 40 (the unit, and with `related` its related units too),
// byte 42 or the robot or pilot id family (the related units with `related`, else the unit).
int32_t CountUnitsByPilotByte40(const TagListMng& tags, int32_t key, bool related);
int32_t CountUnitsByPilotByte42(const TagListMng& tags, int32_t key, bool related);
int32_t CountUnitsByIdFamily(const TagListMng& tags, int32_t key, bool related);

// City-block distance of the two squads' cells; -1 when either is missing.
int32_t GetTagDistance(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
// 1 shifted by the action state.
int32_t GetTagActionStateBit(const rask::mt::TagDun* tag);
// The side group 0..3; 4 without one.
int32_t GetSideGroupIndex(const rask::mt::TagDun* tag);
// False for group 0, true otherwise (also without a group).
bool IsTagOutsideSideGroup0(const rask::mt::TagDun* tag);
// The first map-state byte has bit 3 or 4.
bool HasTagMapFlags18(const rask::mt::TagDun* tag);
// The map-state kind is 2, or it is 3 with bit 12 of the mode word.
bool IsTagKind2OrFlaggedKind3(const rask::mt::TagDun* tag);

// Whether a unit can be taken: its group record's flag bit 0 clear and, with a squad, the squad neither on the map,
// unavailable (0x40) nor flagged 0x10000000, and of a kind other than 2; without a squad, no robot (no pilot for the
// B form).
bool IsUnitAvailable(const vela::mt::Coordinator* unit);
bool IsUnitAvailableB(const vela::mt::Coordinator* unit);
bool PilotDefinitionByte40Equals(const PilotObject* pilot, int32_t value);

// None for the six fixed robot ids and the two fixed pilot ids; otherwise the registration layer's boarding
// candidates of the unit among `list`, appended to `out`. True when any was appended.
bool IsUnitOutsideFixedIdLists(vela::mt::Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);

// The unit holding the pilot, with its subject; null when none.
vela::mt::Coordinator* FindUnitOfPilotInList(const PilotObject* pilot, const CoordinatorListMng& list,
                                             EffectSubject& outSubject);
vela::mt::Coordinator* FindUnitOfPilotInTag(const PilotObject* pilot, rask::mt::TagDun* tag,
                                            EffectSubject& outSubject);
vela::mt::Coordinator* FindUnitOfPilotInTags(const PilotObject* pilot, const TagListMng& tags,
                                             EffectSubject& outSubject);
// The first unit with the id; the subject is filled and resolved.
vela::mt::Coordinator* FindUnitByPilotIdForSubject(int32_t id, const CoordinatorListMng& list,
                                                   EffectSubject& outSubject);
vela::mt::Coordinator* FindUnitByRobotIdForSubject(int32_t id, const CoordinatorListMng& list,
                                                   EffectSubject& outSubject);
// The tag whose slot-0 unit is the unit.
rask::mt::TagDun* FindTagOfUnit(vela::mt::Coordinator* unit, const TagListMng& tags, EffectSubject& outSubject);
// Copies the director's unit list into out; the count.
int32_t CollectDirectorUnits(CoordinatorListMng& out);

// A robot whose five upgrade levels are all at least 5 gets its personal ability, a mask-2 evaluation and its plain
// context dropped.
void ForwardFullUpgradeBonusCheckOne(vela::mt::Coordinator* unit);
void ForwardFullUpgradeBonusCheck(vela::mt::Coordinator* const* units, int32_t count);

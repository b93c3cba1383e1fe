// The truth of an effect clause's conditions in a context, and the areas and side groups they read.
#pragma once
#include <cstdint>

#include "rules/effects/effect_params.h"

// The truth of one condition; kinds outside 0..61 are false.
bool EvaluateEffectCondition(UnitEffectParams& context, const EffectCondition& condition);
// Whether evaluating a condition of the kind writes the context's count register (the area counts, kinds 9..12);
// every other kind only reads.
bool ConditionKeepsCount(int32_t kind);
// True without conditions; else every condition in order, false at the first that fails.
bool EvaluateClauseConditions(UnitEffectParams& context, const EffectClause& clause);

// The support range of a commanding pilot's unit: its pilot's level of skill 87 plus 1, or 5 when an equipped part
// grants it and the level is below 4; 0 without.
int32_t GetSupportRange(const vela::mt::Coordinator* unit);

// An area's centre cell with outer radius max(a, b) and inner radius min(a, b).
struct AreaRecord {
    int32_t x;
    int32_t y;
    int32_t outer;
    int32_t inner;
};
void AreaRecordInit(AreaRecord* area, int32_t x, int32_t y, int32_t a, int32_t b);
// Whether the city-block distance between the two cells lies between inner and outer, both included.
bool AreaRingContains(const AreaRecord* area, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t outer,
                      int32_t inner);

// An area around a centre tag. Unset (containing nothing) when outer < inner or there is no centre tag.
struct EffectArea {
    AreaRecord ring;
    const rask::mt::TagDun* centre;
};
EffectArea MakeEffectArea(const rask::mt::TagDun* centre, int32_t outer, int32_t inner);
bool EffectAreaContains(const EffectArea& area, const rask::mt::TagDun* tag);

// The side-group mask of a tag's side (0x000F, 0xF000, 0x00F0, 0x0F00); 0 without a tag or for side 16 and above.
uint16_t GetTagSideGroupMask(const rask::mt::TagDun* tag);
// Whether the tag's side lies outside the group mask (always for a mask of 0).
bool IsTagOutsideSideGroup(const rask::mt::TagDun* tag, uint16_t groupMask);
// The action state of a tag: 3 without tag or on a space cell; else from the layer byte (0, 2, or 1 otherwise).
int32_t GetTagActionState(const rask::mt::TagDun* tag);
// Whether the map phase is that of the tag's side group (phase 0 for group 0, phase 2 for the others).
bool IsTagPhaseActive(const rask::mt::TagDun* tag);
// The id family (upper 16 bits) of an id; -1 for the id -1.
int32_t IdFamily(int32_t id);

/*
 * Consumes spirit flags when a timing event occurs. A unit-level and a squad-level entry each map
 * the timing to spirit indices, which are then either cleared on every crew member or passed to
 * ExpireSpiritFlagOnce, where shared marks can spare later holders. ExpireUnitSpiritEffects is the
 * one place that resets the marks, so a direct call to ExpireSpiritFlagOnce still sees those of
 * the last unit-level call.
 */
#include "rules/squads/spirit_expiry.h"

#include <algorithm>
#include <initializer_list>

#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// One mark per spirit index: a holding of the index was consumed in this unit-level call.
uint16_t g_expiryMarks[kSpiritIndexCount] = {};

constexpr uint32_t kStateFlag31 = 1u << 31;

void ClearOnEveryHolder(Coordinator* unit, std::initializer_list<int32_t> indices) {
    ForEachCrewMember(unit, [&](PilotObject* member) {
        for (int32_t index : indices) ClearSpiritFlag(member, index);
    });
}

void ExpireOnceEach(Coordinator* unit, std::initializer_list<int32_t> indices) {
    ForEachCrewMember(unit, [&](PilotObject* member) {
        for (int32_t index : indices) ExpireSpiritFlagOnce(member, index);
    });
}

}  // namespace

void ExpireSpiritFlagOnce(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr || !TestSpiritFlag(pilot->data->activeSpiritFlags, index)) return;
    if (IsSingleTargetClass(GetSpiritTargetClass(index))) {
        // If two crew members hold a single-target 21, the first loses it and sets the mark; the
        // second returns here and keeps it for a later event.
        if (g_expiryMarks[index] != 0) return;
        g_expiryMarks[index] = 1;
        if (index == 2) g_expiryMarks[1] = 1;  // a consumed 2 protects a held 1 in the same call
    }
    ClearSpiritFlag(pilot, index);
}

void ExpireUnitSpiritEffects(Coordinator* unit, int32_t timing) {
    std::fill(std::begin(g_expiryMarks), std::end(g_expiryMarks), uint16_t{0});
    if (unit == nullptr) return;
    switch (timing) {
        case 0: ClearOnEveryHolder(unit, {5, 6, 7}); break;
        case 3:
            // Index 2 needs a full pass over the crew before 1. In a joint pass, an early member
            // could lose 1 before a later member's 2 had marked it as protected.
            ExpireOnceEach(unit, {2});
            ExpireOnceEach(unit, {1, 21, 22});
            break;
        case 4: case 5: ExpireOnceEach(unit, {21}); break;
        case 6: ExpireOnceEach(unit, {3}); break;
        case 7: ExpireOnceEach(unit, {4}); break;
        case 10: ExpireOnceEach(unit, {10}); break;
        default: break;
    }
}

void ExpireTagSpiritEffects(TagDun* tag, int32_t timing) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return;
    switch (timing) {
        case 1: ClearOnEveryHolder(unit, {24, 31}); break;
        case 2: ClearOnEveryHolder(unit, {29}); break;  // 30 shares the bit
        case 4: ClearOnEveryHolder(unit, {20}); break;
        case 8: ClearOnEveryHolder(unit, {27}); break;  // 28 shares the bit
        case 9:
            // Index 11 outlasts the end of an action while either the battle bit or state bit 31
            // is set; both must be clear for it to go.
            if ((tag->State().modeWord & kTagModeBattleBit) == 0 && (tag->State().stateFlags & kStateFlag31) == 0) {
                ClearOnEveryHolder(unit, {11});
            }
            break;
        case 10: ClearOnEveryHolder(unit, {10}); break;
        default: break;
    }
}

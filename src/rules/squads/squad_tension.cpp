/*
 * Keeps the tension gauge and the EX action flag byte in a squad's map state. Every function goes
 * through ActiveState, so for a squad that is not an active player one, writes do nothing and
 * reads give 0 or false. Adding tension stops at kTensionMax and paying stops at 0.
 */
#include "rules/squads/squad_tension.h"

#include <algorithm>

#include "data/squads/tag_dun.h"
#include "rules/squad_queries.h"
#include "data/unit_dev_rules.h"

using rask::mt::TagDun;

namespace {

// The map state of an active player squad; null for any other.
TagMapState* ActiveState(TagDun* tag) { return IsActivePlayerTag(tag) ? &tag->State() : nullptr; }
const TagMapState* ActiveState(const TagDun* tag) { return IsActivePlayerTag(tag) ? &tag->State() : nullptr; }

}  // namespace

void AddTagTension(TagDun* tag, int32_t amount) {
    TagMapState* state = ActiveState(tag);
    if (state == nullptr) return;
    const int32_t old = state->tensionGauge;
    // The amount is read as a byte, so -1 would add 255; lowering the gauge is the job of
    // PayTagTension.
    state->tensionGauge = static_cast<uint8_t>(std::min(old + static_cast<uint8_t>(amount), kTensionMax));
    NotifyUnitValuesForUnlocks(tag, old, state->tensionGauge);
}

int32_t GetTagTension(const TagDun* tag) {
    const TagMapState* state = ActiveState(tag);
    return state != nullptr ? state->tensionGauge : 0;
}

void ResetTagTension(TagDun* tag) {
    if (TagMapState* state = ActiveState(tag)) {
        state->tensionGauge = 0;
        state->tensionValues[0] = 0;  // the latch
    }
}

void PayTagTension(TagDun* tag, int32_t cost) {
    if (TagMapState* state = ActiveState(tag)) {
        // A gauge of 2 with a cost of 5 ends at 0, and the caller is not told.
        state->tensionGauge = static_cast<uint8_t>(std::max(state->tensionGauge - cost, 0));
    }
}

void SetTagExAction(TagDun* tag, int32_t i) {
    if (TagMapState* state = ActiveState(tag); state != nullptr && i >= 0 && i < kExCommandCount) {
        state->exActionFlags = static_cast<uint8_t>(state->exActionFlags | 1u << i);
    }
}

void ClearTagExAction(TagDun* tag, int32_t i) {
    if (TagMapState* state = ActiveState(tag); state != nullptr && i >= 0 && i < 8) {
        state->exActionFlags = static_cast<uint8_t>(state->exActionFlags & ~(1u << i));
    }
}

void ClearTagExActions(TagDun* tag) {
    if (TagMapState* state = ActiveState(tag)) state->exActionFlags = 0;
}

bool IsTagExActionActive(const TagDun* tag, int32_t i) {
    const TagMapState* state = ActiveState(tag);
    // Masking keeps the shift in range; 8 to 31 find no bit in the byte, while 32 wraps to action
    // 0.
    return state != nullptr && (static_cast<uint32_t>(state->exActionFlags) >> (i & 31) & 1u) != 0;
}

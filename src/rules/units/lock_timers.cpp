/*
 * Packs three countdowns of two bits each, and one flag, into the pilot's lockFlags word. Starting
 * a timer writes 2, each tick takes one off and clearing writes 0, so a timer left alone runs out
 * after two ticks. Each timer write masks out its own field first, which leaves the neighbouring
 * bits as they were.
 */
#include "rules/units/lock_timers.h"

#include "data/squads/tag_dun.h"
#include "rules/effects/tag_walk.h"
#include "rules/pilots/pilot_values.h"

namespace {

constexpr uint32_t kLockTimerShift[3] = {12, 14, 16};
constexpr uint32_t kBattleFlag24 = 1u << 24;

void TickTimer(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    const uint32_t shift = kLockTimerShift[index];
    const uint32_t timer = pilot->data->lockFlags >> shift & 3u;
    // The zero test prevents a wrap: 0 - 1 would be all ones and set every bit from the shift
    // upwards. At shift 14, a timer of 2 (0x8000) becomes 1 (0x4000).
    if (timer != 0) pilot->data->lockFlags = (pilot->data->lockFlags & ~(3u << shift)) | (timer - 1) << shift;
}

void WriteTimer(PilotObject* pilot, int32_t index, uint32_t value) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    const uint32_t shift = kLockTimerShift[index];
    pilot->data->lockFlags = (pilot->data->lockFlags & ~(3u << shift)) | (value & 3u) << shift;
}

}  // namespace

void TickLockTimer1(PilotObject* pilot) { TickTimer(pilot, 0); }
void TickLockTimer2(PilotObject* pilot) { TickTimer(pilot, 1); }
void TickLockTimer3(PilotObject* pilot) { TickTimer(pilot, 2); }
void ClearLockTimer1(PilotObject* pilot) { WriteTimer(pilot, 0, 0); }
void ClearLockTimer2(PilotObject* pilot) { WriteTimer(pilot, 1, 0); }
void ClearLockTimer3(PilotObject* pilot) { WriteTimer(pilot, 2, 0); }

int32_t GetLockTimer(const PilotObject* pilot, int32_t timer) {
    if (pilot == nullptr || pilot->data == nullptr || timer < 1 || timer > 3) return 0;
    return static_cast<int32_t>(pilot->data->lockFlags >> kLockTimerShift[timer - 1] & 3u);
}

void SetCrewLockTimers(const TagListMng& tags, int32_t kind) {
    if (kind < 0 || kind > 2) return;
    ForEachTagOf(tags, [kind](rask::mt::TagDun* tag) {
        if (tag->Unit() == nullptr) return false;
        ForEachCrewMember(tag->Unit(), [kind](PilotObject* member) {
            // The kind is already the zero-based index, so kind 0 starts the timer that
            // GetLockTimer calls 1. A running timer is put back to 2, not added to.
            if (member->definition != nullptr && member->definition->baseStats[0] != 0) WriteTimer(member, kind, 2);
        });
        return false;
    });
}

void SetPilotBattleFlag24(vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return;
    unit->pilot->data->lockFlags |= kBattleFlag24;
}

// Stand-in: the crew walks the relation table; SP and Will clamp as the pilot rules do, with a fixed maximum Will
// of 160 (no skill or ability raises it yet) and no change notices.
#include "rules/pilots/pilot_values.h"

#include <algorithm>

#include "data/crews/pilot_relation.h"

namespace {
constexpr int16_t kStandInMaxWill = 160;
// Mask 32 in lockFlags; while it is set AddPilotWill returns before touching Will.
constexpr uint32_t kWillLockBit = 1u << 5;
}  // namespace

int32_t ListCrew(const vela::mt::Coordinator* unit, PilotObject* (&out)[kCrewCapacity], bool includeOwn) {
    if (unit == nullptr || unit->pilot == nullptr) return 0;
    int32_t count = 0;
    if (includeOwn) out[count++] = unit->pilot;
    // The relation lookup needs the robot's id, so without a robot definition the crew is the own
    // pilot alone, or empty when includeOwn is false.
    if (unit->robot == nullptr || unit->robot->definition == nullptr) return count;
    const int32_t robotId = unit->robot->definition->robotId;
    PilotObject* member = vela::mt::PilotRelationInfo::Instance()->FindRelated(unit->pilot, robotId);
    // A chain that leads back to the unit's pilot ends there. One that loops without reaching it
    // is stopped by the capacity test before `out` overflows; with the own pilot in slot 0, five
    // places remain.
    for (int32_t steps = 0; member != nullptr && member != unit->pilot && count < kCrewCapacity && steps < 6; ++steps) {
        out[count++] = member;
        member = vela::mt::PilotRelationInfo::Instance()->FindRelated(member, robotId);
    }
    return count;
}

int16_t AddPilotSp(PilotObject* pilot, int16_t delta) {
    if (pilot == nullptr || pilot->data == nullptr) return 0;
    PilotData& data = *pilot->data;
    // The sum is made in int, so two int16_t values cannot wrap before the clamp: 90 + 20 with
    // maximum 100 gives 100. Raising a negative maximum to 0 keeps the bounds in order, which
    // std::clamp requires.
    const int32_t sp = std::clamp<int32_t>(data.sp + delta, 0, std::max<int32_t>(data.maxSp, 0));
    data.sp = static_cast<int16_t>(sp);
    return data.sp;
}

void AddPilotWill(PilotObject* pilot, int16_t delta) {
    if (pilot == nullptr || pilot->data == nullptr || (pilot->data->lockFlags & kWillLockBit) != 0) return;
    PilotData& data = *pilot->data;
    int32_t will = data.will + delta;
    const int32_t maxWill = GetPilotMaxWill(pilot);
    // The maximum is tested first and also pulls down a Will already above it: 200 - 10 = 190
    // becomes 160, while 55 - 10 = 45 becomes 50.
    if (will >= maxWill) {
        will = maxWill;
    } else if (will <= 50) {
        will = 50;
    }
    data.will = static_cast<int16_t>(will);
}

void AddCrewSp(vela::mt::Coordinator* unit, int16_t delta) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) AddPilotSp(crew[i], delta);
}

void AddCrewWill(vela::mt::Coordinator* unit, int16_t delta) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    // The lock is tested per member, so a locked pilot does not hold back the others.
    for (int32_t i = 0; i < count; ++i) AddPilotWill(crew[i], delta);
}

int16_t GetPilotMaxWill(const PilotObject*) { return kStandInMaxWill; }

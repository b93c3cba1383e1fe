/*
 * Turns the outcome kind into a pointer to one of two career counters, then raises that counter
 * for each listed crew pilot that has data.
 */
#include "rules/units/battle_outcome_reports.h"

#include <algorithm>

#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_transfers.h"

void ReportUnitBattleOutcome(vela::mt::Coordinator* unit, int32_t kind) {
    uint32_t PilotData::*counter = nullptr;
    if (kind == kReportKindFought) counter = &PilotData::careerCounterA;
    if (kind == kReportKindDestroyed) counter = &PilotData::careerCounterB;
    if (counter == nullptr) return;
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t n = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < n; ++i) {
        if (crew[i] == nullptr || crew[i]->data == nullptr) continue;
        uint32_t& value = crew[i]->data->*counter;
        // The cap keeps a full counter at its maximum: 99999 + 1 is stored as 99999 again.
        value = std::min<uint32_t>(value + 1, kCareerCounterMax);
    }
}

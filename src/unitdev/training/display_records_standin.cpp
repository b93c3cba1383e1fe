// Stand-in: the pilot pointer, level, stats, maximum SP, terrain ranks and skill slots of the unit's pilot records;
// no texts. See display_records_standin.h.
#include "unitdev/training/display_records_standin.h"

#include "base/standin_calls.h"
#include "data/coordinator.h"

void BuildPilotDisplayRecord(PilotDisplayRecord& record, const vela::mt::Coordinator* unit, const rask::mt::TagDun*) {
    NoteStandInCall("BuildPilotDisplayRecord");
    record.Clear();
    if (unit == nullptr || unit->pilot == nullptr) return;
    record.pilot = unit->pilot;
    const PilotData* data = unit->pilot->data;
    if (data == nullptr) return;
    record.level = data->level;
    record.maxSp = data->maxSp;
    for (std::size_t i = 0; i < 6; ++i) record.pilotStats[i] = data->stats[i];
    for (std::size_t i = 0; i < 4; ++i) record.pilotTerrainRanks[i] = data->terrainRanks[i];
    for (std::size_t i = 0; i < record.skills.size(); ++i) {
        const SkillEntry& slot = data->effectiveSkills[i];
        if (slot.id == 0) {
            record.skills[i].flags[2] = 1;
            continue;
        }
        record.skills[i].value16 = slot.id;
        record.skills[i].valueA = slot.level;
    }
}

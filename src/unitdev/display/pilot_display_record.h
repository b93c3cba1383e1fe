// What the status pages and the skill-program scene show of a unit's pilot, copied out of the data model once when
// the shown unit changes, so that the pane drawers read only this record while they draw. Its spirit, skill and
// ability items are slot records of the data model's slot views.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/records/unit_objects.h"
#include "data/windows/slot_views.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_stats.h"

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// A terrain rank code that shows no rank.
inline constexpr uint8_t kNoPilotTerrainRank = 5;

struct PilotDisplayRecord {
    PilotObject* pilot = nullptr;
    int32_t level = 0;
    std::string fullName;     // the name parts in the language's order
    std::string displayName;  // the name record's first text, or "BTKW_DISPNAME_NOPILOT"
    PilotStats stats{};       // the six stats as the battle sees them, each with its sign against the stored one
    uint8_t killRank = 0;     // 0..2; 0 for a linked pilot
    int32_t killCount = -1;   // -1 for a linked pilot or without runtime data
    int32_t will = 0;
    int32_t maxWill = 0;
    int32_t sp = 0;
    int32_t maxSp = 0;
    int32_t experience = 0;
    int32_t expToNextLevel = 0;
    int16_t heroSetting = -1;  // the protagonist value while the squad is on the map
    uint8_t skillActive = 0;   // one of the pilot's skills is in force for the squad the unit leads
    uint8_t ailmentMark = 0;   // ailment 5, or a fixed pilot counted as afflicted
    // state: the ability's conditions hold now; value: the ability text's value; title: the ability text.
    SlotTextRecord ability;
    std::array<SlotTextRecord, kSpiritSlotViewCount> spirits;
    std::array<SlotTextRecord, kPilotSkillSlotCount> skills;
    std::array<uint8_t, 4> terrainRanks{kNoPilotTerrainRank, kNoPilotTerrainRank, kNoPilotTerrainRank,
                                        kNoPilotTerrainRank};

    // Texts emptied (their storage kept), no pilot, values 0, kill count and hero setting -1, every item cleared,
    // terrain ranks 5.
    void Clear();
};

// Clears the record, then fills it from the unit's pilot; nothing more without a unit or pilot. `squad` is the
// squad the unit is shown in (null outside the map). With `allSpiritsLearned` every spirit counts as learned. The
// pilot's picture is asked for, so that it is loaded by the time a page draws it.
void BuildPilotDisplayRecord(PilotDisplayRecord& record, vela::mt::Coordinator* unit, const rask::mt::TagDun* squad,
                             bool allSpiritsLearned = false);

/*
 * Takes a crew's values before a battle or support command, then writes the earned growth into the
 * pilots and notes what changed. InitCrewGrowthRecord must run first, because it empties the
 * record and fills the crew and the values before. The caller then sets the gained experience,
 * kills and squad defeats, and ApplyCrewGrowth hands them to the pilots, reads the pilots back and
 * compares them with the values before.
 */
#include "battle/rewards/battle_reward_growth.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "battle/rewards/battle_result_summary.h"
#include "data/squads/tag_dun.h"
#include "map/overlays/operation_counter.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"

namespace {

static_assert(kGrowthCrewCapacity == kCrewCapacity);

// Null for an empty slot as well as for a pilot without runtime data; both loops over the crew
// skip such a slot.
PilotData* CrewData(const CrewGrowthRecord& record, int32_t slot) {
    PilotObject* pilot = record.crew[slot];
    return pilot != nullptr ? pilot->data : nullptr;
}

int32_t GrowthCrewCount(const CrewGrowthRecord& record) {
    return std::clamp(record.crewCount, 0, kGrowthCrewCapacity);
}

// The kind of each learned spirit slot (learned-spirit bit s selects slot s); 0 for a slot not learned.
void TakeSpiritIds(const PilotData& data, uint8_t (&ids)[kGrowthSpiritSlots]) {
    // A slot not learned is written as 0 too, so the second call, after growth, leaves no stale id
    // behind.
    for (int32_t s = 0; s < kGrowthSpiritSlots; ++s) {
        ids[s] = (data.learnedSpiritMask >> s & 1u) != 0 ? data.spirits[s].kind : uint8_t{0};
    }
}

// The level of each of the eight level-driven skills, 0 for none.
int16_t LevelDrivenSkillLevel(const PilotData& data, int32_t k) {
    return data.definitionSkills[k].id != 0 ? int16_t{data.definitionSkills[k].level} : int16_t{0};
}

// The values after start equal to those before, so a record whose growth is never applied shows no
// change.
void TakeValuesBefore(CrewGrowthRecord& record, int32_t slot, const PilotData& data) {
    record.valuesBefore[slot][0] = data.maxSp;
    for (int32_t i = 0; i < 6; ++i) record.valuesBefore[slot][1 + i] = data.stats[i];
    record.levelBefore[slot] = record.levelAfter[slot] = data.level;
    record.killsBefore[slot] = record.killsAfter[slot] = static_cast<int16_t>(std::min<int32_t>(data.killCount, INT16_MAX));
    record.killRankBefore[slot] = record.killRankAfter[slot] = data.killRank;
    TakeSpiritIds(data, record.spiritIds[slot]);
    for (int32_t k = 0; k < kGrowthSkillCount; ++k) {
        const int16_t level = LevelDrivenSkillLevel(data, k);
        if (level > 0) record.skillLevelsBefore[slot][k] = record.skillLevelsAfter[slot][k] = level;
    }
}

}  // namespace

void InitCrewGrowthRecord(CrewGrowthRecord& record, rask::mt::TagDun* squad, int32_t memberIndex) {
    record = CrewGrowthRecord{};
    if (squad == nullptr || memberIndex < 0) return;
    record.squad = squad;
    record.memberIndex = memberIndex;
    record.unit = squad->SlotAt(memberIndex);
    if (record.unit == nullptr) return;
    record.robot = record.unit->robot;
    record.crewCount = ListCrew(record.unit, record.crew, true);
    for (int32_t slot = 0; slot < GrowthCrewCount(record); ++slot) {
        if (const PilotData* data = CrewData(record, slot)) TakeValuesBefore(record, slot, *data);
    }
}

int32_t ApplyCrewGrowth(CrewGrowthRecord& record) {
    if (record.unit == nullptr) return 0;
    int32_t credited = 0;
    for (int32_t slot = 0; slot < GrowthCrewCount(record); ++slot) {
        PilotObject* pilot = record.crew[slot];
        PilotData* data = CrewData(record, slot);
        if (data == nullptr) continue;
        // Must be read before the gains go in: the XOR further down finds new spirits by comparing
        // against it.
        const uint8_t learnedBefore = data->learnedSpiritMask;
        // Experience stops at 49,000, so a larger gain adds no more than that.
        AddPilotExp(pilot, static_cast<uint16_t>(std::clamp(record.experienceGained[slot], 0, kExpMax)));
        const int16_t kills = record.killsGained[slot];
        if (kills > 0) {
            AddKillCount(pilot, static_cast<uint16_t>(kills), 1);
            AddOperationCounter(kills);
            AddEventCounter(kills);
            credited += kills;
        }
        if (record.squadDefeatsGained[slot] > 0) {
            AddBattleRewardCount(pilot, static_cast<uint16_t>(record.squadDefeatsGained[slot]));
        }
        record.killsAfter[slot] = static_cast<int16_t>(std::min<int32_t>(data->killCount, INT16_MAX));
        record.killRankAfter[slot] = data->killRank;
        record.levelAfter[slot] = data->level;
        if (record.levelAfter[slot] != record.levelBefore[slot]) record.changeFlags[slot] |= kGrowthLevelRose;
        // With 0011 learned before and 0111 now, the mask is 0100: just the spirit that was added.
        record.newSpiritMask[slot] = static_cast<uint8_t>(data->learnedSpiritMask ^ learnedBefore);
        TakeSpiritIds(*data, record.spiritIds[slot]);
        if (record.newSpiritMask[slot] != 0) record.changeFlags[slot] |= kGrowthNewSpirits;
        for (int32_t k = 0; k < kGrowthSkillCount; ++k) {
            const int16_t level = LevelDrivenSkillLevel(*data, k);
            // A skill at level 0 keeps the level noted before and is not marked as changed.
            if (level <= 0) continue;
            record.skillLevelsAfter[slot][k] = level;
            // Skill 2 going from level 1 to 2 sets bit 4 in the mask; a skill first gained counts
            // too, since its level before is 0.
            if (level != record.skillLevelsBefore[slot][k]) {
                record.skillChangeMask[slot] |= static_cast<uint8_t>(1u << k);
                record.changeFlags[slot] |= kGrowthSkillsChanged;
            }
        }
    }
    RecomputeParameters(record.unit, kRecomputeAll);
    return credited;
}

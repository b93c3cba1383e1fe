// A pilot's skill programs: the room left for a kind, teaching from the stock, the levels taught and their value,
// giving them back to the stock and removing them.
#include "app/progress/skill_programs.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/pilot_stat_order.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/tables/skill_tables.h"
#include "unitdev/rules/skill_program_tables.h"

namespace {

constexpr int32_t kStatRoomLimit = 400;
// Kinds fall into three bands by number: 0..5 train a stat, 6..9 a terrain rank, and those from 10
// up a skill. The table rows must keep this order, because the band decides how a row's raises
// value is read.
constexpr int32_t kStatKindLast = 5;
constexpr int32_t kParameterKindLast = 9;
constexpr uint8_t kProgramSlotFlagsKept = 0xfc;  // a cleared slot loses the two low flag bits

bool IsStatKind(int32_t kind) { return kind >= 0 && kind <= kStatKindLast; }
bool IsTerrainKind(int32_t kind) { return kind > kStatKindLast && kind <= kParameterKindLast; }
bool IsSkillKind(int32_t kind) { return kind > kParameterKindLast && kind < kSkillProgramKinds; }

bool HasRecords(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr && pilot->definition != nullptr;
}

// The stat numbers do not follow the kind order: kind 2 raises stat 5 and kind 4 raises stat 3.
// The index must therefore go through the table row, never through the kind itself.
int32_t StatIndexOfKind(int32_t kind) { return PilotStatSlot(SkillProgramKindRowOf(kind).raises); }
int32_t TerrainIndexOfKind(int32_t kind) { return SkillProgramKindRowOf(kind).raises - 1; }

uint16_t CharacterOf(const PilotObject* pilot) {
    // A pilot without a definition takes the barred number, so IsPilotBarredFromSkillProgram
    // refuses it without a null test of its own.
    if (pilot == nullptr || pilot->definition == nullptr) return kSkillProgramBarredCharacter;
    return static_cast<uint16_t>(static_cast<uint32_t>(pilot->definition->pilotId) >> 16);
}

// The cap on the level programs may raise the skill to; -1 for none. A pilot id of -1 is capped at 0.
int32_t FindSkillProgramCap(const PilotObject* pilot, int32_t kind) {
    // Tested before the table, since this id gives character 0xffff, which no row lists, and the
    // pilot would come out uncapped. The caller must already have checked the definition.
    if (pilot->definition->pilotId == -1) return 0;
    const uint16_t character = CharacterOf(pilot);
    for (const SkillProgramPilotRow& row : kSkillProgramCapTable) {
        if (row.character == character && row.kind == static_cast<uint32_t>(kind)) return row.value;
    }
    return -1;
}

// The kinds of a range, in ascending order.
template <class Visit>
void ForEachKindOfRange(int32_t range, Visit&& visit) {
    // The defaults span all kinds, so a range value that matches none of the tests below also
    // visits everything.
    int32_t first = 0;
    int32_t last = kSkillProgramKinds - 1;
    if (IsTeachableSkillProgramKind(range)) {
        first = last = range;
    } else if (range == kSkillProgramRangeSkills) {
        first = kParameterKindLast + 1;
    } else if (range == kSkillProgramRangeParameters) {
        last = kParameterKindLast;
    }
    for (int32_t kind = first; kind <= last; ++kind) visit(kind);
}

// Group 0 is what marks a slot as free to TeachSkillProgram.
void ClearProgramSlot(SkillProgramEntry& slot) {
    slot.group = 0;
    slot.boughtLevels = 0;
    slot.byte1 = static_cast<uint8_t>(slot.byte1 & kProgramSlotFlagsKept);
}

// Whatever is not a stat kind is taken as terrain, so only kinds 0..9 may come here; a skill kind
// would index the terrain array by its skill key.
void ClearParameterField(PilotData& data, int32_t kind) {
    if (IsStatKind(kind)) {
        data.statTraining[StatIndexOfKind(kind)] = 0;
    } else {
        data.terrainTraining[TerrainIndexOfKind(kind)] = 0;
    }
}

}  // namespace

bool IsPilotBarredFromSkillProgram(const PilotObject* pilot, int32_t kind) {
    const uint16_t character = CharacterOf(pilot);
    if (character == kSkillProgramBarredCharacter) return true;
    return std::any_of(kSkillProgramBarTable.begin(), kSkillProgramBarTable.end(), [&](const SkillProgramPilotRow& row) {
        return row.character == character && row.kind == static_cast<uint32_t>(kind);
    });
}

int32_t CheckSkillProgramLearn(const PilotObject* pilot, int32_t kind, SkillProgramPair& out) {
    if (!IsTeachableSkillProgramKind(kind)) {
        out = {0, kSkillProgramCodeRefused};
        return -1;
    }
    // Comes before the bar test, which would report a missing pilot or definition as a plain
    // refusal.
    if (!HasRecords(pilot)) {
        out = {0, kSkillProgramCodeNoPilot};
        return kSkillProgramCodeNoPilot;
    }
    if (IsPilotBarredFromSkillProgram(pilot, kind)) {
        out = {0, kSkillProgramCodeRefused};
        return kSkillProgramCodeRefused;
    }
    const PilotData& data = *pilot->data;
    if (!IsSkillKind(kind)) {
        int32_t room = 0;
        if (IsStatKind(kind)) {
            // Rounded up to whole programs of 5 points: a stat of 392 lacks 8, and (8 + 4) / 5
            // gives 2. At 397 one program still fits, at 400 none, and the max turns a stat beyond
            // the limit into 0.
            const int32_t difference = kStatRoomLimit - data.stats[StatIndexOfKind(kind)];
            room = std::max(0, (difference + 4) / 5);
        } else {
            // The rank number itself is the room: rank 3 takes three programs and rank 0 none.
            room = data.terrainRanks[TerrainIndexOfKind(kind)];
            if (room >= 5) room = 0;
        }
        out = {room, kSkillProgramCodeParameter};
        return room;
    }
    const int32_t skill = SkillProgramKindRowOf(kind).keySetId;
    const int32_t cap = FindSkillProgramCap(pilot, kind);
    // A skill the pilot already has keeps its slot, so a pilot with full slots can still raise it.
    // With a cap of 2, level 1 leaves room for 1.
    int32_t slot = FindSkillSlotOfGroup(pilot, skill);
    int32_t room = 0;
    if (slot >= 0) {
        // A capped room below 0 counts as none left: a negative room would read as another refusal.
        room = cap < 0 ? GetSkillProgramRoom(pilot, skill)
                       : std::max(0, cap - GetPilotSkillLevelOfGroup(pilot, skill));
    } else {
        slot = FindFreeSkillSlot(pilot);
        if (slot < 0) {
            out = {0, kSkillProgramCodeNoSlot};
            return 0;
        }
        // A new skill offers all its levels, or the cap if that is lower; a pilot with id -1
        // therefore gets 0.
        room = CountSkillLevels(skill);
        if (cap >= 0) room = std::min(room, cap);
    }
    out = {room, slot};
    return room;
}

// The stock is not compared with count here, so the caller has to limit count to what is held.
// Without a unit or pilot, status keeps its old value.
int32_t TeachSkillProgram(vela::mt::Coordinator* unit, int32_t kind, int32_t count, int32_t& status) {
    if (unit == nullptr || unit->pilot == nullptr) return 0;
    PilotObject* pilot = unit->pilot;
    SkillProgramPair pair{};
    const int32_t room = CheckSkillProgramLearn(pilot, kind, pair);
    if (room <= 0) {
        // A negative room is a refusal code and is passed on unchanged; a room of 0, whether from
        // a finished skill or from full slots, becomes kTeachNothingLeft.
        status = room < 0 ? room : kTeachNothingLeft;
        return 0;
    }
    // With count 5 and room 3, three are taught and the status is kTeachFewer.
    const int32_t taught = std::min(count, room);
    status = room >= count ? kTeachAll : kTeachFewer;
    PilotData& data = *pilot->data;
    // For stats and terrain the second value is this code; for skills it is the slot index to
    // write to.
    if (pair.second == kSkillProgramCodeParameter) {
        if (IsStatKind(kind)) {
            int16_t& bonus = data.statTraining[StatIndexOfKind(kind)];
            // Stat training is stored in points, so 3 programs add 15, while terrain training
            // below is stored as a number of programs.
            bonus = static_cast<int16_t>(bonus + taught * SkillProgramKindRowOf(kind).step);
        } else {
            uint8_t& steps = data.terrainTraining[TerrainIndexOfKind(kind)];
            steps = static_cast<uint8_t>(steps + taught);
        }
    } else {
        SkillProgramEntry& slot = data.skillProgram[pair.second];
        // An empty slot has its levels assigned rather than added to. In a slot already in use
        // only boughtLevels grows, which keeps bought levels apart for the later return to stock.
        if (slot.group == 0) {
            slot.group = static_cast<uint8_t>(SkillProgramKindRowOf(kind).keySetId);
            slot.boughtLevels = static_cast<int8_t>(taught);
        } else {
            slot.boughtLevels = static_cast<int8_t>(slot.boughtLevels + taught);
        }
    }
    SetPilotLevelFromExp(pilot);
    // Takes out what was really taught, not what was asked for.
    ConsumeSkillProgramStock(kind, taught);
    return taught;
}

int32_t GetPilotSkillProgramLevel(const PilotObject* pilot, int32_t kind, SkillProgramPair& out) {
    out = {0, -1};
    if (!IsTeachableSkillProgramKind(kind) || pilot == nullptr || pilot->data == nullptr) return 0;
    const PilotData& data = *pilot->data;
    if (IsStatKind(kind)) {
        // Turns points back into programs, 15 / 5 = 3. The divisor has to match the step of 5 in
        // the stat rows.
        out = {data.statTraining[StatIndexOfKind(kind)] / 5, kSkillProgramCodeParameter};
    } else if (IsTerrainKind(kind)) {
        out = {data.terrainTraining[TerrainIndexOfKind(kind)], kSkillProgramCodeParameter};
    } else {
        const int32_t slot = FindSkillSlotOfGroup(pilot, SkillProgramKindRowOf(kind).keySetId);
        // Only bought levels count, so a skill held without any reads 0 but still reports its
        // slot.
        out = {slot >= 0 ? data.skillProgram[slot].boughtLevels : 0, slot};
    }
    return out.first;
}

int32_t GetPilotSkillProgramValue(const PilotObject* pilot, int32_t range) {
    if (!HasRecords(pilot)) return 0;
    int32_t value = 0;
    ForEachKindOfRange(range, [&](int32_t kind) {
        SkillProgramPair pair{};
        // Three programs of kind 0 at 100 and two of kind 10 at 250 add up to 800.
        value += SkillProgramKindRowOf(kind).cost * GetPilotSkillProgramLevel(pilot, kind, pair);
    });
    return value;
}

// Only reads the pilot, so it must run before ClearPilotSkillPrograms zeroes the levels, and a
// second call without that clearing would add the same programs again.
void ReturnPilotSkillProgramsToStock(const PilotObject* pilot, int32_t range) {
    if (!HasRecords(pilot)) return;
    ForEachKindOfRange(range, [&](int32_t kind) {
        SkillProgramPair pair{};
        AddSkillProgramStock(kind, GetPilotSkillProgramLevel(pilot, kind, pair), false);
    });
}

void ClearPilotSkillPrograms(PilotObject* pilot, int32_t range) {
    if (!HasRecords(pilot)) return;
    PilotData& data = *pilot->data;
    // Unrecognised ranges count as all, matching ForEachKindOfRange, so the value, the return and
    // the clearing cover the same kinds.
    const bool all = range == kSkillProgramRangeAll || (!IsTeachableSkillProgramKind(range) &&
                                                       range != kSkillProgramRangeSkills &&
                                                       range != kSkillProgramRangeParameters);
    if (all || range == kSkillProgramRangeParameters) {
        for (int32_t kind = 0; kind <= kParameterKindLast; ++kind) ClearParameterField(data, kind);
    }
    if (all || range == kSkillProgramRangeSkills) {
        for (SkillProgramEntry& slot : data.skillProgram) ClearProgramSlot(slot);
    }
    if (IsTeachableSkillProgramKind(range)) {
        if (IsSkillKind(range)) {
            const int32_t skill = SkillProgramKindRowOf(range).keySetId;
            for (SkillProgramEntry& slot : data.skillProgram) {
                if (slot.group == skill) {
                    ClearProgramSlot(slot);
                    // One match is enough, because teaching reuses the slot a skill already has.
                    break;
                }
            }
        } else {
            ClearParameterField(data, range);
        }
    }
    SetPilotLevelFromExp(pilot);
}

// A null unit leaves room and code as they were. A refusal shows as room 0, with the reason in
// code.
int32_t SkillProgramInfo::RefreshRoom(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return kSkillProgramCodeNoPilot;
    SkillProgramPair pair{};
    CheckSkillProgramLearn(unit->pilot, kind, pair);
    room = pair.first;
    code = pair.second;
    return room;
}

// A squad member's crew before and after a battle or a support command: the growth record taken before, and the
// growth applied from it (experience, kills and squad defeats) with what changed level by level, spirit by spirit
// and skill by skill.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
struct CrewGrowthRecord;

// Empties the record; with a squad and a member index of 0 or more, takes that slot's unit, robot and crew (at most
// six) and each crew pilot's values before: maximum SP and stats, level, kills, kill rank, the learned spirits'
// ids and the level-driven skills' levels.
void InitCrewGrowthRecord(CrewGrowthRecord& record, rask::mt::TagDun* squad, int32_t memberIndex);
// Gives each crew pilot its experience, kills and squad defeats, records the values after and what changed, then
// recomputes the unit's parameters. The kills credited (added to the operation counter and the progress kill
// total as well); 0 without a unit.
int32_t ApplyCrewGrowth(CrewGrowthRecord& record);

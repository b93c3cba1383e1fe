// The skill programs a pilot bought at the intermission: their chip value, their release and their clearing; and the
// programs won in battle, pending until they are delivered to the stock between maps.
#pragma once
#include <cstdint>

struct PilotObject;

// The chips spent on the pilot's program `index` (-1: all of them); 0 without pilot.
int32_t GetSkillProgramChipValue(const PilotObject* pilot, int32_t index);
// Gives the skills the program (all for -1) taught back.
void ReleaseSkillPrograms(PilotObject* pilot, int32_t index);
// Empties the program entry (all for -1).
void ClearSkillPrograms(PilotObject* pilot, int32_t index);

// Kinds 0..38: pending += count (taken as a signed byte), kept within 0..127; other kinds change nothing.
void AddSkillProgramPending(int32_t kind, int32_t count);
// The pending count of kinds 0..38; 0 for other kinds.
int32_t GetSkillProgramPending(int32_t kind);

// The 38 program kinds 0..37 of the stock.
inline constexpr int32_t kSkillProgramKinds = 38;
// The kind is available (its stock is 0 or more); it has been developed at least once.
bool IsSkillProgramAvailable(int32_t kind);
bool IsSkillProgramDeveloped(int32_t kind);

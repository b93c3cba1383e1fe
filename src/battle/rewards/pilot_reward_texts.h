// Texts of a pilot that the reward record shows: the text of each of its eight level-driven skills and the text of
// its first kill-rank notice. Each is written into `out`, zero-terminated and cut after a whole character; an empty
// text when there is nothing to show.
#pragma once
#include <cstdint>
#include <span>

struct PilotObject;

inline constexpr int32_t kPilotLevelSkillCount = 8;

void GetPilotSkillText(const PilotObject* pilot, int32_t index, std::span<char> out);
void GetPilotDisplayText(const PilotObject* pilot, std::span<char> out);

// The player's stock of skill programs as gifts add to it, and the programs' names.
#pragma once
#include <cstdint>

// Adds to the stock of a skill program (flag 1: obtained as a gift).
void AddSkillProgram(int32_t program, int32_t amount, int32_t flag);
// The program's name; "ーーーー" when unknown.
const char* GetSkillProgramName(int32_t program);

// The two records of unit development kept inside GameProgress and saved with it: the TAC customisation state at
// offset 320 and the 64 skill-program entries at offset 3748. Their layouts are save format; unit development
// (unitdev/rules) owns their rules.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kTacOptionRows = 13;

// stage: completed tiers 0..4; obtained[i] non-zero once option i (1..12) was bought; damageTotal: the damage the
// player's side dealt since the intermission began, at most 0x4fffffff.
struct TacState {
    int32_t stage;
    uint8_t obtained[kTacOptionRows];
    uint8_t reserved17[3];
    uint32_t damageTotal;
};
static_assert(sizeof(TacState) == 24);
static_assert(offsetof(TacState, obtained) == 4 && offsetof(TacState, damageTotal) == 20);

inline constexpr int32_t kSkillProgramEntries = 64;

// One kind's entry. stock: programs held, -1 while the kind is not available; total: programs added by developing,
// counted gifts and deliveries; pending: programs won since the last delivery (0..127). The live record starts
// with stock -1 in every entry.
struct SkillProgramState {
    int32_t stock;
    int32_t total;
    uint8_t reserved8;
    uint8_t developed;
    int8_t pending;
    uint8_t reserved11[13];
};
inline constexpr SkillProgramState kUnavailableSkillProgram = {-1, 0, 0, 0, 0, {}};
static_assert(sizeof(SkillProgramState) == 24);
static_assert(offsetof(SkillProgramState, developed) == 9 && offsetof(SkillProgramState, pending) == 10);

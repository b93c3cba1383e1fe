// The constant tables of the skill programs: the 39 kinds (key-set id, cost, step, follow-up list, listed flag,
// name key), the pilots barred from a kind and the pilots whose level in a skill programs may raise is capped.
#pragma once
#include <array>
#include <cstdint>

// Follow-up lists hold at most three kinds; -1 ends a shorter one.
struct SkillProgramKindRow {
    int32_t keySetId;
    int16_t cost;  // TacP per program
    int16_t step;  // what one program adds
    std::array<int8_t, 3> followUps;
    uint8_t listed;
    int8_t raises;  // stat 1..6, terrain rank 1..4 or skill key 1..28; 0 for kind 38
    const char* nameKey;
};

inline constexpr std::array<SkillProgramKindRow, 39> kSkillProgramKindTable = {{
    {50, 100, 5, {-1, -1, -1}, 1, 1, "SklGrpName_Mel"},
    {51, 100, 5, {-1, -1, -1}, 1, 2, "SklGrpName_Rng"},
    {52, 100, 5, {-1, -1, -1}, 1, 5, "SklGrpName_Def"},
    {53, 100, 5, {-1, -1, -1}, 1, 6, "SklGrpName_Man"},
    {54, 100, 5, {-1, -1, -1}, 1, 3, "SklGrpName_Evd"},
    {55, 100, 5, {-1, -1, -1}, 1, 4, "SklGrpName_Hit"},
    {56, 250, 1, {-1, -1, -1}, 1, 1, "SklGrpName_Air"},
    {57, 250, 1, {-1, -1, -1}, 1, 2, "SklGrpName_Grd"},
    {58, 250, 1, {-1, -1, -1}, 1, 3, "SklGrpName_Wtr"},
    {59, 250, 1, {-1, -1, -1}, 1, 4, "SklGrpName_Spc"},
    {1, 250, 1, {12, -1, -1}, 1, 1, "SklGrpName_SupportAtk"},
    {2, 350, 1, {-1, -1, -1}, 1, 2, "SklGrpName_AttackAgain"},
    {3, 300, 1, {19, 20, -1}, 1, 3, "SklGrpName_SupportMaster"},
    {4, 250, 1, {21, 22, -1}, 1, 4, "SklGrpName_SupportDef"},
    {5, 100, 1, {15, 16, -1}, 1, 5, "SklGrpName_FightSpr"},
    {6, 250, 1, {17, -1, -1}, 1, 6, "SklGrpName_WillUpAtk"},
    {7, 250, 1, {17, -1, -1}, 1, 7, "SklGrpName_WillUpDef"},
    {8, 100, 1, {-1, -1, -1}, 1, 8, "SklGrpName_OverWill"},
    {9, 50, 1, {24, 25, 29}, 1, 9, "SklGrpName_Tenacity"},
    {10, 150, 1, {11, -1, -1}, 1, 10, "SklGrpName_EneSave"},
    {11, 150, 1, {11, -1, -1}, 1, 11, "SklGrpName_AmoSave"},
    {12, 100, 1, {23, -1, -1}, 1, 12, "SklGrpName_Intuition"},
    {13, 100, 1, {23, -1, -1}, 1, 13, "SklGrpName_Guard"},
    {14, 250, 1, {26, -1, -1}, 1, 14, "SklGrpName_Protection"},
    {15, 100, 1, {10, 13, -1}, 1, 15, "SklGrpName_SizeGapCorrect"},
    {16, 200, 1, {14, -1, -1}, 1, 16, "SklGrpName_ProtectWill"},
    {17, 300, 1, {-1, -1, -1}, 1, 17, "SklGrpName_HitAndAway"},
    {18, 300, 1, {28, -1, -1}, 1, 18, "SklGrpName_RepairSkill"},
    {19, 350, 1, {31, -1, -1}, 1, 19, "SklGrpName_SupplySkill"},
    {20, 150, 1, {30, -1, -1}, 1, 20, "SklGrpName_PartsThrow"},
    {21, 100, 1, {27, -1, -1}, 1, 21, "SklGrpName_SPUp"},
    {22, 200, 1, {-1, -1, -1}, 1, 22, "SklGrpName_AceProud"},
    {23, 2000, 1, {-1, -1, -1}, 0, 23, "SklGrpName_Attacker"},
    {24, 1500, 1, {-1, -1, -1}, 0, 24, "SklGrpName_Counter"},
    {25, 1500, 1, {-1, -1, -1}, 0, 25, "SklGrpName_Dash"},
    {26, 2000, 1, {-1, -1, -1}, 0, 26, "SklGrpName_SPRecover"},
    {27, 800, 1, {-1, -1, -1}, 0, 27, "SklGrpName_Concentration"},
    {28, 2000, 1, {-1, -1, -1}, 0, 28, "SklGrpName_TacticalWait"},
    {50, 0, 0, {-1, -1, -1}, 0, 0, "SklGrpName_Mel"},
}};

// Made available by a new game.
inline constexpr std::array<int8_t, 11> kSkillProgramInitialKinds = {18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// {character number (the high 16 bits of a pilot id), 0, kind} / {character number, cap, kind}.
struct SkillProgramPilotRow {
    uint16_t character;
    uint16_t value;
    uint32_t kind;
};

inline constexpr uint16_t kSkillProgramBarredCharacter = 0x8010;

inline constexpr std::array<SkillProgramPilotRow, 10> kSkillProgramBarTable = {{
    {0xc220, 0, 19}, {0xc660, 0, 19}, {0xc670, 0, 19}, {0xc680, 0, 19}, {0x9c20, 0, 19},
    {0xbc50, 0, 20}, {0xcad0, 0, 20}, {0xbe40, 0, 20},
    {0x8f90, 0, 24}, {0xc3d0, 0, 24},
}};

// Every row caps kind 24: the first row 2, the next 49 rows 3, the next 10 rows 2, the last 9 rows 1. The demo cast's
// characters stand in the blocks they belong to; the other rows are the numbers 0xd000 + 0x10 n that the content
// keeps for pilots still to come.
inline constexpr std::array<SkillProgramPilotRow, 69> kSkillProgramCapTable = {{
    {0xbc50, 2, 24},
    // cap 3 (49 rows)
    {0xc220, 3, 24}, {0x8f60, 3, 24}, {0x99d0, 3, 24}, {0x9ab0, 3, 24}, {0x9b90, 3, 24}, {0xd010, 3, 24},
    {0xd020, 3, 24}, {0xd030, 3, 24}, {0xd040, 3, 24}, {0xd050, 3, 24}, {0xd060, 3, 24}, {0xd070, 3, 24},
    {0xd080, 3, 24}, {0xd090, 3, 24}, {0xd0a0, 3, 24}, {0xd0b0, 3, 24}, {0xd0c0, 3, 24}, {0xd0d0, 3, 24},
    {0xd0e0, 3, 24}, {0xd0f0, 3, 24}, {0xd100, 3, 24}, {0xd110, 3, 24}, {0xd120, 3, 24}, {0xd130, 3, 24},
    {0xd140, 3, 24}, {0xd150, 3, 24}, {0xd160, 3, 24}, {0xd170, 3, 24}, {0xd180, 3, 24}, {0xd190, 3, 24},
    {0xd1a0, 3, 24}, {0xd1b0, 3, 24}, {0xd1c0, 3, 24}, {0xd1d0, 3, 24}, {0xd1e0, 3, 24}, {0xd1f0, 3, 24},
    {0xd200, 3, 24}, {0xd210, 3, 24}, {0xd220, 3, 24}, {0xd230, 3, 24}, {0xd240, 3, 24}, {0xd250, 3, 24},
    {0xd260, 3, 24}, {0xd270, 3, 24}, {0xd280, 3, 24}, {0xd290, 3, 24}, {0xd2a0, 3, 24}, {0xd2b0, 3, 24},
    {0xd2c0, 3, 24},
    // cap 2 (10 rows)
    {0x8030, 2, 24}, {0x8040, 2, 24}, {0x9ba0, 2, 24}, {0xd2d0, 2, 24}, {0xd2e0, 2, 24}, {0xd2f0, 2, 24},
    {0xd300, 2, 24}, {0xd310, 2, 24}, {0xd320, 2, 24}, {0xd330, 2, 24},
    // cap 1 (9 rows)
    {0xa860, 1, 24}, {0x8050, 1, 24}, {0x9bb0, 1, 24}, {0xd340, 1, 24}, {0xd350, 1, 24}, {0xd360, 1, 24},
    {0xd370, 1, 24}, {0xd380, 1, 24}, {0xd390, 1, 24},
}};

// Kinds 0..37, which can be developed and taught.
inline constexpr bool IsTeachableSkillProgramKind(int32_t kind) { return kind >= 0 && kind < 38; }
// Kinds 0..38, which have a table row.
inline constexpr bool HasSkillProgramKindRow(int32_t kind) { return kind >= 0 && kind <= 38; }
inline constexpr const SkillProgramKindRow& SkillProgramKindRowOf(int32_t kind) {
    return kSkillProgramKindTable[static_cast<std::size_t>(kind)];
}

// TAC customisation: the twelve options bought with TacP in four tiers of three, the persistent state in
// GameProgress (stage, obtained options, the damage total of the current stage) and every rule query the unit rules,
// the battle and the stage result ask of it. Options 7 to 9 apply while a squad is charged: its tension is at least 3
// or its tension latch is set; a granted charged test sets the latch, so the effect lasts after the tension is spent
// until the latch is cleared (placing the squad clears it with the tension).
#pragma once
#include <cstdint>

#include "app/progress/unit_dev_progress.h"
#include "intermission/seams/tac_state.h"

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

struct TacOption {
    int32_t index;
    int32_t tier;
    int32_t cost;  // TacP
    const char* nameKey;
    const char* helpKey;
    const char* textKey;
};

inline constexpr int32_t kTacTierMax = 4;
inline constexpr uint32_t kTacDamageTotalMax = 0x4fffffff;
inline constexpr int32_t kTacMoneyBonusMax = 999999;

// Row 0 is a placeholder that is never offered.
inline constexpr TacOption kTacOptions[kTacOptionRows] = {
    {0, 0, 0, "Com_Bar5", "Com_Bar5", "Com_Bar5"},
    {1, 1, 400, "TACCustomize_1A_Name", "TACCustomize_1A_Help", "TACCustomize_1A_Text"},
    {2, 1, 400, "TACCustomize_1B_Name", "TACCustomize_1B_Help", "TACCustomize_1B_Text"},
    {3, 1, 400, "TACCustomize_1C_Name", "TACCustomize_1C_Help", "TACCustomize_1C_Text"},
    {4, 2, 800, "TACCustomize_2A_Name", "TACCustomize_2A_Help", "TACCustomize_2A_Text"},
    {5, 2, 800, "TACCustomize_2B_Name", "TACCustomize_2B_Help", "TACCustomize_2B_Text"},
    {6, 2, 800, "TACCustomize_2C_Name", "TACCustomize_2C_Help", "TACCustomize_2C_Text"},
    {7, 3, 1600, "TACCustomize_3A_Name", "TACCustomize_3A_Help", "TACCustomize_3A_Text"},
    {8, 3, 1600, "TACCustomize_3B_Name", "TACCustomize_3B_Help", "TACCustomize_3B_Text"},
    {9, 3, 1600, "TACCustomize_3C_Name", "TACCustomize_3C_Help", "TACCustomize_3C_Text"},
    {10, 4, 3200, "TACCustomize_4A_Name", "TACCustomize_4A_Help", "TACCustomize_4A_Text"},
    {11, 4, 3200, "TACCustomize_4B_Name", "TACCustomize_4B_Help", "TACCustomize_4B_Text"},
    {12, 4, 3200, "TACCustomize_4C_Name", "TACCustomize_4C_Help", "TACCustomize_4C_Text"},
};

// ---- State (GetTacState, GetTacStage and SetTacStage: intermission/seams/tac_state.h) ----

// Stage 0, nothing obtained, damage total 0 (a new game).
void InitTacState(TacState& state);
// Field-by-field copy.
void CopyTacState(const TacState& from, TacState& to);
// Damage total to 0 (every intermission start).
void ResetTacDamageTotal(TacState& state);
// Damage total += amount, the sum capped at 0x4fffffff (once per battle: what the player's side dealt).
void AddTacDamageTotal(uint32_t amount);

// ---- Table queries; an index above 12 (or below 0) reads as stated ----

// The cost; 0 outside the table.
int32_t GetTacOptionCost(int32_t i);
// Line 0 of the option's name text (row 0's outside the table); null while the scene text table has none.
const char* GetTacOptionName(int32_t i);
// The option's text key (row 0's outside the table).
const char* GetTacOptionTextKey(int32_t i);
// Rows of the tier whose option is not obtained.
int32_t CountTacTierMissing(int32_t tier);
// The TacP held is at least the cost; false outside the table.
bool CanAffordTacOption(int32_t i);
// Not obtained yet; false outside the table.
bool IsTacOptionOpen(int32_t i);

// ---- Rule queries ----

// Phase start of an active player squad: +3 SP (option 1), +10 HP and EN percent (option 2), +2 Will (option 3).
int32_t GetTacSpRegenBonus();
int32_t GetTacHpEnRegenBonus();
int32_t GetTacWillRegenBonus();
// While charged (each sets the squad's tension latch when granted): +10 maximum Will (option 7), critical damage
// 140 instead of 125 percent (option 8), +1 movement (option 9).
int32_t GetTacMaxWillBonus(rask::mt::TagDun* tag);
int32_t GetCriticalMultiplier(rask::mt::TagDun* tag);
int32_t GetTacMoveBonus(rask::mt::TagDun* tag);
// Option 11: a placed squad's tension starts at 1.
bool HasTacStartCounterBonus();
// Option i obtained and the squad charged (the status screens' active marks); false above 12.
bool IsTacOptionActiveOnTag(rask::mt::TagDun* tag, int32_t i);
// Stage end: damage total / 20 (option 4) + damage total / 40 (option 6), at most 999,999.
int32_t GetTacMoneyBonus();
// Stage end: 10 (option 5) + 5 (option 6) TacP for each stage kill of the player's pilots.
int32_t GetTacChipBonus();
// A unit placed for a sortie (nothing with skip): each crew pilot gets the sortie mark, +10 Will (option 12) and
// +20 SP (option 10).
void ApplyTacSortieBonus(vela::mt::Coordinator* unit, bool skip);

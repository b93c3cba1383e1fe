// The battle preparation window (task kind 14): its open record, and the window as the map sequence opens it for a
// computer's attack and runs its manager.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

struct BattlePrepareParams {
    int32_t swapped = 0;  // the target's side ranks before the attacker's
    rask::mt::TagDun* attacker = nullptr;
    rask::mt::TagDun* target = nullptr;
    int32_t weaponSlot = -1;
    int32_t rowValue = 0;
    int32_t rowData = 0;
    int32_t easyDisplay = 0;  // 1: the simplified battle display
    int32_t planValue = 0;
    int32_t valueA = 0;           // the attack's two mode values, handed to the preparation state with the attacker
    int32_t valueB = 0;
    int32_t targetMember = 0;     // 2: the defender's member 1 is the attacked member; else member 0
    uint8_t keepResponse = 0;     // 0: the counter-weapon command first sets the defender's response to counter
    int32_t formationChoice = 0;  // carried by the formation selection
};

inline constexpr int kBattlePrepareTask = 14;

// Opens the window for a computer's attack.
void OpenBattlePrepareForAttack(const BattlePrepareParams& params);
// Runs the window manager one frame; 1 when it reports that all its windows are to close.
int32_t UpdateBattlePrepareWindows();
// Closes the window list.
void CloseGlobalWindowList();
// The attacker and defender squads of the prepared battle.
void GetBattlePair(rask::mt::TagDun*& attacker, rask::mt::TagDun*& defender);

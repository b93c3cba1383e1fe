// The battle preparation window as the map sequence opens it for a computer's attack and runs its manager.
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
};

// Opens the window for a computer's attack.
void OpenBattlePrepareForAttack(const BattlePrepareParams& params);
// Runs the window manager one frame; 1 when it reports that all its windows are to close.
int32_t UpdateBattlePrepareWindows();
// Closes the window list.
void CloseGlobalWindowList();
// The attacker and defender squads of the prepared battle.
void GetBattlePair(rask::mt::TagDun*& attacker, rask::mt::TagDun*& defender);

// Test control and observation of the battle-animation stand-in.
#pragma once

namespace standin {

// Frames a battle or demo battle lasts before it reports its end (0 at start: ends in its first step), and the
// result of a demo battle (2 at start).
void SetBattleAnimationLength(int frames);
void SetDemoBattleResult(int result);
// The demo battle started last (-1 when none since the last reset).
int LastDemoBattle();
void ResetBattleAnimationStandIn();

}  // namespace standin

// Test control and observation of the battle loaders' stand-in.
#pragma once

namespace standin {

// Frames a demo battle runs before it reports its end (0 at start: it ends in its first step), and the result it
// then reports (2 at start).
void SetDemoBattleLength(int frames);
void SetDemoBattleResult(int result);
// The demo entry started last (-1 when none since the last reset).
int LastDemoBattle();
void ResetDemoLoaderStandIn();

}  // namespace standin

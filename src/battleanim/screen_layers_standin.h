// Test control of the screen layers' stand-in.
#pragma once

namespace standin {

// While held, a playing or stopping battle movie stays so (as while the player still runs it); false at start.
void HoldBattleMovie(bool held);

}  // namespace standin

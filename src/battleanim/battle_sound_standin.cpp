// Stand-in: no battle quotes or voices are played yet, so the voice players are always idle and the sound request
// and the quote override are kept without effect.
#include "battleanim/battle_sound.h"

void ResetSoundRequest(BattleSoundRequest& request) { request = BattleSoundRequest{}; }

void SetQuoteOverride(uint8_t, int16_t, uint8_t) {}

void ClearVoiceState() {}

void StopVoices() {}

bool AllVoicesIdle() { return true; }

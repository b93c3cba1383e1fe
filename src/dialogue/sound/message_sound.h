// The message layer's voices, music and sound effects over the sound manager and the event layer's music services. Voice channels 0 and 1 are its two voice
// players. Sound effects pass a gate that lets one effect through per frame: the engine's frame step opens it
// (broadcast event 9) and a played effect closes it (event 10).
#pragma once
#include <cstdint>

bool IsVoicePlaying(int32_t channel);
bool IsVoiceStopped(int32_t channel);
// False for a cue below 0 or a channel other than 0 and 1; the mode has no effect.
bool PlayVoice(int32_t cue, int32_t channel, int32_t mode);
// Stops the channel's voice when it plays; always true.
bool StopVoiceIfPlaying(int32_t channel);

// While the gate is open: plays the effect (pitch 0) and, when it was queued, broadcasts event 10 and answers true.
bool PlaySeIfEnabled(int32_t cue);
// The broadcaster's handlers of events 9 and 10.
void OpenSoundGate();
void CloseSoundGate();
bool IsSoundGateOpen();

// 1 during the event skip, otherwise whether music plays.
bool IsBgmPlaying();
// False for an id below 0; otherwise plays the BGM of the id (during the event skip it is only remembered for the
// skip's end); true when that answered 0 or -2, the answers counted as accepted.
bool RequestBgmChecked(int32_t id, int32_t hold);
// Stops the BGM with the fade index; nothing during the event skip.
int StopBgmWithFade(int32_t fadeIndex);

// The map camera's turn to the unit of the pilot about to speak in a map dialogue. The dialogue layer's persons start
// it before a speaker talks and wait until it is done; story demos and a hidden map view have no focus.
// Main thread only.
#pragma once
#include <cstdint>

// The camera speed index of a focus that does not jump: the event scripts' default scroll (preset 3), centred over
// the player's cursor-move setting.
inline constexpr int32_t kSpeakerFocusSpeedIndex = 3;

// For a map dialogue with an active map view: the pilot's cursor cell is looked up, the map cursor hidden unless the
// lookup keeps it shown, and the camera scrolled there (at once when the lookup asks for a fast camera): 1. -1 when
// the running scene is a story demo, the map view is not active or the lookup fails; nothing is changed then.
int32_t StartSpeakerFocus(int32_t pilotId);
// 0 while the camera is busy. Otherwise 1, and a cursor that was shown before the focus hid it is shown again.
int32_t IsSpeakerFocusDone();

// Tests and start-up: no focus has hidden the cursor.
void ResetSpeakerFocus();

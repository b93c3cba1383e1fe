// What the dialog windows read of the player: action bits of the input manager, the mouse in the 1920 x 1080
// reference space, and the system sound cues they answer with.
#pragma once
#include <cstdint>

namespace dialoginput {

// Action bits the dialogs ask about.
inline constexpr int kOk = 0;
inline constexpr int kCancel = 1;
inline constexpr int kUp = 2;
inline constexpr int kDown = 3;
inline constexpr int kLeft = 4;
inline constexpr int kRight = 5;
inline constexpr int kSpecial1 = 25;
inline constexpr int kAnyInput = 47;

// System sound cues.
inline constexpr int kCueCursor = 5;
inline constexpr int kCueRefuse = 6;
inline constexpr int kCueCancel = 7;
inline constexpr int kCueDecide = 18;

// Pressed this frame / auto-repeat pulse this frame.
bool Triggered(int bit);
bool Repeated(int bit);

// The mouse of this frame: position in reference pixels, a left press this frame and movement, both only while
// mouse input is enabled.
struct Pointer {
    float x = 0;
    float y = 0;
    bool click = false;
    bool moved = false;
};
Pointer ReadPointer();

// Plays a system sound cue of bank 0; a negative cue plays nothing.
void PlayCue(int32_t cue);

}  // namespace dialoginput

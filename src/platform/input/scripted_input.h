// Key presses for end-to-end tests: when DUN_INPUT_FILE names a file, every line appended to it names one key (an
// SDL key name such as "Return" or "Left"), which goes down in the next frame and is held for five frames, as a
// player's tap is (the next line is read in the frame after its release). Without the variable nothing is read.
#pragma once

namespace plat::input {

// Once a frame, before the devices take their frame state.
void PumpScriptedInput();

}  // namespace plat::input

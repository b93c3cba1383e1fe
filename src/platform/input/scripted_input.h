// Key presses for end-to-end tests: when DUN_INPUT_FILE names a file, every line appended to it names one key (an
// SDL key name such as "Return" or "Left"), which goes down in the next frame and is held for five frames, as a
// player's tap is (the next line is read in the frame after its release). A line "wait <n>" lets n frames pass
// without a key; a line "text <words>" types the words into a text field that is open (one text event); a line
// "draws off" or "draws on" stops or resumes drawing from that frame on (see SetScriptedDrawSwitch). Without the
// variable nothing is read.
//
// DUN_LOCKSTEP=1 makes a run's frames independent of the machine's speed and of the process writing the file: a
// frame that finds no further line waits for one (telling the wait notice first), unless the desktop has asked the
// game to quit, and the frame loop waits for the file layer's thread before each frame.
#pragma once

namespace plat::input {

// Once a frame, before the devices take their frame state.
void PumpScriptedInput();

// Whether DUN_LOCKSTEP=1 asks for lockstep frames (read once, at the first call).
bool IsLockstepRun();
// Called each time a lockstep frame starts waiting for the next line (null: nothing).
void SetScriptedInputWaitNotice(void (*notice)());
// Called with false for a "draws off" line and true for "draws on" (null: such lines do nothing). A run that plays
// the game for its states turns off the drawing of frames whose pictures nothing reads: rasterizing them in software
// is most of such a run's time, and the game's logic does not depend on what was drawn.
void SetScriptedDrawSwitch(void (*drawSwitch)(bool on));

}  // namespace plat::input

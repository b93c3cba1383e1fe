// Answers the save layer's message box in tests that run event scripts: after a set number of frame ends the
// "Ok" action is pressed while the box is open (first choice), and released otherwise.
#pragma once

namespace testsupport {

// "Ok" is pressed at the frame end that follows `frames` earlier frame ends (0: the first).
void ArmSaveBoxConfirm(int frames);
// Call at every frame end of the script runner.
void SaveBoxFrameEnd();
// Closes the box and both general dialog windows, releases "Ok" (a box left open by a test must not outlive the
// allocations its OK button lives in).
void ResetSaveBox();

}  // namespace testsupport

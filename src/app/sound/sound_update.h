// The sound manager's per-frame step, which the main sequence runs every frame and the file-loading layer's
// blocking waits run on every step, so that music streaming and sound commands go on during loads.
#pragma once

void UpdateSound();
// On: every UpdateSound also mixes one frame's samples (a 60th of a second) on the calling thread, for a kit started
// without a device in a run whose frames follow no clock; playbacks then start, fade and end on the same updates in
// every run. Off (the default, and after ShutdownSound): the device's thread mixes at its own rate.
void SetSoundMixedPerUpdate(bool on);

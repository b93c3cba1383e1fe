// The sound manager's per-frame step, which the main sequence runs every frame and the file-loading layer's
// blocking waits run on every step, so that music streaming and sound commands go on during loads.
#pragma once

void UpdateSound();

// Test observation of the 2D library stand-in: how often the 2D frame was ended and at what scale.
#pragma once

namespace standin {

struct GLibFrameEnds {
    int endFrames = 0;
    float lastScale = 0.0f;
    int aspectUpdates = 0;
};

GLibFrameEnds GetGLibFrameEnds();
void ResetGLibFrameEnds();

}  // namespace standin

// The default transform nodes a playback copies its camera chain and overlay nodes from.
#pragma once

#include "battleanim/scene/transform_node.h"

struct DefaultNodes {
    TransformNode root;      // the 640 x 360 design space onto the 1920 x 1080 screen, origin at its centre
    TransformNode identity;
    TransformNode depth380;  // the identity moved to z 380
    TransformNode depth256;  // the identity moved to z 256
};

// Rebuilt at every playback begin.
void BuildDefaultNodes(DefaultNodes& nodes);

#include "battleanim/scene/default_nodes.h"

namespace {

// The design space is 640 x 360 units drawn three times larger on the 1920 x 1080 screen, its origin at the
// screen's centre.
constexpr float kDesignScale = 1920.0f / 640.0f;
constexpr float kDesignOriginX = 1920.0f / 2;
constexpr float kDesignOriginY = 1080.0f / 2;

}  // namespace

void BuildDefaultNodes(DefaultNodes& nodes) {
    ResetNode(nodes.identity);
    nodes.root = nodes.identity;
    nodes.root.s[0] = kDesignScale;
    nodes.root.s[1] = kDesignScale;
    nodes.root.t[0] = kDesignOriginX;
    nodes.root.t[1] = kDesignOriginY;
    nodes.depth380 = nodes.identity;
    nodes.depth380.t[2] = 380.0f;
    nodes.depth256 = nodes.identity;
    nodes.depth256.t[2] = 256.0f;
}

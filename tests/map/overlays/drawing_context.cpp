// The 2D layer's drawing context for the overlays' drawing tests.
#include "draw2d/draw2d_fixture.cpp"

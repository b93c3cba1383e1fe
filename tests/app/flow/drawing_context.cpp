// The 2D layer's drawing context for the frame-end tests, shared with the 2D layer's own tests.
#include "draw2d/draw2d_fixture.cpp"

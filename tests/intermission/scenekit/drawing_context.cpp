// The 2D layer's drawing context for the scene kit's drawing tests.
#include "draw2d/draw2d_fixture.cpp"

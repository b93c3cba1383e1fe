// The 2D layer's drawing context for the event layer's picture and text tests.
#include "draw2d/draw2d_fixture.cpp"

// The 2D layer's drawing context of the first stage's test (one window per test program).
#include "draw2d/draw2d_fixture.cpp"

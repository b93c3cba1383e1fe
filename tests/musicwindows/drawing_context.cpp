// The 2D layer's drawing context of the BGM settings windows' drawing tests (one window per test program).
#include "draw2d/draw2d_fixture.cpp"

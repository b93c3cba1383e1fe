// The classes the UI task framework builds for the kinds of its table (ui/task_factory.h). They are the windows of
// every floor, so the top of the house registers them: at start-up before the UI task system starts, and in every
// program that runs the game's parts without the start-up (the tests' main, the benchmarks). Registering again
// changes nothing.
#pragma once

void RegisterUITaskClasses();

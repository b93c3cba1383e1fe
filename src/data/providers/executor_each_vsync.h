// The per-frame executor list of the encyclopedia layer: objects stepped once a frame by the main sequence. Nothing
// in the game registers one, so a frame's run visits nothing; the list is kept for the objects that may.
#pragma once
#include <vector>

// An object the list steps once a frame.
class PerFrameExecutable {
public:
    virtual ~PerFrameExecutable() = default;
    virtual void StepEachVSync() = 0;
};

class ExecutorEachVSync {
public:
    // Steps every listed object, in order, skipping empty places.
    void RunAll();

private:
    std::vector<PerFrameExecutable*> list_;
};

// Created on first use, with an empty list.
ExecutorEachVSync& GetExecutorEachVSync();
// Deletes it (the game manager's teardown); the next GetExecutorEachVSync makes a new one.
void DestroyExecutorEachVSync();

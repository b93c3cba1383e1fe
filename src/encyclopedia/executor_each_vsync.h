// The per-frame executor list of the encyclopedia layer.
#pragma once

class ExecutorEachVSync {
public:
    // Runs every registered executor once.
    void RunAll();
};

// Created on first use.
ExecutorEachVSync& GetExecutorEachVSync();
// Deletes it (the game manager's teardown); the next GetExecutorEachVSync makes a new one.
void DestroyExecutorEachVSync();

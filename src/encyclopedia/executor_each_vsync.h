// The per-frame executor list of the encyclopedia layer.
#pragma once

class ExecutorEachVSync {
public:
    // Runs every registered executor once.
    void RunAll();
};

// Created on first use.
ExecutorEachVSync& GetExecutorEachVSync();

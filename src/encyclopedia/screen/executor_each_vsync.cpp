#include "data/providers/executor_each_vsync.h"

namespace {
ExecutorEachVSync* g_executors = nullptr;
}

void ExecutorEachVSync::RunAll() {
    for (PerFrameExecutable* object : list_) {
        if (object != nullptr) object->StepEachVSync();
    }
}

ExecutorEachVSync& GetExecutorEachVSync() {
    if (g_executors == nullptr) g_executors = new ExecutorEachVSync();
    return *g_executors;
}

void DestroyExecutorEachVSync() {
    delete g_executors;
    g_executors = nullptr;
}

/*
 * Steps the listed per-frame objects in list order, passing over null entries; the executor itself
 * is a heap singleton.
 */
#include "data/providers/executor_each_vsync.h"

#include "data/heap_singleton.h"

void ExecutorEachVSync::RunAll() {
    for (PerFrameExecutable* object : list_) {
        if (object != nullptr) object->StepEachVSync();
    }
}

ExecutorEachVSync& GetExecutorEachVSync() { return *HeapSingleton<ExecutorEachVSync>::Get(); }

void DestroyExecutorEachVSync() { HeapSingleton<ExecutorEachVSync>::Destroy(); }

// Stand-in: no executors are registered.
#include "encyclopedia/executor_each_vsync.h"

void ExecutorEachVSync::RunAll() {}

namespace {
ExecutorEachVSync* g_executors = nullptr;
}

// Creation and DestroyExecutorEachVSync share the plain pointer without a lock, so callers on
// several threads would need their own ordering.
ExecutorEachVSync& GetExecutorEachVSync() {
    if (g_executors == nullptr) g_executors = new ExecutorEachVSync();
    return *g_executors;
}

void DestroyExecutorEachVSync() {
    delete g_executors;
    // Null lets a repeated call delete nothing and makes GetExecutorEachVSync allocate again.
    g_executors = nullptr;
}

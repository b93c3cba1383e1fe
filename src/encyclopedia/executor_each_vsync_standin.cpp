// Stand-in: no executors are registered.
#include "encyclopedia/executor_each_vsync.h"

void ExecutorEachVSync::RunAll() {}

ExecutorEachVSync& GetExecutorEachVSync() {
    static ExecutorEachVSync executors;
    return executors;
}

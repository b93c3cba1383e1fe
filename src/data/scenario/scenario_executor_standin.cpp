// Stand-in: the singleton exists and holds nothing.
#include "data/scenario/scenario_executor.h"

#include "data/heap_singleton.h"

namespace rask::mt {

ScenarioExecutor* ScenarioExecutor::Instance() { return HeapSingleton<ScenarioExecutor>::Get(); }
void DestroyScenarioExecutor() { HeapSingleton<ScenarioExecutor>::Destroy(); }

}  // namespace rask::mt

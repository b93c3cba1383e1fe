// Stand-in: the singleton exists and holds nothing.
#include "data/services/enemy_unit_list.h"

#include "data/heap_singleton.h"

namespace vela::mt {

EnemyUnitList* EnemyUnitList::Instance() { return HeapSingleton<EnemyUnitList>::Get(); }
void EnemyUnitList::DestroyInstance() { HeapSingleton<EnemyUnitList>::Destroy(); }

}  // namespace vela::mt

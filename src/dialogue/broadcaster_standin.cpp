// Stand-in: the singleton exists and holds nothing.
#include "dialogue/broadcaster.h"

#include "data/heap_singleton.h"

namespace rask::mt {

BroadCaster* BroadCaster::Instance() { return HeapSingleton<BroadCaster>::Get(); }
void DestroyBroadCaster() { HeapSingleton<BroadCaster>::Destroy(); }

}  // namespace rask::mt

// Stand-in: the singleton exists and holds nothing.
#include "data/exchange/service_at_intermission.h"

#include "data/heap_singleton.h"

namespace vela::mt {

ServiceAtIntermission* ServiceAtIntermission::Instance() { return HeapSingleton<ServiceAtIntermission>::Get(); }
void ServiceAtIntermission::DestroyInstance() { HeapSingleton<ServiceAtIntermission>::Destroy(); }

}  // namespace vela::mt

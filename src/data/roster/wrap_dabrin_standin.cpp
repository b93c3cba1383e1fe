// Stand-in: the singleton exists and holds nothing.
#include "data/roster/wrap_dabrin.h"

#include "data/heap_singleton.h"

namespace vela::mt {

WrapDabrin* WrapDabrin::Instance() { return HeapSingleton<WrapDabrin>::Get(); }
void DestroyWrapDabrin() { HeapSingleton<WrapDabrin>::Destroy(); }

}  // namespace vela::mt

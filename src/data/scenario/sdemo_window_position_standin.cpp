// Stand-in: the singleton exists and holds nothing.
#include "data/scenario/sdemo_window_position.h"

#include "data/heap_singleton.h"

namespace rask::mt {

SDemoWindowPositionInfo* SDemoWindowPositionInfo::Instance() { return HeapSingleton<SDemoWindowPositionInfo>::Get(); }
void DestroySDemoWindowPositionInfo() { HeapSingleton<SDemoWindowPositionInfo>::Destroy(); }

}  // namespace rask::mt

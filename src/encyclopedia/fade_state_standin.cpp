// Stand-in: the singleton exists and holds nothing.
#include "encyclopedia/fade_state.h"

#include "data/heap_singleton.h"

namespace rask::mt {

FadeState* FadeState::Instance() { return HeapSingleton<FadeState>::Get(); }
void ReleaseFadeState() { HeapSingleton<FadeState>::Destroy(); }

}  // namespace rask::mt

// Stand-in: the singleton exists and holds nothing.
#include "music/music_wrap.h"

#include "data/heap_singleton.h"

namespace rask::mt {

MusicWrap* MusicWrap::Instance() { return HeapSingleton<MusicWrap>::Get(); }
void MusicWrap::DestroyInstance() { HeapSingleton<MusicWrap>::Destroy(); }

}  // namespace rask::mt

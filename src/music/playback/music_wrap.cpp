/*
 * Provides the single heap-kept wrapper object, whose executor is a callback that answers true,
 * through HeapSingleton for both creation and destruction.
 */
#include "data/providers/music_wrap.h"

#include "data/heap_singleton.h"

namespace rask::mt {

namespace {
bool WrapReady() { return true; }
}  // namespace

MusicWrap::MusicWrap() : executor_(std::make_unique<TypeCallback<bool (*)()>>(WrapReady)) {}

MusicWrap* MusicWrap::Instance() { return HeapSingleton<MusicWrap>::Get(); }
void MusicWrap::DestroyInstance() { HeapSingleton<MusicWrap>::Destroy(); }

}  // namespace rask::mt

// Stand-in: the singleton exists and holds nothing.
#include "encyclopedia/wrap_face.h"

#include "data/heap_singleton.h"

namespace rask::mt {

WrapFace* WrapFace::Instance() { return HeapSingleton<WrapFace>::Get(); }
void WrapFace::DestroyInstance() { HeapSingleton<WrapFace>::Destroy(); }

}  // namespace rask::mt

// Stand-in: the singleton exists and holds nothing; a face request is refused (4) for id -1 or a sub-id of 40 or
// more and otherwise done at once.
#include "encyclopedia/wrap_face.h"

#include "data/heap_singleton.h"

namespace rask::mt {

WrapFace* WrapFace::Instance() { return HeapSingleton<WrapFace>::Get(); }
void WrapFace::DestroyInstance() { HeapSingleton<WrapFace>::Destroy(); }

int WrapFace::RequestFace(int32_t id, uint16_t subId, const FaceRequest*) { return id == -1 || subId >= 40 ? 4 : 1; }
int WrapFace::PollFace(int32_t) { return 1; }

}  // namespace rask::mt

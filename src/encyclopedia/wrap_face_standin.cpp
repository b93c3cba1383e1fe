// Stand-in: the singleton exists and holds nothing; a face request is refused (4) for id -1 or a sub-id of 40 or
// more and otherwise done at once, unless a test sets the answers.
#include "encyclopedia/wrap_face.h"

#include "data/heap_singleton.h"
#include "encyclopedia/wrap_face_standin.h"

standin::FaceLoaderControl& standin::FaceLoader() {
    static FaceLoaderControl control;
    return control;
}

void standin::ResetFaceLoader() { FaceLoader() = FaceLoaderControl{}; }

namespace rask::mt {

WrapFace* WrapFace::Instance() { return HeapSingleton<WrapFace>::Get(); }
void WrapFace::DestroyInstance() { HeapSingleton<WrapFace>::Destroy(); }

int WrapFace::RequestFace(int32_t id, uint16_t subId, const FaceRequest* request) {
    standin::FaceLoaderControl& control = standin::FaceLoader();
    control.lastId = id;
    control.lastSubId = subId;
    control.lastRequest = request;
    if (control.requestAnswer != 0) return control.requestAnswer;
    return id == -1 || subId >= 40 ? 4 : 1;
}

int WrapFace::PollFace(int32_t value) {
    standin::FaceLoader().lastPollValue = value;
    return standin::FaceLoader().pollAnswer;
}

}  // namespace rask::mt

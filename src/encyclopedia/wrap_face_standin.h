// Test control of the face-loader stand-in: the answers of the next requests and polls, and what was asked.
#pragma once
#include <cstdint>

#include "encyclopedia/wrap_face.h"

namespace standin {
struct FaceLoaderControl {
    int32_t requestAnswer = 0;  // 0: the stand-in's own answer (4 for id -1 or a sub-id of 40 or more, else 1)
    int32_t pollAnswer = 1;
    int32_t lastId = 0;
    int32_t lastSubId = 0;  // as the loader received it
    const rask::mt::FaceRequest* lastRequest = nullptr;
    int32_t lastPollValue = 0;
};
FaceLoaderControl& FaceLoader();
void ResetFaceLoader();
}  // namespace standin

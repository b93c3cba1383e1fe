// Test observation of the face-draw stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "encyclopedia/wrap_face.h"

namespace standin {
struct FaceDraw {
    char kind;  // 'P' picture, 'D' dim quad, 'O' overlay, 'S' split dim
    rask::mt::FaceParams params;
    rask::mt::FaceRequest request;  // the picture's
    int32_t overlay;                // the overlay's
};
std::vector<FaceDraw>& FaceDraws();
}  // namespace standin

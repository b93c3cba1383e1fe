// Test observation of the face picture's draw stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "encyclopedia/wrap_face.h"

namespace standin {
struct FaceDraw {
    rask::mt::FaceParams params;
    rask::mt::FaceRequest request;
};
std::vector<FaceDraw>& FaceDraws();
}  // namespace standin

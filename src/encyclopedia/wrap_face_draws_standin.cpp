// Stand-in of the face picture's draw: noted in order, nothing drawn.
#include "encyclopedia/wrap_face_draws_standin.h"

namespace rask::mt {

void WrapFace::DrawPicture(const FaceRequest& request, const FaceParams& params) {
    standin::FaceDraws().push_back({params, request});
}

}  // namespace rask::mt

namespace standin {
std::vector<FaceDraw>& FaceDraws() {
    static std::vector<FaceDraw> draws;
    return draws;
}
}  // namespace standin

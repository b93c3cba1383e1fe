// Stand-in: the face draws are noted in order; nothing is drawn.
#include "encyclopedia/wrap_face_draws_standin.h"

namespace rask::mt {

void WrapFace::DrawPicture(const FaceRequest& request, const FaceParams& params) {
    standin::FaceDraws().push_back({'P', params, request, 0});
}
void WrapFace::DrawDimQuad(const FaceParams& params) { standin::FaceDraws().push_back({'D', params, {}, 0}); }
void WrapFace::DrawOverlay(const FaceParams& params, int32_t overlay) {
    standin::FaceDraws().push_back({'O', params, {}, overlay});
}
void WrapFace::DrawSplitDim(const FaceParams& params) { standin::FaceDraws().push_back({'S', params, {}, 0}); }

}  // namespace rask::mt

namespace standin {
std::vector<FaceDraw>& FaceDraws() {
    static std::vector<FaceDraw> draws;
    return draws;
}
}  // namespace standin

// Stand-in of the encyclopedia's pictures: the portrait counts as loaded on the first step after it was started and
// the robot picture as ready once a robot other than -1 was shown; nothing is drawn (the draws are counted).
#include "encyclopedia/encyclopedia_pictures_standin.h"

namespace MtA::Ency {

namespace {
PilotPicture* g_pilotPicture = nullptr;
standin::PictureDraws g_draws;
}  // namespace

PilotPicture* PilotPicture::Instance() {
    if (g_pilotPicture == nullptr) g_pilotPicture = new PilotPicture();
    return g_pilotPicture;
}

void PilotPicture::DestroyInstance() {
    delete g_pilotPicture;
    g_pilotPicture = nullptr;
    g_draws.portraits = 0;
}

bool PilotPicture::StartPortrait(int32_t pilotId, int32_t look) {
    if (loading_) return false;
    pilotId_ = pilotId;
    look_ = look;
    ready = 0;
    loading_ = true;
    return true;
}

void PilotPicture::Update() {
    if (!loading_) return;
    loading_ = false;
    ready = 1;
}

void PilotPicture::Draw() {
    if (ready != 0) ++g_draws.portraits;
}

}  // namespace MtA::Ency

const standin::PictureDraws& standin::EncyclopediaPictureDraws() { return MtA::Ency::g_draws; }

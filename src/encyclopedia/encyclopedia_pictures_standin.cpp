// Stand-in of the encyclopedia's pictures: the portrait counts as loaded on the first step after it was started and
// the robot picture as ready once a robot other than -1 was shown; nothing is drawn (the draws are counted).
#include "encyclopedia/encyclopedia_pictures_standin.h"

namespace MtA::Ency {

namespace {
PilotPicture* g_pilotPicture = nullptr;
RobotPicture* g_robotPicture = nullptr;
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

RobotPicture* RobotPicture::Instance() {
    if (g_robotPicture == nullptr) g_robotPicture = new RobotPicture();
    return g_robotPicture;
}

void RobotPicture::DestroyInstance() {
    delete g_robotPicture;
    g_robotPicture = nullptr;
    g_draws.robots = 0;
}

bool RobotPicture::ShowRobot(int32_t robotId) {
    if (robotId == -1) return false;
    imageId_ = static_cast<uint16_t>(robotId);
    return true;
}

bool RobotPicture::ClearImage() {
    if (g_robotPicture == nullptr || g_robotPicture->imageId_ == 0xFFFF) return false;
    g_robotPicture->imageId_ = 0xFFFF;
    return true;
}

int32_t RobotPicture::GetState() const {
    if (enabled_ == 0) return 3;
    return imageId_ == 0xFFFF ? 2 : 1;
}

}  // namespace MtA::Ency

namespace MtA::Ency {

void RobotPicture::DrawIfEnabled() {
    if (GetState() == 1) ++g_draws.robots;
}

}  // namespace MtA::Ency

const standin::PictureDraws& standin::EncyclopediaPictureDraws() { return MtA::Ency::g_draws; }

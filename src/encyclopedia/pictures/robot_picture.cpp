// The robot page's status image: the picture number and mirroring of the robot's definition, drawn through the
// robot-picture cache at the top of the page (x 0, y -240, 1280 x 720 at scale 1) over the robots' back wall.
#include "data/records/unit_objects.h"
#include "data/heap_singleton.h"
#include "data/resources/resource_tables.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "intermission/pictures/status_pictures.h"

namespace MtA::Ency {

namespace {

constexpr uint16_t kNoImage = 0xFFFF;
constexpr float kImageX = 0.0f;
constexpr float kImageY = -240.0f;
constexpr float kImageScale = 1.0f;

// The cache's answers (-1 no slot, 1 loading, 0 drawn or loaded) as the picture's codes.
int32_t PictureCode(int cacheResult) {
    switch (cacheResult) {
        case 0: return 1;
        case 1: return 0;
        case -1: return 2;
        default: return 4;
    }
}

}  // namespace

RobotPicture* RobotPicture::Instance() { return HeapSingleton<RobotPicture>::Get(); }

void RobotPicture::DestroyInstance() { HeapSingleton<RobotPicture>::Destroy(); }

bool RobotPicture::ShowRobot(int32_t robotId) {
    if (robotId == -1) return false;
    const RobotObject* robot = FindRobotSlot(robotId);
    if (robot == nullptr || robot->definition == nullptr) return false;
    imageId_ = robot->definition->pictureNumber;
    flip_ = robot->definition->pictureMirror;
    Draw();
    return true;
}

bool RobotPicture::ClearImage() {
    RobotPicture* picture = HeapSingleton<RobotPicture>::Find();
    if (picture == nullptr || picture->imageId_ == kNoImage) return false;
    picture->imageId_ = kNoImage;
    return true;
}

int32_t RobotPicture::Draw() {
    if (enabled_ == 0) return 3;
    // The page's 2D set-up: the default shaders and the robots' back wall, once a frame.
    Director::Instance()->DrawRobotBackWallOnce();
    if (imageId_ == kNoImage) return 2;
    return PictureCode(DrawRobotPicture(imageId_, kImageX, kImageY, 0.0f, kImageScale, -1.0f, 1.0f, flip_ != 0));
}

int32_t RobotPicture::GetState() const {
    if (enabled_ == 0) return 3;
    if (imageId_ == kNoImage) return 2;
    // The cache answers 0 for a loaded picture and 1 for one loading, as its draw does.
    return PictureCode(IsRobotPictureNumberLoading(imageId_));
}

void RobotPicture::DrawIfEnabled() {
    if (enabled_ != 0) Draw();
}

bool RobotPicture::IsDrawnOrDisabled() { return enabled_ == 0 || Draw() == 1; }

void RobotPicture::Disable(int32_t kind) {
    if (kind != -1) enabled_ = 0;
}

void RobotPicture::Enable() { enabled_ = 1; }

}  // namespace MtA::Ency

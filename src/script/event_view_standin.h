// Test controls of the event view stand-in: the player side's stage rebuild is counted; the camera and tag-move
// answers.
#pragma once

namespace standin {

int PlayerSideRebuilds();
void SetMapCameraBusy(bool busy);
void SetTagsMoving(bool moving);
void ResetEventViewStandIn();

}  // namespace standin

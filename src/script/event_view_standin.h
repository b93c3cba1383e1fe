// Test controls of the event view stand-in: counts of the calls and the camera and tag-move answers.
#pragma once

namespace standin {

struct EventViewCalls {
    int overlays = 0;
    int begin = 0;
    int lastViewArgument = -1;
    int beginLight = 0;
    int end = 0;
    int endPresentation = 0;
    int stageClearEnds = 0;
    int stateResets = 0;
    int lastResetMode = -1;
    int actionEndMarks = 0;
    int phaseClears = 0;
    int playerSideRebuilds = 0;
};

EventViewCalls& GetEventViewCalls();
void SetMapCameraBusy(bool busy);
void SetTagsMoving(bool moving);
void ResetEventViewStandIn();

}  // namespace standin

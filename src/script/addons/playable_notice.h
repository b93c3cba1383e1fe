// The notice of bonus scenarios that became playable: up to three titles in the layout
// "KZFK_DL_Hanyo_Y_DLC_PlayPossible" with an OK button, closed by Ok, Cancel or a press of the button.
#pragma once
#include <cstdint>

inline constexpr int kPlayableNoticeTitleCount = 3;
inline constexpr const char* kPlayableNoticeLayout = "KZFK_DL_Hanyo_Y_DLC_PlayPossible";

struct PlayableNoticeState {
    const char* titles[kPlayableNoticeTitleCount] = {};
    int32_t count = 0;
    bool open = false;
};

// Keeps up to three titles (more are ignored) and makes the OK button.
void OpenPlayableNotice(const char* const* titles, int32_t count);
// Draws the notice; 1 when Ok or Cancel is triggered or the OK button reports a press, else 0.
int StepPlayableNotice();
// Deletes the OK button.
void ClosePlayableNotice();
const PlayableNoticeState& GetPlayableNotice();
